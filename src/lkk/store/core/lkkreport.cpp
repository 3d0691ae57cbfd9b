#include "lkk/store/core/lkkreport.h"

#include <QDir>
#include <QSaveFile>

#include "common/core/paths.h"
#include "platform/core/cp1251.h"

QString LKKReportName(const QString& decisionNumber, const QString& appealedLabel) {
  QString name = QStringLiteral("LKK_") + decisionNumber + QLatin1Char('_') + appealedLabel;
  for (QChar& c : name)
    if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = QLatin1Char('_');
  return name;
}

QString WriteLKKReport(const QString& reportName, const QString& messages, const QDateTime& now, QString& path) {
  MakeFolders(QStringLiteral("Yovra"), QStringLiteral("ErrFiles"));
  const QString stamp = now.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")).replace(QLatin1Char(':'), QLatin1Char('_'));
  path = PathErrFiles() + QLatin1Char('/') + reportName + QStringLiteral("_ErrResults_") + stamp +
         QStringLiteral(".err");
  const QByteArray bytes =
      cp1251::encode(QStringLiteral("Открити са следните грешки:\r\n") + messages + QChar(26) + QStringLiteral("\r\n"));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    return QStringLiteral("1Файлът „%1“ не може да бъде записан: %2")
        .arg(QDir::toNativeSeparators(path), file.errorString());
  return QStringLiteral("0");
}
