// The data folder beside the program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/core/paths.h"
#include "platform/core/msgbox.h"
#include "support/fixture.h"

using PathsTest = AppTest;

// MakeFolders may be called on folders already in use: the store inside keeps its content and no
// message appears.
TEST_F(PathsTest, BothPresentChangeNothing) {
  ASSERT_TRUE(QDir().mkpath(appPath() + "/Yovra/DB"));
  writeFile("Yovra/DB/Yovra_DB.xml", "<root/>");
  MakeFolders("Yovra", "DB");
  EXPECT_EQ(readFile("Yovra/DB/Yovra_DB.xml"), "<root/>");
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty());
}

TEST_F(PathsTest, MissingDataFolderGetsBothLevels) {
  // One call makes the parent and then the folder in it, so callers need not create Yovra first.
  MakeFolders("Yovra", "ErrFiles");
  EXPECT_TRUE(QFileInfo(appPath() + "/Yovra/ErrFiles").isDir());
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty());
}

TEST_F(PathsTest, EmptySubFolderCreatesOnlyTheDataFolder) {
  // An empty second name stops after the first level. The folder must have no entries, "." and
  // ".." not counted.
  MakeFolders("Yovra", "");
  EXPECT_TRUE(QFileInfo(appPath() + "/Yovra").isDir());
  EXPECT_EQ(QDir(appPath() + "/Yovra").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
}

TEST_F(PathsTest, PlainFileNamedYovraIsReported) {
  // A plain file takes the name, so neither level can be made. The user still gets one message,
  // not one for each level.
  writeFile("Yovra", "not a folder");
  MakeFolders("Yovra", "DB");
  const QStringList shown = MsgBoxSeam::texts();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith(QString::fromUtf8("Грешка: "))) << shown[0].toStdString();
  EXPECT_EQ(readFile("Yovra"), "not a folder");  // the file is left alone
}

TEST_F(PathsTest, DataFilePaths) {
  // All data paths hang on the program folder. The export and error folders come without a slash
  // at the end, so a caller must add one before a file name.
  const QString base = appPath();
  EXPECT_EQ(PathBLStore(), base + "/Yovra/DB/Yovra_DB.xml");
  EXPECT_EQ(PathPersonStore(), base + "/Yovra/DB/Yovra_Person_DB.xml");
  EXPECT_EQ(PathLKKStore(), base + "/Yovra/DB/eLKK_DB.xml");
  EXPECT_EQ(PathRegistrStore(), base + "/Yovra/ServiceFolder/YovraIniFile.xml");
  EXPECT_EQ(PathNumbersStore(), base + "/Yovra/ServiceFolder/YovraNumbers.xml");
  EXPECT_EQ(PathMKB(), base + "/Yovra/Nomen/Nomen_MKB.txt");
  EXPECT_EQ(PathExport(), base + "/Yovra/Export");
  EXPECT_EQ(PathExport2(), base + "/Yovra/Export2");
  EXPECT_EQ(PathErrFiles(), base + "/Yovra/ErrFiles");
}
