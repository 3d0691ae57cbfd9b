#include "platform/core/submittedmarks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
  const QString path = store.absolutePath() + QLatin1Char('/') + prefixOf(store) + QString::number(number);
  QFile file(path);
  // Created new, never through a link; one kept already is as good.
  if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    const bool written = file.write(QByteArray::number(number)) > 0 && file.flush();
    file.close();
    if (written) return true;
    file.remove();
  } else if (QFileInfo(path).isFile() && !QFileInfo(path).isSymLink()) {
    return true;
  }
  error = QStringLiteral("Файлът „%1“ не може да бъде записан: %2").arg(QDir::toNativeSeparators(path), file.errorString());
  return false;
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
