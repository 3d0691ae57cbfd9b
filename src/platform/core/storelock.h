#pragma once
// One copy of the program at a time changes a store: a read-modify-write runs
// while it holds the store's lock file (the store's path with ".lck"), so two
// copies on one data folder never save over each other's records. The lock of
// a copy that is gone is taken over: at once when it names a process of this
// computer that no longer runs (QLockFile asks); an empty one (a power cut
// may leave it so) once it is older than kEmptyLockSeconds; once it is older
// than any save can last (kLongestSaveSeconds) when its owner cannot be asked
// otherwise: a lock left garbled, or one of another computer sharing the data
// folder. The lock of a live copy on this computer is never taken over.
#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>

// A copy writes its lock file at once after making it: one left empty longer
// than this was left by a copy that is gone.
constexpr int kEmptyLockSeconds = 30;

class StoreLock {
 public:
  explicit StoreLock(const QString& storePath);
  ~StoreLock();
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  // Waits a few seconds at most for the lock. false with errorString() (in
  // Bulgarian) when another copy keeps it or the lock file cannot be made;
  // the caller then writes nothing. For a lock whose owner cannot be asked
  // the text names the lock file and tells how to clear it.
  bool acquire();
  QString errorString() const { return error_; }

 private:
  // A free lock is made here, in QLockFile's own form, rather than by
  // QLockFile, which flushes every lock file to the disk: that flush alone
  // took a quarter of a small store's save. A power cut may then leave the
  // lock file empty on the disk; it is taken over after kEmptyLockSeconds.
  // made_ holds the file open while the lock is had (-1 when it is not).
  bool makeAtOnce();
  QString storePath_;
  std::unique_ptr<QLockFile> lock_;
  int made_ = -1;
  QString error_;
};

class XmlDoc;

// One read-modify-write of a store: its lock, then the store loaded afresh
// (XmlDoc::loadStore), changed in place by the caller and saved whole. The
// lock is let go when the object goes.
class StoreChange {
 public:
  enum class Open { Ok, Missing, Failed };

  StoreChange(const QString& path, const QString& rootName, const QString& recordName);
  ~StoreChange();
  StoreChange(const StoreChange&) = delete;
  StoreChange& operator=(const StoreChange&) = delete;

  // Ok: the store is loaded, or a missing one started afresh when
  // createWhenMissing. Missing: no file and nothing created. Failed: the lock
  // could not be had, or the file is not that store (errorString()).
  Open open(bool createWhenMissing);
  // open for routines that report by exception: true when loaded, false when
  // Missing, std::runtime_error with errorString() when Failed.
  bool openOrThrow(bool createWhenMissing);
  XmlDoc& doc() { return *doc_; }
  // Saves the changed store over the file (atomic); false with errorString().
  bool save();
  QString errorString() const { return error_; }

 private:
  QString path_, rootName_, recordName_;
  StoreLock lock_;
  std::unique_ptr<XmlDoc> doc_;
  QString error_;
};

namespace StoreLockSeam {
// The longest wait for a lock, in milliseconds (3000 unless a test says otherwise).
void setTimeout(int msecs);
// How the lock waits between two tries (by default the thread sleeps). The
// wait is counted in the steps asked for, not by a clock, so a test can
// install a waiter that sleeps not at all and still see the whole wait.
void setWaiter(std::function<void(int msecs)> waiter);
// Back to the defaults.
void reset();
}  // namespace StoreLockSeam
