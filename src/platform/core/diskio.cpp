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
std::mutex g_recorderMutex;
// Never destroyed: a save may still run on another thread while the process ends.
std::function<void(const QString&)>& g_recorder = *new std::function<void(const QString&)>;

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

}  // namespace

namespace diskio {

namespace {
const QString& diskFull() {
  static const QString* const text = new QString(QStringLiteral("на диска няма свободно място"));
  return *text;
}
}  // namespace

QString reasonOf(int errnum) {
  if (errnum == ENOSPC || errnum == EDQUOT) return diskFull();
  if (errnum == 0) return QStringLiteral("неизвестна грешка");
  return QString::fromLocal8Bit(std::strerror(errnum));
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
  const bool ok = g_flushFailure == 0 && ::fsync(fd) == 0;
  if (!ok) why = reasonOf(g_flushFailure != 0 ? g_flushFailure.load() : errno);
  ::close(fd);
  if (ok) recordFlush(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
  return ok;
}

bool makeFolder(const QString& path, QString& why) {
  if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0) {
    if (errno == EEXIST) return true;
    why = reasonOf(errno);
    return false;
  }
  return syncFolder(QFileInfo(QDir::cleanPath(QFileInfo(path).absoluteFilePath())).absolutePath(), why);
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

void recordFlushes(std::function<void(const QString&)> recorder) {
  const std::lock_guard<std::mutex> hold(g_recorderMutex);
  g_recorder = std::move(recorder);
}

int flushCount() { return g_flushes.load(); }

void reset() {
  g_writable = -1;
  g_failure = ENOSPC;
  g_flushFailure = 0;
  recordFlushes(nullptr);
}

}  // namespace DiskSeam
