// The error report file of the ЛКК formal control: its name and its bytes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "lkk/store/core/lkkreport.h"
#include "platform/core/cp1251.h"
#include "support/fixture.h"

namespace {

class LKKReportTest : public AppTest {};

// Each character that a Windows file name cannot hold, and the tab, becomes one underscore, so the
// typed text keeps its length. Blanks and dots stay: ..\..\x turns into .._.._x, where the dots no
// longer climb out of a folder because the separators are gone.
TEST_F(LKKReportTest, NameKeepsTypedTextButNeverLeavesTheFolder) {
  const std::pair<const char*, const char*> cases[] = {
      {"15", "LKK_15_E20141234567"},
      {" 15 ", "LKK_ 15 _E20141234567"},  // as typed
      {"15/2014", "LKK_15_2014_E20141234567"},
      {"..\\..\\x", "LKK_.._.._x_E20141234567"},
      {"a:b*c?d\"e<f>g|h", "LKK_a_b_c_d_e_f_g_h_E20141234567"},
      {"1\t2", "LKK_1_2_E20141234567"},
  };
  for (const auto& [typed, name] : cases)
    EXPECT_EQ(LKKReportName(QString::fromUtf8(typed), QStringLiteral("E20141234567")), QString::fromUtf8(name))
        << typed;
  // The second part need not be a letter and digits: Cyrillic words, blanks and the № sign pass
  // through unchanged.
  EXPECT_EQ(LKKReportName(QStringLiteral("15"), QStringLiteral("болничен лист №")),
            QStringLiteral("LKK_15_болничен лист №"));
}

TEST_F(LKKReportTest, FileHoldsTheHeaderTheMessagesAndTheEndMark) {
  QString path;
  // A fixed time makes the file name predictable; its colons come out as underscores, 14:05:33 as
  // 14_05_33.
  const QDateTime at(QDate(2019, 12, 30), QTime(14, 5, 33));
  const QString messages = QStringLiteral("\r\nНе е попълнен номер на заседание на ЛКК.\r\nЛипсва „x“ ѝ");
  ASSERT_EQ(WriteLKKReport(LKKReportName(QStringLiteral("15/2014"), QStringLiteral("E20141234567")), messages, at,
                           path),
            "0");
  EXPECT_EQ(path, appPath() + "/Yovra/ErrFiles/LKK_15_2014_E20141234567_ErrResults_30-12-2019 14_05_33.err");
  // The header ends in a line break and the messages open with their own, which gives the blank
  // line between them.
  QByteArray expected = cp1251::encode(QStringLiteral(
      "Открити са следните грешки:\r\n\r\nНе е попълнен номер на заседание на ЛКК.\r\nЛипсва „x“ "));
  expected += "?\x1a\r\n";  // no windows-1251 code for ѝ
  EXPECT_EQ(readFile("Yovra/ErrFiles/LKK_15_2014_E20141234567_ErrResults_30-12-2019 14_05_33.err"), expected);

  // A second run in the same second replaces the file.
  ASSERT_EQ(WriteLKKReport(LKKReportName(QStringLiteral("15/2014"), QStringLiteral("E20141234567")),
                           QStringLiteral("x"), at, path),
            "0");
  // Comparing the whole file shows that nothing of the longer first report remains behind the
  // shorter one.
  EXPECT_EQ(readFile("Yovra/ErrFiles/LKK_15_2014_E20141234567_ErrResults_30-12-2019 14_05_33.err"),
            cp1251::encode(QStringLiteral("Открити са следните грешки:\r\nx")) + "\x1a\r\n");
}

TEST_F(LKKReportTest, AFolderThatCannotBeMadeIsAFailure) {
  // A plain file takes the folder's name, so the folder cannot be created.
  writeFile("Yovra/ErrFiles", "a file where the folder should be");
  QString path;
  const QString result = WriteLKKReport(QStringLiteral("LKK_1_2"), QStringLiteral("x"), QDateTime::currentDateTime(), path);
  EXPECT_TRUE(result.startsWith("1") && result.size() > 1) << result.toStdString();
}

}  // namespace
