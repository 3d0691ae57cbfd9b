#include "platform/core/submittedmarks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/diskio.h"
#include "platform/core/xmldoc.h"

namespace {

const QString kInfix = QStringLiteral(".submitted-");

// ".Yovra_DB.xml.submitted-" beside the store: a name no user gives a file.
QString prefixOf(const QFileInfo& store) { return QLatin1Char('.') + store.fileName() + kInfix; }

// The number a record's first child begins with, as the stores count it.
int numberOf(const XmlNode& record) {
  bool ok = false;
  const int n = record.child(0).text().trimmed().toInt(&ok);
  return ok ? n : -1;
}

}  // namespace

namespace SubmittedMarks {

bool Keep(const QString& storePath, int number, QString& error) {
  const QFileInfo store(storePath);
  const QString folder = store.absolutePath();
  const QString path = folder + QLatin1Char('/') + prefixOf(store) + QString::number(number);
  QString why;
  const auto failed = [&] {
    error = QStringLiteral("Файлът „%1“ не може да бъде записан: %2").arg(QDir::toNativeSeparators(path), why);
    return false;
  };
  if (!diskio::makePath(folder, why)) return failed();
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
  return true;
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
  XmlNode exported = record.child(exportedPos);
  if (exported.isNull() || exported.text().trimmed().toDouble() != 0) return false;
  exported.setText(QStringLiteral("2"));
  return true;
}

void Discard(const QStringList& files) {
  for (const QString& f : files) QFile::remove(f);
}

}  // namespace SubmittedMarks
