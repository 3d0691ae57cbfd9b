// Two copies of the program on one data folder at once: each runs its store
// routines in a process of its own (the helper program storetool), and
// nothing one of them stores is lost or given twice.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <memory>

#include <cerrno>
#include <csignal>

#include "common/core/shared.h"
#include "platform/core/diskio.h"
#include "platform/core/storelock.h"
#include "platform/core/xmldoc.h"
#include "registration/numbersstore.h"
#include "regtest.h"
#include "support/qtprint.h"

namespace {

const QByteArray kOneRange =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?><root>"
    "<YovraNumbers><DiapNum>1</DiapNum><FromNum>20260000001</FromNum><ToNum>20260000150</ToNum>"
    "<Letter>E</Letter><RegMedInsNumber>0101222222</RegMedInsNumber><DateSaved>2026-01-05</DateSaved>"
    "<LastUsedNum></LastUsedNum></YovraNumbers></root>";

class TwoCopiesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    QDir().mkpath(appPath() + QStringLiteral("/Yovra/ServiceFolder"));
  }

  // Starts a copy with its command; it runs while the test goes on.
  std::unique_ptr<QProcess> start(const QStringList& arguments, const QString& folder = QString()) {
    auto copy = std::make_unique<QProcess>();
    copy->setProgram(QStringLiteral(YOVRA_STORETOOL));
    copy->setArguments(QStringList{folder.isEmpty() ? appPath() : folder} + arguments);
    copy->start();
    EXPECT_TRUE(copy->waitForStarted()) << copy->errorString().toStdString();
    return copy;
  }
  // What the copy printed, one item a line, once it has ended well.
  static QStringList finished(QProcess& copy) {
    EXPECT_TRUE(copy.waitForFinished(60000)) << "a copy did not end within a minute";
    EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(copy.exitCode(), 0) << copy.readAllStandardError().toStdString();
    return QString::fromUtf8(copy.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  // Both copies at once; what each printed.
  std::pair<QStringList, QStringList> runTwo(const QStringList& first, const QStringList& second) {
    auto a = start(first);
    auto b = start(second);
    return {finished(*a), finished(*b)};
  }

  QList<XmlNode> records(XmlDoc& doc, const QString& store, const char* record) {
    EXPECT_EQ(doc.loadStore(appPath() + QLatin1Char('/') + store, QStringLiteral("root"), QString::fromLatin1(record)),
              XmlDoc::Load::Ok)
        << doc.errorString().toStdString();
    return doc.root().children();
  }

  static QStringList sortedTexts(const QList<XmlNode>& recs, int leaf) {
    QStringList texts;
    for (const XmlNode& r : recs) texts << r.child(leaf).text();
    texts.sort();
    return texts;
  }
  static QStringList numbered(int from, int count) {
    QStringList texts;
    for (int i = from; i < from + count; ++i) texts << QString::number(i);
    texts.sort();
    return texts;
  }
};

// Every registration and every range both copies enter is kept, each under
// a number of its own.
TEST_F(TwoCopiesTest, RecordsOfTwoCopiesAreAllKeptEachUnderItsOwnNumber) {
  const int each = 60;
  const QString count = QString::number(each);
  const struct {
    const char* what;
    QStringList first, second;
    QString store;
    const char* record;
    int printedLeaf;  // what the copies print of each record: the family name, the first number
  } cases[] = {
      {"registrations", {"register", count, "A"}, {"register", count, "B"}, kRegStore, "Registration", 8},
      {"ranges", {"ranges", count, "0"}, {"ranges", count, "100"}, kNumStore, "YovraNumbers", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [a, b] = runTwo(c.first, c.second);
    ASSERT_EQ(a.size() + b.size(), 2 * each);
    XmlDoc doc;
    const QList<XmlNode> recs = records(doc, c.store, c.record);
    QStringList expected = a + b;
    expected.sort();
    EXPECT_EQ(sortedTexts(recs, c.printedLeaf), expected) << "every record of both copies";
    EXPECT_EQ(sortedTexts(recs, 0), numbered(1, 2 * each)) << "numbers 1 to 120, none twice";
  }
}

// Two copies issuing sick leaves from the same ranges at once never give one
// number twice, and the ranges record the last number given.
TEST_F(TwoCopiesTest, NoNumberIsHandedOutTwice) {
  writeFile(kNumStore,
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?><root>"
            "<YovraNumbers><DiapNum>1</DiapNum><FromNum>20260000001</FromNum><ToNum>20260000150</ToNum>"
            "<Letter>E</Letter><RegMedInsNumber>0101222222</RegMedInsNumber><DateSaved>2026-01-05</DateSaved>"
            "<LastUsedNum></LastUsedNum></YovraNumbers>"
            "<YovraNumbers><DiapNum>2</DiapNum><FromNum>20260001001</FromNum><ToNum>20260001100</ToNum>"
            "<Letter>E</Letter><RegMedInsNumber>0101222222</RegMedInsNumber><DateSaved>2026-01-05</DateSaved>"
            "<LastUsedNum></LastUsedNum></YovraNumbers></root>");
  const int each = 100;
  const auto [a, b] = runTwo({"issue", QString::number(each)}, {"issue", QString::number(each)});
  ASSERT_EQ(a.size(), each);
  ASSERT_EQ(b.size(), each);
  QStringList all = a + b;
  all.sort();
  // 150 numbers of the first range, then 50 of the second, each once.
  QStringList expected;
  for (int i = 1; i <= 150; ++i) expected << QStringLiteral("E2026%1").arg(i, 7, 10, QLatin1Char('0'));
  for (int i = 1001; i <= 1050; ++i) expected << QStringLiteral("E2026%1").arg(i, 7, 10, QLatin1Char('0'));
  EXPECT_EQ(all, expected);
  XmlDoc doc;
  const QList<XmlNode> recs = records(doc, kNumStore, "YovraNumbers");
  ASSERT_EQ(recs.size(), 2);
  EXPECT_EQ(recs[0].child(6).text(), "E20260000150");
  EXPECT_EQ(recs[1].child(6).text(), "E20260001050");
}

// The lock of a copy that is at work is never taken over, however old its
// file; it goes when that copy lets it go.
TEST_F(TwoCopiesTest, LiveCopysLockIsNeverTakenOver) {
  writeFile(kNumStore, kOneRange);
  const QString store = appPath() + QLatin1Char('/') + kNumStore;
  auto holder = start({"hold"}, store);
  ASSERT_TRUE(holder->waitForReadyRead(30000));
  ASSERT_EQ(holder->readLine().trimmed(), "held");
  {
    QFile lockFile(store + QStringLiteral(".lck"));
    ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lockFile.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-10 * kLongestSaveSeconds),
                                     QFileDevice::FileModificationTime));
  }
  StoreLockSeam::setWaiter([](int) {});
  StoreLock lock(store);
  EXPECT_FALSE(lock.acquire());
  EXPECT_TRUE(lock.errorString().contains(QStringLiteral("се променя от друго копие на програмата")))
      << lock.errorString().toStdString();
  const QString refused = SaveLastUsedNum(QStringLiteral("E20260000001"), 1);
  EXPECT_TRUE(refused.startsWith(QStringLiteral("1")) && refused.contains(QStringLiteral("друго копие")))
      << refused.toStdString();
  EXPECT_EQ(readFile(kNumStore), kOneRange);

  holder->closeWriteChannel();
  finished(*holder);
  EXPECT_TRUE(lock.acquire()) << lock.errorString().toStdString();
  StoreLockSeam::reset();
}

// A copy killed while it holds a lock leaves the lock file behind; the next
// copy reads who made it, finds that process gone and takes the lock at once.
TEST_F(TwoCopiesTest, TheLockOfACopyThatWasKilledIsTakenOverAtOnce) {
  const QString store = appPath() + QLatin1Char('/') + kNumStore;
  auto holder = start({"hold"}, store);
  ASSERT_TRUE(holder->waitForReadyRead(30000));
  ASSERT_EQ(holder->readLine().trimmed(), "held");
  holder->kill();
  ASSERT_TRUE(holder->waitForFinished(30000));
  ASSERT_TRUE(QFile::exists(store + QStringLiteral(".lck"))) << "a kill leaves the lock file";
  int waits = 0;
  StoreLockSeam::setWaiter([&waits](int) { ++waits; });
  {
    StoreLock lock(store);
    EXPECT_TRUE(lock.acquire()) << lock.errorString().toStdString();
    EXPECT_EQ(waits, 0);
  }
  EXPECT_FALSE(QFile::exists(store + QStringLiteral(".lck")));
  StoreLockSeam::reset();
}

// The steps of taking a lock, as the helper names them: where links work
// (linkFailure 0), and where link(2) fails so and the lock file is made in
// place. What a copy stopped or killed there has done: its lock file stands at
// the lock's name, holds its bytes, and is flocked by it.
struct LockStep {
  const char* step;
  int linkFailure;
  bool named, whole, flocked;
};
const LockStep kLockSteps[] = {
    {"Created", 0, false, false, false},    {"Flocked", 0, false, false, false},
    {"Written", 0, false, false, false},    {"Linked", 0, true, true, true},
    {"Created", EPERM, true, false, false}, {"Flocked", EPERM, true, false, true},
    {"Written", EPERM, true, true, true},   {"Created", EACCES, true, false, false},
    {"Flocked", EACCES, true, false, true}, {"Written", EACCES, true, true, true},
};

// The helper's arguments to stop or kill it at a step.
QStringList holdUntil(const char* how, const LockStep& c) {
  return {"hold", how, c.step, QString::number(c.linkFailure)};
}

// Whether a process is stopped (SIGSTOP), as /proc tells.
bool isStopped(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray line = stat.readAll();
  const qsizetype name = line.lastIndexOf(')');
  return name > 0 && line.size() > name + 2 && line[name + 2] == 'T';
}

// The files beside the store (hidden ones too), the store aside.
QStringList besideTheStore(const QString& store) {
  QStringList names = QFileInfo(store).dir().entryList(QDir::Files | QDir::Hidden | QDir::System);
  names.removeAll(QFileInfo(store).fileName());
  return names;
}

// The files beside the store, last changed seconds ago.
void ageBesideTheStore(const QString& store, qint64 seconds) {
  for (const QString& name : besideTheStore(store)) {
    QFile file(QFileInfo(store).dir().filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-seconds), QFileDevice::FileModificationTime));
  }
}

// A copy stopped at any step of taking its lock (a laptop suspended there, a
// debugger), for longer than any lock is honoured, never loses it to another
// copy: before its lock file bears the lock's name the lock is not its own yet
// and it finds it taken when it goes on; once it does, its lock is whole and
// held, and the other copy waits. Made in place, the lock file bears the name
// from the first, empty and not yet held: the other copy takes it over as an
// empty lock, and the stopped copy finds the lock taken; once it holds the
// flock, the lock is its own.
TEST_F(TwoCopiesTest, ACopyStoppedWhileTakingItsLockKeepsItForAsLongAsItLives) {
  writeFile(kNumStore, kOneRange);
  const QString store = appPath() + QLatin1Char('/') + kNumStore;
  const QString lockPath = store + QStringLiteral(".lck");
  StoreLockSeam::setWaiter([](int) {});
  for (const LockStep& c : kLockSteps) {
    SCOPED_TRACE(QStringLiteral("%1, links failing with %2").arg(c.step).arg(c.linkFailure).toStdString());
    auto copy = start(holdUntil("stop", c), store);
    for (int i = 0; i < 3000 && !isStopped(copy->processId()); ++i) QThread::msleep(10);
    ASSERT_TRUE(isStopped(copy->processId()));
    ASSERT_EQ(QFile::exists(lockPath), c.named);
    // Stopped there an hour, as far as the files tell.
    ageBesideTheStore(store, 3600);
    if (c.named) {
      QFile file(lockPath);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      const QByteArray bytes = file.readAll();
      if (c.whole)
        EXPECT_TRUE(bytes.startsWith(QByteArray::number(copy->processId()) + '\n')) << "whole, never empty";
      else
        EXPECT_EQ(bytes, QByteArray()) << "made in place, not written yet";
    }
    DiskSeam::failLinksWith(c.linkFailure);
    {
      StoreLock lock(store);
      EXPECT_EQ(lock.acquire(), !c.flocked) << lock.errorString().toStdString();
      ::kill(pid_t(copy->processId()), SIGCONT);
      ASSERT_TRUE(copy->waitForReadyRead(30000));
      EXPECT_EQ(copy->readLine().trimmed(), c.flocked ? "held" : "refused");
      copy->closeWriteChannel();
      finished(*copy);
    }
    EXPECT_EQ(besideTheStore(store), QStringList()) << "no lock and no private file is left";
  }
  DiskSeam::reset();
  StoreLockSeam::reset();
}

// A copy killed at any step of taking its lock leaves no lock file, or a
// whole one naming it; the next copy takes the lock at once and clears what
// the killed one left. Made in place, the lock file of a copy killed before it
// was written is empty, as a power cut leaves one: honoured for
// kEmptyLockSeconds, then taken over at once.
TEST_F(TwoCopiesTest, ACopyKilledWhileTakingItsLockLeavesWhatTheNextLockClears) {
  writeFile(kNumStore, kOneRange);
  const QString store = appPath() + QLatin1Char('/') + kNumStore;
  const QString lockPath = store + QStringLiteral(".lck");
  int waits = 0;
  StoreLockSeam::setWaiter([&waits](int) { ++waits; });
  for (const LockStep& c : kLockSteps) {
    SCOPED_TRACE(QStringLiteral("%1, links failing with %2").arg(c.step).arg(c.linkFailure).toStdString());
    auto copy = start(holdUntil("kill", c), store);
    const qint64 pid = copy->processId();
    ASSERT_TRUE(copy->waitForFinished(30000));
    EXPECT_EQ(copy->exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(QFile::exists(lockPath), c.named);
    DiskSeam::failLinksWith(c.linkFailure);
    if (c.named && c.whole) {
      QFile file(lockPath);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_TRUE(file.readAll().startsWith(QByteArray::number(pid) + '\n')) << "whole, never empty";
    } else if (c.named) {
      ASSERT_EQ(QFileInfo(lockPath).size(), 0);
      EXPECT_FALSE(StoreLock(store).acquire()) << "an empty lock is honoured for a while";
      ageBesideTheStore(store, 2 * kEmptyLockSeconds);
    }
    waits = 0;
    {
      StoreLock lock(store);
      EXPECT_TRUE(lock.acquire()) << lock.errorString().toStdString();
      EXPECT_EQ(waits, 0);
    }
    EXPECT_EQ(besideTheStore(store), QStringList()) << "no lock and no private file is left";
  }
  DiskSeam::reset();
  StoreLockSeam::reset();
}

}  // namespace
