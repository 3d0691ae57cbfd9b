/*
 * Builds the portal's numbered query from a list of values and reads it back, and formats the
 * sending moment and a two-box year.
 */
#include "portal/core/request.h"

#include <QUrl>

QString BuildRequestQuery(const QStringList& values) {
  QString out;
  for (int i = 0; i < values.size(); ++i) {
    out += i == 0 ? QStringLiteral("?") : QStringLiteral("&");
    // Numbers start at 1: {"a&b", ""} gives "?1=a%26b&2=".
    out += QString::number(i + 1) + QLatin1Char('=');
    out += QString::fromLatin1(QUrl::toPercentEncoding(values[i]));
  }
  return out;
}

QMap<int, QString> DecodeRequestQuery(const QString& query) {
  QMap<int, QString> out;
  QString q = query;
  if (q.startsWith(QLatin1Char('?'))) q.remove(0, 1);
  for (const QString& pair : q.split(QLatin1Char('&'))) {
    const int eq = pair.indexOf(QLatin1Char('='));
    // A piece without "=" is skipped, so an empty query gives an empty map.
    if (eq < 0) continue;
    const QByteArray raw = pair.mid(eq + 1).toLatin1();
    out.insert(pair.left(eq).toInt(), QString::fromUtf8(QByteArray::fromPercentEncoding(raw)));
  }
  return out;
}

QString SendingDate(const QDateTime& at) { return at.date().toString(QStringLiteral("yyyy-MM-dd")); }

QString SendingTime(const QDateTime& at) {
  const QTime t = at.time();
  // 09:05:07 becomes " 9: 5: 7".
  return QStringLiteral(" %1: %2: %3").arg(t.hour()).arg(t.minute()).arg(t.second());
}

QString OptionalYear(const QString& box4, const QString& box5) {
  const QString both = box4 + box5;
  // "2" and "4" give "2024"; two blanks stay two blanks.
  return both.trimmed().isEmpty() ? both : QStringLiteral("20") + both;
}
