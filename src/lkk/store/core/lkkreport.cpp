/*
 * Builds the report's file name from typed text, then writes the messages under that name with a
 * time stamp.
 */
#include "lkk/store/core/lkkreport.h"

#include <QDir>

#include "common/core/paths.h"
#include "sickleave/control/core/errreport.h"

QString LKKReportName(const QString& decisionNumber, const QString& appealedLabel) {
  QString name = QStringLiteral("LKK_") + decisionNumber + QLatin1Char('_') + appealedLabel;
  // One character replaces one, so "12/3" with label "A" gives "LKK_12_3_A".
  for (QChar& c : name)
    if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = QLatin1Char('_');
  return name;
}

// path is set before the write is tried, so a failed write also leaves it filled.
QString WriteLKKReport(const QString& reportName, const QString& messages, const QDateTime& now, QString& path) {
  MakeFolders(QStringLiteral("Yovra"), QStringLiteral("ErrFiles"));
  path = PathErrFiles() + QLatin1Char('/') + ErrReport::FileName(reportName, now);
  QString error;
  if (!ErrReport::Write(path, ErrReport::Contents(messages), error))
    return QStringLiteral("1Файлът „%1“ не може да бъде записан: %2").arg(QDir::toNativeSeparators(path), error);
  return QStringLiteral("0");
}
