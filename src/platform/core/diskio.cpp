#include "platform/core/diskio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace {

// The seam: bytes the writes may still put down (-1: no limit), and how they fail then.
std::atomic<qint64> g_writable{-1};
std::atomic<int> g_failure{ENOSPC};
std::atomic<int> g_flushes{0};
std::atomic<int> g_flushFailure{0};  // errno of every flush, 0: none
std::atomic<int> g_linkFailure{0};  // errno of every link, 0: none
std::atomic<bool> g_noKeepingRenames{false};
std::mutex g_recorderMutex;
// Never destroyed: a save may still run on another thread while the process ends.
std::function<void(const QString&)>& g_recorder = *new std::function<void(const QString&)>;
// Under g_recorderMutex: the errno of the folder flushes the seam fails (0:
// none) and the folder they are of (empty: every folder); the warnings told
// and where they go.
int g_folderFlushFailure = 0;
QString& g_failingFolder = *new QString;
QStringList& g_warnings = *new QStringList;
std::function<void(const QString&)>& g_warningSink = *new std::function<void(const QString&)>;

// The bytes of this write the seam lets through (all of them without it).
qint64 allowed(qint64 n) {
  qint64 left = g_writable.load();
  while (left >= 0) {
    const qint64 take = qMin(left, n);
    if (g_writable.compare_exchange_weak(left, left - take)) return take;
  }
  return n;
}

void recordFlush(const QString& path) {
  ++g_flushes;
  const std::lock_guard<std::mutex> hold(g_recorderMutex);
  if (g_recorder) g_recorder(path);
}

QString pathOf(int fd) {
  char buffer[4096];
  const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
  const ssize_t n = ::readlink(link.constData(), buffer, sizeof buffer);
  return n > 0 ? QFile::decodeName(QByteArray(buffer, int(n))) : QString();
}

bool hasRecorder() {
  const std::lock_guard<std::mutex> hold(g_recorderMutex);
  return bool(g_recorder);
}

QString cleanFolder(const QString& folder) { return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); }

// The errno the seam fails this folder's flush with, 0 for none.
int seamFolderFailure(const QString& folder) {
  if (g_flushFailure != 0) return g_flushFailure;
  const std::lock_guard<std::mutex> hold(g_recorderMutex);
  if (g_folderFlushFailure == 0) return 0;
  return g_failingFolder.isEmpty() || g_failingFolder == cleanFolder(folder) ? g_folderFlushFailure : 0;
}

// A file system that keeps no folder of its own to flush (a shared folder of
// a virtual machine, a FUSE file system) says so with these.
bool flushUnsupported(int errnum) { return errnum == EINVAL || errnum == ENOTSUP || errnum == EOPNOTSUPP; }

void warn(const QString& text) {
  std::function<void(const QString&)> sink;
  {
    const std::lock_guard<std::mutex> hold(g_recorderMutex);
    g_warnings.append(text);
    if (g_warnings.size() > 100) g_warnings.removeFirst();
    sink = g_warningSink;
  }
  if (sink) sink(text);
}

// Flushes the folder whose new name (what) already stands; a failure is a warning.
void settle(const QString& folder, const QString& what) {
  QString why;
  if (diskio::syncFolder(folder, why)) return;
  warn(QStringLiteral("%1, но папката „%2“ не може да бъде записана окончателно на диска: %3. Ако захранването "
                      "прекъсне скоро, тази промяна може да се загуби.")
           .arg(what, QDir::toNativeSeparators(cleanFolder(folder)), why));
}

}  // namespace

namespace diskio {

namespace {
const QString& diskFull() {
  static const QString* const text = new QString(QStringLiteral("на диска няма свободно място"));
  return *text;
}
}  // namespace

QString reasonOf(int errnum) {
  switch (errnum) {
    case ENOSPC:
    case EDQUOT:
      return diskFull();
    case EROFS:
      return QStringLiteral("дискът е само за четене");
    case EACCES:
    case EPERM:
      return QStringLiteral("няма права за достъп");
    case EIO:
      return QStringLiteral("входно-изходна грешка на диска");
    case ENOENT:
      return QStringLiteral("няма такъв файл или папка");
    case ENAMETOOLONG:
      return QStringLiteral("името е твърде дълго");
    case 0:
      return QStringLiteral("неизвестна грешка");
    default:
      return QString::fromLocal8Bit(std::strerror(errnum));
  }
}

QString reasonOf(const QFileDevice& file) {
  const QString text = file.errorString();
  for (const int errnum : {ENOSPC, EDQUOT, EROFS, EACCES, EPERM, EIO, ENOENT, ENAMETOOLONG})
    if (text == QString::fromLocal8Bit(std::strerror(errnum))) return reasonOf(errnum);
  return text;
}

bool saysDiskFull(const QString& message) { return message.contains(diskFull()); }

bool writeAll(int fd, const char* data, qint64 n, QString& why) {
  while (n > 0) {
    const qint64 take = allowed(n);
    if (take == 0) {
      why = reasonOf(g_failure.load());
      return false;
    }
    const ssize_t put = ::write(fd, data, size_t(qMin<qint64>(take, qint64(1) << 30)));
    const int failure = errno;
    // What the disk did not take stays for the next write.
    if (g_writable.load() >= 0 && put < take) g_writable += take - qMax<qint64>(put, 0);
    if (put < 0 && failure == EINTR) continue;
    if (put < 0) {
      why = reasonOf(failure);
      return false;
    }
    // A regular file takes no bytes only when there is no room for them.
    if (put == 0) {
      why = reasonOf(ENOSPC);
      return false;
    }
    data += put;
    n -= put;
  }
  return true;
}

bool syncFile(int fd, QString& why) {
  if (fd < 0) {
    why = reasonOf(EBADF);
    return false;
  }
  if (g_flushFailure != 0 || ::fsync(fd) != 0) {
    why = reasonOf(g_flushFailure != 0 ? g_flushFailure.load() : errno);
    return false;
  }
  recordFlush(hasRecorder() ? pathOf(fd) : QString());
  return true;
}

bool syncFolder(const QString& folder, QString& why) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    why = reasonOf(errno);
    return false;
  }
  int failure = seamFolderFailure(folder);
  if (failure == 0 && ::fsync(fd) != 0) failure = errno;
  ::close(fd);
  if (failure == 0) {
    recordFlush(cleanFolder(folder));
    return true;
  }
  if (flushUnsupported(failure)) return true;
  why = reasonOf(failure);
  return false;
}

int link(const QByteArray& from, const QByteArray& to) {
  if (g_linkFailure != 0) {
    errno = g_linkFailure;
    return -1;
  }
  return ::link(from.constData(), to.constData());
}

int renameNoReplace(const QString& from, const QString& to) {
  if (g_noKeepingRenames) {
    errno = EINVAL;
    return -1;
  }
#ifdef RENAME_NOREPLACE
  return ::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(),
                     RENAME_NOREPLACE);
#else
  errno = EINVAL;
  return -1;
#endif
}

void settleFolderOf(const QString& file) {
  const QString path = cleanFolder(file);
  settle(QFileInfo(path).absolutePath(),
         QStringLiteral("Файлът „%1“ е записан").arg(QDir::toNativeSeparators(path)));
}

void setWarningSink(std::function<void(const QString&)> sink) {
  const std::lock_guard<std::mutex> hold(g_recorderMutex);
  g_warningSink = std::move(sink);
}

bool makeFolder(const QString& path, QString& why) {
  if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0) {
    if (errno == EEXIST) return true;
    why = reasonOf(errno);
    return false;
  }
  const QString made = cleanFolder(path);
  settle(QFileInfo(made).absolutePath(),
         QStringLiteral("Папката „%1“ е създадена").arg(QDir::toNativeSeparators(made)));
  return true;
}

bool makePath(const QString& path, QString& why) {
  const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  if (QFileInfo(clean).isDir()) return true;
  const QString parent = QFileInfo(clean).absolutePath();
  if (parent != clean && !makePath(parent, why)) return false;
  return makeFolder(clean, why);
}

}  // namespace diskio

namespace DiskSeam {

void failWritesAfter(qint64 bytes, int errnum) {
  g_failure = errnum;
  g_writable = qMax<qint64>(bytes, 0);
}

void failFlushesWith(int errnum) { g_flushFailure = errnum; }

void failLinksWith(int errnum) { g_linkFailure = errnum; }

void actAsStick() {
  g_linkFailure = EPERM;
  g_noKeepingRenames = true;
}

void failFolderFlushesWith(int errnum, const QString& folder) {
  const std::lock_guard<std::mutex> hold(g_recorderMutex);
  g_folderFlushFailure = errnum;
  g_failingFolder = folder.isEmpty() ? QString() : cleanFolder(folder);
}

QStringList warnings() {
  const std::lock_guard<std::mutex> hold(g_recorderMutex);
  return g_warnings;
}

void recordFlushes(std::function<void(const QString&)> recorder) {
  const std::lock_guard<std::mutex> hold(g_recorderMutex);
  g_recorder = std::move(recorder);
}

int flushCount() { return g_flushes.load(); }

void reset() {
  g_writable = -1;
  g_failure = ENOSPC;
  g_flushFailure = 0;
  g_linkFailure = 0;
  g_noKeepingRenames = false;
  recordFlushes(nullptr);
  const std::lock_guard<std::mutex> hold(g_recorderMutex);
  g_folderFlushFailure = 0;
  g_failingFolder.clear();
  g_warnings.clear();
}

}  // namespace DiskSeam
