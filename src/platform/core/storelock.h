#pragma once
// One copy of the program at a time changes a store: a read-modify-write runs
// while it holds the store's lock file (the store's path with ".lck"), so two
// copies on one data folder never save over each other's records. The lock of
// a copy that is gone is taken over: at once when it names a process of this
// computer that no longer runs (QLockFile asks); once it is older than any
// save can last (kLongestSaveSeconds) when its owner cannot be asked: a lock
// left empty or garbled by a kill, or one of another computer sharing the data
// folder. The lock of a live copy on this computer is never taken over.
#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>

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
  QString storePath_;
  std::unique_ptr<QLockFile> lock_;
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
