/*
 * Names, encodes and saves the error report in separate steps; Write takes finished bytes and
 * changes neither their encoding nor their line ends.
 */
#include "sickleave/control/core/errreport.h"

#include <QSaveFile>

#include "platform/core/cp1251.h"

namespace ErrReport {

QString FileStamp(const QDateTime& at) {
  // Windows allows no colon in a file name, so 14:05:09 becomes 14_05_09.
  return at.toString(QStringLiteral("dd-MM-yyyy hh:mm:ss")).replace(QLatin1Char(':'), QLatin1Char('_'));
}

QString FileName(const QString& numberText, const QDateTime& at) {
  return numberText + QStringLiteral("_ErrResults_") + FileStamp(at) + QStringLiteral(".err");
}

QByteArray Contents(const QString& collected) {
  const QString text = QStringLiteral("Открити са следните грешки:") + QStringLiteral("\r\n") + collected +
                       QChar(26) + QStringLiteral("\r\n");
  return cp1251::encode(text);
}

bool Write(const QString& path, const QByteArray& bytes, QString& error) {
  QSaveFile f(path);
  // QSaveFile replaces the target only at commit, so a short write or a failed commit leaves an
  // earlier file intact.
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
    error = f.errorString();
    return false;
  }
  return true;
}

}  // namespace ErrReport
