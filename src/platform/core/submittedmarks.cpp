#include "platform/core/submittedmarks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QThread>
#include <cerrno>

#include "platform/core/diskio.h"
#include "platform/core/xmldoc.h"
#include "platform/core/xmlstream.h"

namespace {

const QString kInfix = QStringLiteral(".submitted-");
constexpr int kGateTimeout = 10000;
constexpr int kGateStep = 20;

// Never destroyed: a gate may still be waited for on another thread while the process ends.
std::function<void()>& g_onGateWait = *new std::function<void()>;

// ".Yovra_DB.xml.submitted-" beside the store: a name no user gives a file.
QString prefixOf(const QFileInfo& store) { return QLatin1Char('.') + store.fileName() + kInfix; }

// The number a record's first child begins with, as the stores count it.
int numberOf(const XmlNode& record) { return SubmittedMarks::NumberIn(record.child(0).text().toUtf8()); }

bool exported(const XmlNode& record, int exportedPos) {
  const XmlNode mark = record.child(exportedPos);
  return !mark.isNull() && mark.text().trimmed().toDouble() != 0;
}

// Whether the store holds the record of that Number marked exported (the
// first with that Number, as Apply finds it). A store that cannot be read
// says no: the mark is kept.
bool exportedIn(const QString& storePath, int number, int exportedPos) {
  bool found = false;
  QString error;
  ScanStore(
      storePath, QStringLiteral("root"), QStringLiteral("RowNumber"),
      [&](const XmlNode& record) {
        if (numberOf(record) != number) return true;
        found = exported(record, exportedPos);
        return false;
      },
      error);
  return found;
}

}  // namespace

namespace SubmittedMarks {

int NumberIn(QByteArrayView firstLeaf) {
  bool ok = false;
  const int n = firstLeaf.trimmed().toInt(&ok);
  return ok ? n : -1;
}

Gate::Gate(const QString& storePath, Kind kind) {
  fd_ = ::open(QFile::encodeName(QFileInfo(storePath).absolutePath()).constData(),
               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int operation = (kind == Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  for (int waited = 0;; waited += kGateStep) {
    // A folder that cannot be opened or flocked has no turns to take.
    if (fd_ < 0 || ::flock(fd_, operation) == 0 || errno != EWOULDBLOCK) {
      held_ = true;
      return;
    }
    if (waited >= kGateTimeout) return;
    if (waited == 0 && g_onGateWait) g_onGateWait();
    QThread::msleep(kGateStep);
  }
}

Gate::~Gate() {
  if (fd_ >= 0) ::close(fd_);
}

Keeping Keep(const QString& storePath, int number, int exportedPos, QString& error) {
  const QFileInfo store(storePath);
  const QString folder = store.absolutePath();
  const QString path = folder + QLatin1Char('/') + prefixOf(store) + QString::number(number);
  QString why;
  const auto failed = [&] {
    error = QStringLiteral("Файлът „%1“ не може да бъде записан: %2").arg(QDir::toNativeSeparators(path), why);
    return Keeping::Failed;
  };
  if (!diskio::makePath(folder, why)) return failed();
  // The look at the store and the mark in one turn: an export puts its store
  // in place either before both (the record is exported) or after both (it
  // sees the mark and leaves the record out).
  const Gate gate(storePath, Gate::Shared);
  if (!gate.held()) {
    why = QStringLiteral("друго копие на програмата не приключва експорта на данните");
    return failed();
  }
  if (exportedIn(storePath, number, exportedPos)) return Keeping::Exported;
  const QByteArray name = QFile::encodeName(path);
  // Created new, never through a link; one kept already is as good, once it
  // is on the disk too.
  int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  bool made = fd >= 0;
  if (!made && errno == EEXIST) fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = diskio::reasonOf(errno);
    return failed();
  }
  struct stat info {};
  if (!made && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    ::close(fd);
    why = diskio::reasonOf(EEXIST);
    return failed();
  }
  const QByteArray bytes = QByteArray::number(number);
  const bool kept = (!made || diskio::writeAll(fd, bytes.constData(), bytes.size(), why)) && diskio::syncFile(fd, why);
  ::close(fd);
  if (!kept) {
    if (made) ::unlink(name.constData());
    return failed();
  }
  // Until its name is on the disk a power cut takes the mark away, and the
  // next export would file the record again; the mark is kept by now.
  diskio::settleFolderOf(path);
  return Keeping::Kept;
}

Kept Find(const QString& storePath) {
  Kept kept;
  const QFileInfo info(storePath);
  QDir folder = info.absoluteDir();
  const QString prefix = prefixOf(info);
  for (const QString& name : folder.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
    bool ok = false;
    const int number = name.mid(prefix.size()).toInt(&ok);
    if (!ok) continue;
    kept.numbers.insert(number);
    kept.files.append(folder.filePath(name));
  }
  return kept;
}

bool Apply(XmlNode record, QSet<int>& left, int exportedPos) {
  if (left.isEmpty() || !left.remove(numberOf(record))) return false;
  if (record.child(exportedPos).isNull() || exported(record, exportedPos)) return false;
  record.child(exportedPos).setText(QStringLiteral("2"));
  return true;
}

void Discard(const QStringList& files) {
  for (const QString& f : files) QFile::remove(f);
}

}  // namespace SubmittedMarks

namespace SubmittedMarksSeam {
void onGateWait(std::function<void()> hook) { g_onGateWait = std::move(hook); }
void reset() { g_onGateWait = nullptr; }
}  // namespace SubmittedMarksSeam
