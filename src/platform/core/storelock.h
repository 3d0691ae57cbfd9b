#pragma once
// One copy of the program at a time changes a store: a read-modify-write runs
// while it holds the store's lock file (the store's path with ".lck"), so two
// copies on one data folder never save over each other's records.
//
// The lock file holds its owner's process id, program, computer, machine id
// and boot id, a line each (the bytes QLockFile writes), and its owner keeps
// an flock on it for as long as it holds it. It is written whole under a
// private name and then linked to the ".lck" name, so that no copy ever sees
// a live copy's lock empty or half written. Where links do not work it is
// made at the ".lck" name itself and flocked at once; a copy holds it only
// while its own file stands at the name.
//
// A lock that another copy holds (its flock is taken) is never taken over.
// One whose flock is free is taken over at once when it names a process of
// this computer that no longer runs, one of an earlier boot, or this very
// process (a process id used again); an empty one (a power cut may leave the
// file so) once it is older than kEmptyLockSeconds; a garbled one, or one of
// another computer sharing the data folder, once it is older than any save
// can last (kLongestSaveSeconds). A lock whose time lies ahead of the clock
// (the clock set back after a power cut) counts its age from when this copy
// first saw it.
#include <QString>
#include <functional>
#include <memory>

// A copy writes its lock file before the file bears the lock's name: one left
// empty longer than this was left so by a power cut.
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
  enum class Made { Made, Taken, Failed };
  // Makes the lock file whole under a private name and links it to the lock's
  // name (Taken when that name stands already). Failed: error_ is set.
  Made make();
  // make on a file system that has no hard links: the lock file is created
  // at its name, flocked at once and written there, and had only if it still
  // stands at the name then.
  Made makeInPlace();
  bool writeOwner(int fd, const QByteArray& name);
  Made refuse(const QString& why);  // error_ set with why
  QString storePath_, lockPath_;
  int held_ = -1;  // the lock file, open and flocked while the lock is had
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
// The steps of making a lock file, in order: the private file created, its
// flock taken, its bytes written, and the file linked to the lock's name.
enum class Step { Created, Flocked, Written, Linked };
// Runs after each step (a test stops or kills the copy there).
void setStepHook(std::function<void(Step)> hook);
// The longest wait for a lock, in milliseconds (3000 unless a test says otherwise).
void setTimeout(int msecs);
// How the lock waits between two tries (by default the thread sleeps). The
// wait is counted in the steps asked for, not by a clock, so a test can
// install a waiter that sleeps not at all and still see the whole wait.
void setWaiter(std::function<void(int msecs)> waiter);
// Back to the defaults.
void reset();
}  // namespace StoreLockSeam
