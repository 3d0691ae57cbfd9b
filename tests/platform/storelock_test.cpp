// The store lock: what a killed copy leaves beside a store is cleared, what a
// live copy holds is not.
#include "platform/core/storelock.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

#include "platform/core/clock.h"
#include "platform/core/diskio.h"
#include "platform/core/xmldoc.h"

namespace {

class StoreLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // Every wait is counted, none is slept.
    StoreLockSeam::setWaiter([](int) {});
  }
  void TearDown() override {
    StoreLockSeam::reset();
    DiskSeam::reset();
  }

  QString store() const { return dir_.filePath(QStringLiteral("store.xml")); }
  // The bytes QLockFile writes into a lock file of this process.
  QByteArray qLockFileBytes() const {
    const QString other = dir_.filePath(QStringLiteral("other.lck"));
    QLockFile reference(other);
    EXPECT_TRUE(reference.tryLock(0));
    QFile made(other);
    EXPECT_TRUE(made.open(QIODevice::ReadOnly));
    const QByteArray bytes = made.readAll();
    reference.unlock();
    return bytes;
  }
  QString lockFile() const { return store() + QStringLiteral(".lck"); }

  // A file with these bytes, last changed ageSeconds ago.
  static void writeAged(const QString& path, const QByteArray& bytes, qint64 ageSeconds) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.flush();
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
  }

  QTemporaryDir dir_;
};

// The lock under which QLockFile removes a dead copy's lock (".rmlock"), left
// by a kill in that moment, goes with the next lock taken; one still fresh and
// unreadable may belong to a copy at work and stays.
TEST_F(StoreLockTest, RemovalLockLeftByAKillIsCleared) {
  struct Case {
    const char* what;
    QByteArray bytes;
    qint64 age;
    bool removed;
  };
  const Case cases[] = {
      {"empty, older than any save", "", 2 * kLongestSaveSeconds, true},
      {"of a process that is gone", "999999999\nyovra\n\n", 0, true},
      {"empty and fresh", "", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString removal = lockFile() + QStringLiteral(".rmlock");
    writeAged(removal, c.bytes, c.age);
    {
      StoreLock lock(store());
      ASSERT_TRUE(lock.acquire()) << lock.errorString().toStdString();
    }
    EXPECT_EQ(QFileInfo::exists(removal), !c.removed);
    EXPECT_FALSE(QFileInfo::exists(lockFile()));
    QFile::remove(removal);
  }
}

// A lock whose owner cannot be asked blocks while a save could still run
// under it, is named in the message with the way to clear it, and is taken
// over once older than any save. A dead process of this computer is known
// dead at once.
TEST_F(StoreLockTest, LockOfAnOwnerThatCannotBeAskedIsTakenOverOnceStale) {
  struct Case {
    const char* what;
    QByteArray bytes;
    qint64 age;
    bool taken;
    const char* told;  // part of the message when refused
  };
  const QByteArray foreign = "4242\nyovra\nother-computer.example\nother-machine-id\n";
  // This very process, as its lock file names it.
  const QByteArray ours = qLockFileBytes();
  // A process that lives (the one that started this test), named with its
  // program, but of an earlier boot.
  QList<QByteArray> lines = ours.split('\n');
  lines[0] = QByteArray::number(qint64(::getppid()));
  lines[1] = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(::getppid()))).fileName().toUtf8();
  lines[4] = "00000000-earlier-boot";
  const QByteArray earlierBoot = lines.join('\n');
  const Case cases[] = {
      {"empty, fresh", "", 0, false, "повреден). Нищо не е записано. Ако никое друго копие на програмата не работи с тези данни, изтрийте заключващия файл; след 30 секунди"},
      // A power cut leaves the lock of the copy at work empty on the disk.
      {"empty, older than a copy takes to write it", "", 2 * kEmptyLockSeconds, true, ""},
      {"empty, older than any save", "", 2 * kLongestSaveSeconds, true, ""},
      {"garbage, fresh", "\x01\xFFnot a lock\n", 0, false, "празен или повреден"},
      {"garbage, as old as an empty one taken over", "\x01\xFFnot a lock\n", 2 * kEmptyLockSeconds, false,
       "след 15 минути"},
      {"garbage, older than any save", "\x01\xFFnot a lock\n", 2 * kLongestSaveSeconds, true, ""},
      {"another computer's, fresh", foreign, 60, false, "на компютъра „other-computer.example“"},
      {"another computer's, older than any save", foreign, 2 * kLongestSaveSeconds, true, ""},
      {"a process of this computer that is gone", "999999999\nyovra\n\n", 0, true, ""},
      // A copy that is gone named the id this process has now.
      {"this very process, which does not hold it", ours, 0, true, ""},
      {"a process of an earlier boot", earlierBoot, 0, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeAged(lockFile(), c.bytes, c.age);
    int waited = 0;
    StoreLockSeam::setWaiter([&waited](int msecs) { waited += msecs; });
    {
      StoreLock lock(store());
      EXPECT_EQ(lock.acquire(), c.taken) << lock.errorString().toStdString();
      if (!c.taken) {
        const QString text = lock.errorString();
        EXPECT_GE(waited, 3000) << "refused only after the whole wait";
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.told))) << text.toStdString();
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(lockFile()))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("изтрийте заключващия файл"))) << text.toStdString();
        QFile f(lockFile());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.bytes) << "left as it was";
      }
    }
    EXPECT_EQ(QFileInfo::exists(lockFile()), !c.taken) << "a lock taken over goes when it is let go";
    QFile::remove(lockFile());
  }
}

// The lock file is the one QLockFile makes, byte for byte, so that every copy
// and QLockFile itself tell who holds it; while it is held QLockFile cannot
// have it, and it goes when it is let go.
TEST_F(StoreLockTest, TheLockFileIsAsQLockFileMakesIt) {
  const QByteArray expected = qLockFileBytes();
  {
    StoreLock lock(store());
    ASSERT_TRUE(lock.acquire()) << lock.errorString().toStdString();
    QFile f(lockFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), expected);
    QLockFile rival(lockFile());
    rival.setStaleLockTime(0);
    EXPECT_FALSE(rival.tryLock(0));
    EXPECT_EQ(rival.error(), QLockFile::LockFailedError);
  }
  EXPECT_FALSE(QFileInfo::exists(lockFile()));
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "no private file is left";
}

// A lock dated ahead of the clock (the clock set back after a power cut)
// ages from when this copy first saw it, by the rule of its kind.
TEST_F(StoreLockTest, ALockDatedAheadOfTheClockAgesFromWhenItWasFirstSeen) {
  struct Case {
    const char* what;
    QByteArray bytes;
    qint64 honouredFor;  // seconds
    const char* told;
  };
  const Case cases[] = {
      {"empty", "", kEmptyLockSeconds, "след 30 секунди"},
      {"garbled", "\x01\xFFnot a lock\n", kLongestSaveSeconds, "след 15 минути"},
  };
  Clock::setFake(QDateTime(QDate(2026, 12, 18), QTime(9, 0)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeAged(lockFile(), c.bytes, -3600);
    {
      StoreLock lock(store());
      EXPECT_FALSE(lock.acquire());
      EXPECT_TRUE(lock.errorString().contains(QString::fromUtf8(c.told))) << lock.errorString().toStdString();
    }
    Clock::advance(c.honouredFor * 1000);
    EXPECT_FALSE(StoreLock(store()).acquire()) << "honoured for the whole wait";
    Clock::advance(2000);
    {
      StoreLock lock(store());
      EXPECT_TRUE(lock.acquire()) << lock.errorString().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(lockFile()));
  }
  Clock::useRealClock();
}

// A copy lets go of its lock by removing only the very file it holds: one
// deleted by hand meanwhile (the messages tell the doctor to, when no other
// copy is at work) and made anew by another copy is that copy's lock, and a
// third copy waits for it. So where links work and where the lock file is
// made in place.
TEST_F(StoreLockTest, LettingGoRemovesOnlyTheLockFileItHolds) {
  for (const int linkFailure : {0, EPERM}) {
    SCOPED_TRACE(linkFailure);
    DiskSeam::failLinksWith(linkFailure);
    auto first = std::make_unique<StoreLock>(store());
    ASSERT_TRUE(first->acquire()) << first->errorString().toStdString();
    ASSERT_TRUE(QFile::remove(lockFile()));
    {
      StoreLock second(store());
      ASSERT_TRUE(second.acquire()) << second.errorString().toStdString();
      first.reset();
      EXPECT_TRUE(QFileInfo::exists(lockFile())) << "the second copy's lock stays";
      StoreLock third(store());
      EXPECT_FALSE(third.acquire());
      EXPECT_TRUE(third.errorString().contains(QStringLiteral("се променя от друго копие на програмата")))
          << third.errorString().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(lockFile())) << "and goes when that copy lets go";
  }
}

// Where links do not work the lock file is made at the lock's name and
// flocked at once. Another copy looking at it meanwhile holds its flock for a
// moment: the lock is had, and held, once that copy lets go. One that keeps
// the flock (stopped there) leaves this copy without the lock, and the file,
// which this copy does not hold, where it is.
TEST_F(StoreLockTest, ALockFileMadeInPlaceIsHeldOnceAnotherCopysLookLetsItGo) {
  struct Case {
    const char* what;
    int lookEndsAfter;  // waits of the copy taking the lock
    bool had;
  };
  const Case cases[] = {
      {"a look of a moment", 2, true},
      {"a look that does not end", std::numeric_limits<int>::max(), false},
  };
  const QByteArray path = QFile::encodeName(lockFile());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DiskSeam::failLinksWith(EPERM);
    int looking = -1;
    StoreLockSeam::setStepHook([&](StoreLockSeam::Step step) {
      if (step != StoreLockSeam::Step::Created || looking != -1 || !QFileInfo::exists(lockFile())) return;
      looking = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
      ASSERT_EQ(::flock(looking, LOCK_EX | LOCK_NB), 0);
    });
    int waits = 0;
    const auto endLook = [&looking] {
      if (looking >= 0) ::close(looking);
      looking = -2;  // over
    };
    StoreLockSeam::setWaiter([&](int) {
      if (++waits == c.lookEndsAfter) endLook();
    });
    {
      StoreLock lock(store());
      EXPECT_EQ(lock.acquire(), c.had) << lock.errorString().toStdString();
      ASSERT_NE(looking, -1) << "the lock file was made in place";
      endLook();
      QFile f(lockFile());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the file stays at the name";
      const int rival = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
      EXPECT_EQ(::flock(rival, LOCK_EX | LOCK_NB) != 0, c.had) << "held while the lock is had";
      ::close(rival);
      EXPECT_EQ(f.readAll(), c.had ? qLockFileBytes() : QByteArray()) << "whole when had, else left empty";
    }
    QFile::remove(lockFile());
    StoreLockSeam::reset();
    StoreLockSeam::setWaiter([](int) {});
  }
}

// A lock file made in place that another copy removed before it was flocked
// (an empty lock to that copy, older than such a lock is honoured: this copy
// stopped meanwhile), and made its own at the name, is not had: this copy
// then finds the lock taken, and leaves the other copy's file, whether its
// own bytes were written or the disk was full.
TEST_F(StoreLockTest, ALockFileMadeInPlaceAndReplacedBeforeItsFlockIsNotHad) {
  struct Case {
    const char* what;
    bool diskFull;
    const char* told;
  };
  const Case cases[] = {
      {"written", false, "на компютъра „other-computer.example“"},
      {"on a full disk", true, "на диска няма свободно място"},
  };
  const QByteArray path = QFile::encodeName(lockFile());
  const QByteArray others = "4242\nyovra\nother-computer.example\nother-machine-id\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DiskSeam::failLinksWith(EPERM);
    int other = -1;
    StoreLockSeam::setStepHook([&](StoreLockSeam::Step step) {
      if (step != StoreLockSeam::Step::Created || other >= 0 || !QFileInfo::exists(lockFile())) return;
      ASSERT_TRUE(QFile::remove(lockFile()));
      writeAged(lockFile(), others, 0);
      other = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
      ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
      if (c.diskFull) DiskSeam::failWritesAfter(0);
    });
    {
      StoreLock lock(store());
      EXPECT_FALSE(lock.acquire());
      EXPECT_TRUE(lock.errorString().contains(QString::fromUtf8(c.told))) << lock.errorString().toStdString();
    }
    ASSERT_GE(other, 0) << "the lock file was made in place";
    QFile f(lockFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), others) << "the other copy's lock stays";
    ::close(other);
    QFile::remove(lockFile());
    DiskSeam::reset();
    StoreLockSeam::reset();
    StoreLockSeam::setWaiter([](int) {});
  }
}

// A live copy's lock is never taken over, however old: here another lock of
// this very process, whose owner is plainly alive.
TEST_F(StoreLockTest, LiveCopysLockIsNeverTakenOver) {
  StoreLock other(store());
  ASSERT_TRUE(other.acquire());
  QFile f(lockFile());
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-10 * kLongestSaveSeconds),
                            QFileDevice::FileModificationTime));
  StoreLock lock(store());
  EXPECT_FALSE(lock.acquire());
  EXPECT_TRUE(lock.errorString().contains(QStringLiteral("се променя от друго копие на програмата")))
      << lock.errorString().toStdString();
}

}  // namespace
