// The disk under the stores: a full disk is named in Bulgarian with the file
// that could not be written, and leaves every store as it was; what must
// survive a power cut is flushed, file and folder.
#include "platform/core/diskio.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>

#include "platform/core/storelock.h"
#include "platform/core/submittedmarks.h"
#include "platform/core/xmldoc.h"
#include "platform/core/xmlstream.h"
#include "support/qtprint.h"

namespace {

const QString kFull = QStringLiteral("на диска няма свободно място");

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray storeOf(int records) {
  QByteArray bytes = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>";
  for (int i = 1; i <= records; ++i)
    bytes += "<R><N>" + QByteArray::number(i) + "</N><T>" + QByteArray(40, 'a' + i % 26) + "</T><P>0</P></R>";
  return bytes + "</root>\n";
}

class DiskTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    StoreLockSeam::setWaiter([](int) {});
  }
  void TearDown() override {
    DiskSeam::reset();
    StoreLockSeam::reset();
  }
  QString store() const { return dir_.filePath(QStringLiteral("store.xml")); }
  QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
  void put(const QByteArray& bytes) {
    QFile f(store());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
  }
  // The tree writer marks record 2 printed; its error, or nothing.
  QString saveWhole() {
    XmlDoc doc;
    EXPECT_EQ(doc.loadStore(store(), "root", "R"), XmlDoc::Load::Ok);
    doc.root().children()[1].child(2).setText("1");
    return doc.save(store()) ? QString() : doc.errorString();
  }
  // Keeps the submission mark of record 2; its error, or nothing.
  QString keepMark() {
    QString error;
    return SubmittedMarks::Keep(store(), 2, 2, error) == SubmittedMarks::Keeping::Kept ? QString() : error;
  }
  // A streamed rewrite that marks record 2 printed; its error, or nothing.
  QString markSecond() {
    StoreRewrite rewrite(store(), "root", "R");
    const auto result = rewrite.run(
        false,
        [](XmlNode r) {
          if (r.child(0).text() != "2") return false;
          r.child(2).setText("1");
          return true;
        },
        [](XmlNode) { return true; });
    return result == StoreRewrite::Result::Written ? QString() : rewrite.errorString();
  }

  QTemporaryDir dir_;
};

// Every writer on a disk that fills up at some byte of its work: the message
// says the disk is full and names the file; the store keeps its bytes and
// nothing is left beside it.
TEST_F(DiskTest, AFullDiskIsNamedAndEveryStoreIsLeftAsItWas) {
  struct Case {
    const char* what;
    int records;
    std::function<QString(DiskTest&)> write;  // the error, or nothing when written
    QString names;                            // the file the message names, beside the store
  };
  const Case cases[] = {
      {"the tree writer", 20, [](DiskTest& t) { return t.saveWhole(); }, "store.xml"},
      {"the streamed writer", 20, [](DiskTest& t) { return t.markSecond(); }, "store.xml"},
      {"the streamed writer of a large store", 30000, [](DiskTest& t) { return t.markSecond(); }, "store.xml"},
      {"a new file", 20,
       [](DiskTest& t) {
         NewFileStream out(t.dir_.filePath("new.xml"));
         XmlDoc doc;
         EXPECT_EQ(doc.loadStore(t.store(), "root", "R"), XmlDoc::Load::Ok);
         if (out.open("root") && out.append(doc.root().children()[0]) && out.finish()) {
           QFile::remove(t.dir_.filePath("new.xml"));
           return QString();
         }
         return out.errorString();
       },
       "new.xml"},
      {"the store's lock", 20,
       [](DiskTest& t) {
         StoreLock lock(t.store());
         return lock.acquire() ? QString() : lock.errorString();
       },
       "store.xml"},
      {"a kept submission mark", 20, [](DiskTest& t) { return t.keepMark(); }, ".store.xml.submitted-2"},
  };
  for (const Case& c : cases) {
    const QByteArray stored = storeOf(c.records);
    for (const qint64 room : {qint64(0), qint64(1), qint64(4000), qint64(stored.size() / 2)}) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << room << " bytes free");
      put(stored);
      DiskSeam::failWritesAfter(room);
      const QString error = c.write(*this);
      DiskSeam::reset();
      if (error.isEmpty()) {
        // The little it writes fitted.
        EXPECT_GT(room, 0);
        continue;
      }
      EXPECT_TRUE(error.contains(kFull)) << error.toStdString();
      EXPECT_TRUE(error.contains(QDir::toNativeSeparators(dir_.filePath(c.names)))) << error.toStdString();
      EXPECT_EQ(readAll(store()), stored) << "the store as it was";
      EXPECT_EQ(files(), QStringList{"store.xml"}) << "nothing left beside it";
    }
  }
}

// A kept submission mark, and the folder it is made in, are on the disk
// before the doctor is told it is kept.
TEST_F(DiskTest, AKeptSubmissionMarkIsFlushedWithItsFolder) {
  const QString db = dir_.filePath(QStringLiteral("Yovra/DB"));
  QStringList flushed;
  DiskSeam::recordFlushes([&flushed](const QString& path) { flushed << path; });
  QString error;
  ASSERT_EQ(SubmittedMarks::Keep(db + QStringLiteral("/Yovra_DB.xml"), 7, 34, error), SubmittedMarks::Keeping::Kept)
      << error.toStdString();
  const QString mark = db + QStringLiteral("/.Yovra_DB.xml.submitted-7");
  EXPECT_EQ(readAll(mark), "7");
  // The new folders into their parents, the mark, then its folder.
  EXPECT_EQ(flushed, (QStringList{dir_.path(), dir_.filePath("Yovra"), mark, db}));
  // Kept again: the mark as it was, flushed again.
  flushed.clear();
  ASSERT_EQ(SubmittedMarks::Keep(db + QStringLiteral("/Yovra_DB.xml"), 7, 34, error), SubmittedMarks::Keeping::Kept)
      << error.toStdString();
  EXPECT_EQ(flushed, (QStringList{mark, db}));
}

// A save whose file or folder cannot be flushed fails with the reason, as a
// write that fails does.
TEST_F(DiskTest, AFlushThatFailsFailsTheSave) {
  const struct {
    const char* what;
    std::function<QString(DiskTest&)> write;
  } cases[] = {
      {"the tree writer", [](DiskTest& t) { return t.saveWhole(); }},
      {"the streamed writer", [](DiskTest& t) { return t.markSecond(); }},
      {"a kept submission mark", [](DiskTest& t) { return t.keepMark(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put(storeOf(5));
    DiskSeam::failFlushesWith(EIO);
    const QString error = c.write(*this);
    DiskSeam::reset();
    EXPECT_TRUE(error.contains(QStringLiteral("не може да бъде записан: входно-изходна грешка на диска"))) << error.toStdString();
  }
}

// Once the new file stands in its place the change is made: a folder flush
// that fails after that is a warning that names the file and the reason,
// never a failure; one the file system cannot do at all is done.
TEST_F(DiskTest, AFolderFlushThatFailsOnceTheFileStandsIsAWarning) {
  const struct {
    const char* what;
    std::function<QString(DiskTest&)> write;
    QString names;  // the file or folder the warning names, below the test's folder
  } writers[] = {
      {"the tree writer", [](DiskTest& t) { return t.saveWhole(); }, "store.xml"},
      {"the streamed writer", [](DiskTest& t) { return t.markSecond(); }, "store.xml"},
      {"a kept submission mark", [](DiskTest& t) { return t.keepMark(); }, ".store.xml.submitted-2"},
      {"a new folder",
       [](DiskTest& t) {
         QString why;
         return diskio::makeFolder(t.dir_.filePath("Export"), why) ? QString() : why;
       },
       "Export"},
  };
  const struct {
    int errnum;
    const char* reason;  // nothing: no warning
  } failures[] = {{EINVAL, nullptr}, {ENOTSUP, nullptr}, {EIO, "входно-изходна грешка на диска"}};
  for (const auto& w : writers)
    for (const auto& f : failures) {
      SCOPED_TRACE(testing::Message() << w.what << ", errno " << f.errnum);
      put(storeOf(5));
      QDir(dir_.path()).rmdir("Export");
      DiskSeam::failFolderFlushesWith(f.errnum, dir_.path());
      const QString error = w.write(*this);
      const QStringList warnings = DiskSeam::warnings();
      DiskSeam::reset();
      EXPECT_EQ(error, QString()) << error.toStdString();
      EXPECT_TRUE(QFileInfo::exists(dir_.filePath(w.names)));
      if (QString(w.names) == "store.xml") EXPECT_NE(readAll(store()), storeOf(5)) << "the change is in the store";
      if (f.reason == nullptr) {
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
        continue;
      }
      ASSERT_EQ(warnings.size(), 1);
      EXPECT_TRUE(warnings[0].contains(QDir::toNativeSeparators(dir_.filePath(w.names)))) << warnings[0].toStdString();
      EXPECT_TRUE(warnings[0].contains(QString::fromUtf8(f.reason))) << warnings[0].toStdString();
    }
}

// The reasons a doctor meets on a stick or a shared folder are told in
// Bulgarian; others in the system's words.
TEST(DiskReasons, AreToldInBulgarian) {
  const struct {
    int errnum;
    const char* reason;
  } cases[] = {{ENOSPC, "на диска няма свободно място"},   {EDQUOT, "на диска няма свободно място"},
               {EROFS, "дискът е само за четене"},          {EACCES, "няма права за достъп"},
               {EPERM, "няма права за достъп"},             {EIO, "входно-изходна грешка на диска"},
               {ENOENT, "няма такъв файл или папка"},       {ENAMETOOLONG, "името е твърде дълго"},
               {EMFILE, "Too many open files"}};
  for (const auto& c : cases) EXPECT_EQ(diskio::reasonOf(c.errnum), QString::fromUtf8(c.reason)) << c.errnum;
  // A file's error as Qt tells it, as a reader of a store meets it.
  QFile missing(QDir::tempPath() + QStringLiteral("/no-such-folder-here/store.xml"));
  EXPECT_FALSE(missing.open(QIODevice::ReadOnly));
  EXPECT_EQ(diskio::reasonOf(missing), QStringLiteral("няма такъв файл или папка"));
}

}  // namespace
