// The store lock: what a killed copy leaves beside a store is cleared, what a
// live copy holds is not.
#include "platform/core/storelock.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/core/xmldoc.h"

namespace {

class StoreLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // Every wait is counted, none is slept.
    StoreLockSeam::setWaiter([](int) {});
  }
  void TearDown() override { StoreLockSeam::reset(); }

  QString store() const { return dir_.filePath(QStringLiteral("store.xml")); }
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

}  // namespace
