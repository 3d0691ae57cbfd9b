#include "platform/core/storelock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include "platform/core/xmldoc.h"

namespace {

constexpr int kDefaultTimeout = 3000;
constexpr int kStep = 50;

int g_timeout = kDefaultTimeout;
std::function<void(int)> g_waiter;

// QLockFile takes over the lock of a copy that is gone under a second lock
// file beside it (".rmlock"); a copy killed meanwhile leaves that one behind.
// Taken and let go once its own owner is gone or it is older than any save.
void removeStaleRemovalLock(const QString& lockPath) {
  const QString path = lockPath + QStringLiteral(".rmlock");
  if (!QFileInfo::exists(path)) return;
  QLockFile removal(path);
  removal.setStaleLockTime(kLongestSaveSeconds * 1000);
  if (removal.tryLock(0)) removal.unlock();
}

// Who holds a lock file, as far as this computer can tell. QLockFile writes
// the owner's process id, program, computer name and machine id on lines of
// their own; a copy killed between making the file and writing them leaves it
// empty.
struct LockOwner {
  bool readable = false;
  bool empty = false;
  bool here = false;  // on this computer, where QLockFile asks whether the process lives
  QString computer;
};

LockOwner lockOwner(const QString& lockPath) {
  LockOwner owner;
  QFile file(lockPath);
  if (!file.open(QIODevice::ReadOnly)) return owner;
  const QByteArray bytes = file.read(4096);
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
  return owner;
}

bool olderThan(const QString& path, int seconds) {
  const QDateTime changed = QFileInfo(path).lastModified();
  return changed.isValid() && changed.secsTo(QDateTime::currentDateTime()) > seconds;
}

#ifdef Q_OS_UNIX
// A lock file's bytes as QLockFile writes them, so that any copy (and
// QLockFile itself) tells who holds it: the process id, the program's file
// name, the computer's name, its machine id and its boot id, a line each.
const QByteArray& ownLockContents() {
  static const QByteArray contents = [] {
    QByteArray program(4096, Qt::Uninitialized);
    const ssize_t n = ::readlink("/proc/self/exe", program.data(), size_t(program.size()));
    program.resize(n > 0 ? n : 0);
    if (program.endsWith(" (deleted)")) program.chop(10);
    program = program.mid(program.lastIndexOf('/') + 1);
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + program + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
           QSysInfo::bootUniqueId() + '\n';
  }();
  return contents;
}
#endif

void waitStep(int msecs) {
  if (g_waiter)
    g_waiter(msecs);
  else
    QThread::msleep(msecs);
}

}  // namespace

StoreLock::StoreLock(const QString& storePath) : storePath_(storePath) {}

StoreLock::~StoreLock() {
#ifdef Q_OS_UNIX
  if (made_ >= 0) {
    // The name goes while the file is still held: no copy meanwhile finds it
    // unheld and takes it for a dead copy's.
    ::unlink(QFile::encodeName(storePath_ + QStringLiteral(".lck")).constData());
    ::close(made_);
  }
#endif
  if (lock_) lock_->unlock();
}

bool StoreLock::makeAtOnce() {
#ifdef Q_OS_UNIX
  const QByteArray path = QFile::encodeName(storePath_ + QStringLiteral(".lck"));
  const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  // Held as QLockFile holds its own (the other copies' QLockFile asks).
  ::flock(fd, LOCK_EX | LOCK_NB);
  const QByteArray& contents = ownLockContents();
  if (::write(fd, contents.constData(), size_t(contents.size())) != contents.size()) {
    ::unlink(path.constData());
    ::close(fd);
    return false;
  }
  made_ = fd;
  return true;
#else
  return false;
#endif
}

bool StoreLock::acquire() {
  error_.clear();
  if (made_ >= 0 || (lock_ && lock_->isLocked())) return true;
  const QString lockPath = storePath_ + QStringLiteral(".lck");
  if (makeAtOnce()) {
    removeStaleRemovalLock(lockPath);
    return true;
  }
  lock_ = std::make_unique<QLockFile>(lockPath);
  // Another copy that is alive keeps its lock however long it works; only the
  // lock of a copy that is gone is taken over.
  lock_->setStaleLockTime(0);
  int waited = 0;
  LockOwner owner;
  for (;;) {
    if (lock_->tryLock(0)) {
      removeStaleRemovalLock(lockPath);
      return true;
    }
    if (lock_->error() != QLockFile::LockFailedError) break;
    // A lock whose owner cannot be asked (unreadable, or of another computer)
    // is honoured while a save could still be running under it; after that
    // its copy is gone. QLockFile takes it over by its own safe steps, which
    // look at the age again.
    owner = lockOwner(lockPath);
    const int staleAfter = owner.empty ? kEmptyLockSeconds : kLongestSaveSeconds;
    if (!(owner.readable && owner.here) && olderThan(lockPath, staleAfter)) {
      lock_->setStaleLockTime(staleAfter * 1000);
      const bool taken = lock_->tryLock(0);
      lock_->setStaleLockTime(0);
      if (taken) {
        removeStaleRemovalLock(lockPath);
        return true;
      }
    }
    if (waited >= g_timeout) break;
    waitStep(kStep);
    waited += kStep;
  }
  const QString shown = QDir::toNativeSeparators(storePath_);
  const QString lockShown = QDir::toNativeSeparators(lockPath);
  const int minutes = kLongestSaveSeconds / 60;
  if (lock_->error() != QLockFile::LockFailedError)
    error_ = QStringLiteral("Файлът „%1“ не може да бъде заключен за запис. Нищо не е записано.").arg(shown);
  else if (owner.readable && owner.here)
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
  lock_.reset();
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
void setTimeout(int msecs) { g_timeout = msecs; }
void setWaiter(std::function<void(int)> waiter) { g_waiter = std::move(waiter); }
void reset() {
  g_timeout = kDefaultTimeout;
  g_waiter = nullptr;
}
}  // namespace StoreLockSeam
