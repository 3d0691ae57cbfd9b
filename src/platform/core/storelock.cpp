#include "platform/core/storelock.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSet>
#include <QSysInfo>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <limits>
#include <mutex>
#include <stdexcept>

#include "platform/core/clock.h"
#include "platform/core/diskio.h"
#include "platform/core/xmldoc.h"

namespace {

constexpr int kDefaultTimeout = 3000;
constexpr int kStep = 50;
// How long a lock file made in place waits for its flock while another copy
// looks at it: that copy holds the flock only for a moment.
constexpr int kFlockTries = 20;
constexpr int kFlockStep = 5;

// Never destroyed, as all of this file's process-wide state: a lock may
// still be taken on another thread while the process ends.
int g_timeout = kDefaultTimeout;
std::function<void(int)>& g_waiter = *new std::function<void(int)>;
std::function<void(StoreLockSeam::Step)>& g_stepHook = *new std::function<void(StoreLockSeam::Step)>;

void reached(StoreLockSeam::Step step) {
  if (g_stepHook) g_stepHook(step);
}

struct Shared {
  std::mutex mutex;
  QSet<QString> held;  // the lock files this process holds
  // When this process first saw a lock file dated ahead of the clock.
  struct Seen {
    dev_t device;
    ino_t inode;
    qint64 modified;  // nanoseconds since the epoch
    qint64 firstMs;   // Clock::monotonicMs
  };
  QHash<QString, Seen> ahead;
  std::atomic<quint64> names{0};  // private names made
};
Shared& shared() {
  static Shared* const state = new Shared;
  return *state;
}

// QLockFile takes over the lock of a copy that is gone under a second lock
// file beside it (".rmlock"); earlier copies of this program did too, and a
// copy killed meanwhile leaves that one behind. Taken and let go once its own
// owner is gone or it is older than any save.
void removeStaleRemovalLock(const QString& lockPath) {
  const QString path = lockPath + QStringLiteral(".rmlock");
  if (!QFileInfo::exists(path)) return;
  QLockFile removal(path);
  removal.setStaleLockTime(kLongestSaveSeconds * 1000);
  if (removal.tryLock(0)) removal.unlock();
}

// The bytes of a lock file as QLockFile writes them, so that any copy (and
// QLockFile itself) tells who holds it: the process id, the program's file
// name, the computer's name, its machine id and its boot id, a line each.
QByteArray programOf(qint64 pid) {
  QByteArray program(4096, Qt::Uninitialized);
  const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
  const ssize_t n = ::readlink(link.constData(), program.data(), size_t(program.size()));
  program.resize(n > 0 ? n : 0);
  if (program.endsWith(" (deleted)")) program.chop(10);
  return program.mid(program.lastIndexOf('/') + 1);
}

const QByteArray& ownLockContents() {
  static const QByteArray* const contents = new QByteArray(
      QByteArray::number(QCoreApplication::applicationPid()) + '\n' + programOf(QCoreApplication::applicationPid()) +
      '\n' + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
      QSysInfo::bootUniqueId() + '\n');
  return *contents;
}

// Whether a process of this computer runs the program named (as QLockFile
// asks): one that is gone, or whose id now belongs to another program, is not.
bool isRunning(qint64 pid, const QByteArray& program) {
  if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
  if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) return false;
  const QByteArray now = programOf(pid);
  return now.isEmpty() || program.isEmpty() || now == program;
}

// Who holds a lock file, as far as this computer can tell from its bytes; a
// power cut may leave a file empty.
struct LockOwner {
  bool readable = false;
  bool empty = false;
  bool here = false;  // on this computer, where it is asked whether the process lives
  bool gone = false;  // here, and that process is known to be gone
  QString computer;
};

LockOwner ownerOf(const QByteArray& bytes, const QString& lockPath) {
  LockOwner owner;
  owner.empty = bytes.isEmpty();
  const QList<QByteArray> lines = bytes.split('\n');
  bool number = false;
  const qint64 pid = lines.value(0).toLongLong(&number);
  owner.readable = number && pid > 0 && lines.size() >= 3;
  if (!owner.readable) return owner;
  owner.computer = QString::fromUtf8(lines.value(2));
  owner.here = owner.computer.isEmpty() || owner.computer == QSysInfo::machineHostName();
  // The machine id, when both sides know it, decides as QLockFile decides.
  const QByteArray id = lines.value(3), ours = QSysInfo::machineUniqueId();
  if (!id.isEmpty() && !ours.isEmpty()) owner.here = id == ours;
  if (!owner.here) return owner;
  const QByteArray boot = lines.value(4), ourBoot = QSysInfo::bootUniqueId();
  if (pid == QCoreApplication::applicationPid()) {
    // This very process: its id was used before, by a copy that is gone,
    // unless this process holds the lock under another name of the file.
    const std::lock_guard<std::mutex> hold(shared().mutex);
    owner.gone = !shared().held.contains(lockPath);
  } else {
    owner.gone = (!boot.isEmpty() && !ourBoot.isEmpty() && boot != ourBoot) || !isRunning(pid, lines.value(1));
  }
  return owner;
}

// How long ago a lock file was last written, in seconds; a time ahead of the
// clock counts from when this process first saw the file so.
qint64 ageOf(const QString& lockPath, const struct stat& info) {
  const qint64 modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  const qint64 age = QDateTime::currentMSecsSinceEpoch() / 1000 - qint64(info.st_mtim.tv_sec);
  if (age >= 0) return age;
  const std::lock_guard<std::mutex> hold(shared().mutex);
  auto seen = shared().ahead.find(lockPath);
  if (seen == shared().ahead.end() || seen->device != info.st_dev || seen->inode != info.st_ino ||
      seen->modified != modified)
    seen = shared().ahead.insert(lockPath, {info.st_dev, info.st_ino, modified, Clock::monotonicMs()});
  return (Clock::monotonicMs() - seen->firstMs) / 1000;
}

// A look at the lock file that stands at the lock's name.
struct Look {
  enum { Vanished, Removed, Held, Honoured } what = Vanished;
  LockOwner owner;
};

// Whether the file open as fd still stands at path (it was not removed or
// replaced meanwhile).
bool standsAt(int fd, const QByteArray& path) {
  struct stat open {}, named {};
  return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

Look lookAt(const QString& lockPath) {
  Look look;
  const QByteArray path = QFile::encodeName(lockPath);
  const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return look;
    // Not to be read here (another user's, a link): honoured as one whose
    // owner cannot be asked, and never removed.
    look.what = Look::Honoured;
    return look;
  }
  struct stat info {};
  ::fstat(fd, &info);
  // The flock of a live owner: whoever holds it is at work, whatever the
  // file says. While it is free here, no copy of this computer holds it.
  const bool inUse = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  QByteArray bytes(4096, Qt::Uninitialized);
  const ssize_t n = ::pread(fd, bytes.data(), size_t(bytes.size()), 0);
  bytes.resize(n > 0 ? n : 0);
  look.owner = ownerOf(bytes, lockPath);
  if (inUse) {
    look.what = Look::Held;
  } else {
    bool stale = false;
    if (look.owner.readable && look.owner.here)
      stale = look.owner.gone;
    else
      stale = ageOf(lockPath, info) > (look.owner.empty ? kEmptyLockSeconds : kLongestSaveSeconds);
    // Removed under its flock, and only the very file looked at: another copy
    // that took it over meanwhile made a new one, which stands at the name
    // now. (A file system without flock has no such guard.)
    if (!standsAt(fd, path))
      look.what = Look::Vanished;
    else if (stale && ::unlink(path.constData()) == 0)
      look.what = Look::Removed;
    else
      look.what = Look::Honoured;
  }
  ::close(fd);
  return look;
}

// The private name of a lock file being made: hidden beside the store, with
// this process's id and a count.
QString privatePrefix(const QString& lockPath) {
  const QFileInfo info(lockPath);
  return QLatin1Char('.') + info.fileName() + QLatin1Char('-');
}

// Private files that a copy killed while it made its lock left behind: no
// copy holds their flock. One whose maker is still at it is held.
void removeLeftPrivateFiles(const QString& lockPath) {
  const QFileInfo info(lockPath);
  const QByteArray prefix = QFile::encodeName(privatePrefix(lockPath));
  const QByteArray folder = QFile::encodeName(info.absolutePath());
  DIR* dir = ::opendir(folder.constData());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const QByteArrayView name(entry->d_name);
    if (!name.startsWith(prefix)) continue;
    const QByteArray path = folder + '/' + name.toByteArray();
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && standsAt(fd, path)) ::unlink(path.constData());
    ::close(fd);
  }
  ::closedir(dir);
}

void waitStep(int msecs) {
  if (g_waiter)
    g_waiter(msecs);
  else
    QThread::msleep(msecs);
}

}  // namespace

StoreLock::StoreLock(const QString& storePath)
    : storePath_(storePath), lockPath_(storePath + QStringLiteral(".lck")) {}

StoreLock::~StoreLock() {
  if (held_ < 0) return;
  // The name goes while the file is still held: no copy meanwhile finds it
  // unheld and takes it for a dead copy's. And only while this very file
  // stands at it: one deleted by hand may have been made anew by another
  // copy, whose lock it is now.
  const QByteArray name = QFile::encodeName(lockPath_);
  if (standsAt(held_, name)) ::unlink(name.constData());
  ::close(held_);
  const std::lock_guard<std::mutex> hold(shared().mutex);
  shared().held.remove(lockPath_);
}

StoreLock::Made StoreLock::refuse(const QString& why) {
  error_ = QStringLiteral("Файлът „%1“ не може да бъде заключен за запис: %2. Нищо не е записано.")
               .arg(QDir::toNativeSeparators(storePath_), why);
  return Made::Failed;
}

// The owner's bytes into a lock file made as name; on a failure the file goes,
// if it still stands there (made in place, it may be another copy's by now).
bool StoreLock::writeOwner(int fd, const QByteArray& name) {
  const QByteArray& contents = ownLockContents();
  QString why;
  if (diskio::writeAll(fd, contents.constData(), contents.size(), why)) return true;
  if (standsAt(fd, name)) ::unlink(name.constData());
  ::close(fd);
  refuse(why);
  return false;
}

StoreLock::Made StoreLock::make() {
  const QString prefix = QFileInfo(lockPath_).absolutePath() + QLatin1Char('/') + privatePrefix(lockPath_) +
                         QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-');
  const QByteArray lockName = QFile::encodeName(lockPath_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QByteArray name = QFile::encodeName(prefix + QString::number(++shared().names));
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return refuse(diskio::reasonOf(errno));
    }
    reached(StoreLockSeam::Step::Created);
    // Held at once; another copy clearing what a killed copy left may have
    // it for a moment, and then removes it: a new one is made.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      ::close(fd);
      continue;
    }
    reached(StoreLockSeam::Step::Flocked);
    if (!writeOwner(fd, name)) return Made::Failed;
    reached(StoreLockSeam::Step::Written);
    // link(2) never replaces a name: the lock appears whole, or not at all.
    const bool linked = diskio::link(name, lockName) == 0;
    const int failure = errno;
    if (linked) reached(StoreLockSeam::Step::Linked);
    ::unlink(name.constData());
    if (linked) {
      held_ = fd;
      return Made::Made;
    }
    ::close(fd);
    switch (failure) {
      case EEXIST:
        return Made::Taken;
      case ENOENT:
        continue;  // removed meanwhile as a killed copy's
      default:
        // The private file was just made in this folder: links do not work
        // here (a USB stick formatted FAT or exFAT, some network shares).
        return makeInPlace();
    }
  }
  return refuse(QStringLiteral("неизвестна грешка"));
}

StoreLock::Made StoreLock::makeInPlace() {
  const QByteArray name = QFile::encodeName(lockPath_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno == EEXIST ? Made::Taken : refuse(diskio::reasonOf(errno));
    reached(StoreLockSeam::Step::Created);
    // Held at once. Another copy looking at the lock may have the flock for
    // a moment; one that keeps it longer is stopped there, and the file, not
    // held by this copy, is left to be honoured as an empty lock.
    for (int tries = 0; ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK; ++tries) {
      if (tries == kFlockTries) {
        ::close(fd);
        return Made::Taken;
      }
      waitStep(kFlockStep);
    }
    reached(StoreLockSeam::Step::Flocked);
    if (!writeOwner(fd, name)) return Made::Failed;
    reached(StoreLockSeam::Step::Written);
    // Until its flock was taken the file was an empty lock to any other
    // copy, removed once older than kEmptyLockSeconds (this copy stopped
    // meanwhile), and another copy's may stand at the name now: the lock is
    // this copy's only while its own file stands there.
    if (standsAt(fd, name)) {
      held_ = fd;
      return Made::Made;
    }
    ::close(fd);
  }
  return refuse(QStringLiteral("неизвестна грешка"));
}

bool StoreLock::acquire() {
  error_.clear();
  if (held_ >= 0) return true;
  int waited = 0;
  int quick = 0;  // tries again at once, after a lock went
  Look look;
  for (;;) {
    const Made made = make();
    if (made == Made::Failed) return false;
    if (made == Made::Made) {
      {
        const std::lock_guard<std::mutex> hold(shared().mutex);
        shared().held.insert(lockPath_);
      }
      removeStaleRemovalLock(lockPath_);
      removeLeftPrivateFiles(lockPath_);
      return true;
    }
    look = lookAt(lockPath_);
    if ((look.what == Look::Vanished || look.what == Look::Removed) && ++quick < 100) continue;
    if (waited >= g_timeout) break;
    waitStep(kStep);
    waited += kStep;
  }
  const LockOwner& owner = look.owner;
  const QString shown = QDir::toNativeSeparators(storePath_);
  const QString lockShown = QDir::toNativeSeparators(lockPath_);
  const int minutes = kLongestSaveSeconds / 60;
  if (owner.readable && owner.here)
    error_ = QStringLiteral("Файлът „%1“ се променя от друго копие на програмата. Нищо не е записано; опитайте отново.")
                 .arg(shown);
  else if (owner.readable)
    error_ = QStringLiteral("Файлът „%1“ се променя от копие на програмата на компютъра „%2“. Нищо не е записано; "
                            "опитайте отново. Ако на онзи компютър програмата не работи, изтрийте заключващия файл "
                            "„%3“ (след %4 минути той отпада и сам).")
                 .arg(shown, owner.computer, lockShown)
                 .arg(minutes);
  else
    error_ = QStringLiteral("Файлът „%1“ е заключен от копие на програмата, което не може да бъде разпознато "
                            "(заключващият файл „%2“ е празен или повреден). Нищо не е записано. Ако никое друго "
                            "копие на програмата не работи с тези данни, изтрийте заключващия файл; след %3 "
                            "той отпада и сам.")
                 .arg(shown, lockShown,
                      owner.empty ? QStringLiteral("%1 секунди").arg(kEmptyLockSeconds)
                                  : QStringLiteral("%1 минути").arg(minutes));
  return false;
}

StoreChange::StoreChange(const QString& path, const QString& rootName, const QString& recordName)
    : path_(path), rootName_(rootName), recordName_(recordName), lock_(path), doc_(std::make_unique<XmlDoc>()) {}

StoreChange::~StoreChange() = default;

StoreChange::Open StoreChange::open(bool createWhenMissing) {
  error_.clear();
  if (!createWhenMissing && !QFileInfo::exists(path_)) return Open::Missing;
  if (!lock_.acquire()) {
    error_ = lock_.errorString();
    return Open::Failed;
  }
  switch (doc_->loadStore(path_, rootName_, recordName_)) {
    case XmlDoc::Load::Ok:
      return Open::Ok;
    case XmlDoc::Load::Missing:
      // Another copy may have removed it between the test and the lock.
      return createWhenMissing ? Open::Ok : Open::Missing;
    case XmlDoc::Load::Damaged:
      break;
  }
  error_ = doc_->errorString();
  return Open::Failed;
}

bool StoreChange::openOrThrow(bool createWhenMissing) {
  switch (open(createWhenMissing)) {
    case Open::Ok:
      return true;
    case Open::Missing:
      return false;
    case Open::Failed:
      break;
  }
  throw std::runtime_error(error_.toStdString());
}

bool StoreChange::save() {
  if (doc_->save(path_)) return true;
  error_ = doc_->errorString();
  return false;
}

namespace StoreLockSeam {
void setStepHook(std::function<void(Step)> hook) { g_stepHook = std::move(hook); }
void setTimeout(int msecs) { g_timeout = msecs; }
void setWaiter(std::function<void(int)> waiter) { g_waiter = std::move(waiter); }
void reset() {
  g_timeout = kDefaultTimeout;
  g_waiter = nullptr;
  g_stepHook = nullptr;
}
}  // namespace StoreLockSeam
