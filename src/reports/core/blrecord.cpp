#include "reports/core/blrecord.h"

#include <QDate>
#include <QRegularExpression>

namespace BLRecord {

QString At(const XmlNode& record, int position) { return record.child(position).text(); }

QString At(const XmlNode& record, int position, int sub) { return record.child(position).child(sub).text(); }

QList<XmlNode> Visited(const XmlNode& record) {
  QList<XmlNode> visited;
  const QList<XmlNode> all = record.children();
  if (all.isEmpty()) return visited;
  const QByteArray last = all.last().name().toUtf8();
  for (int i = 0; i < all.size() && i <= 100; ++i) {
    if (all[i].nameIs(last.constData())) break;
    visited.append(all[i]);
  }
  return visited;
}

XmlNode Named(const XmlNode& parent, const QString& name) {
  const QByteArray wanted = name.toUtf8();
  for (const XmlNode& c : parent.children())
    if (c.nameIs(wanted.constData())) return c;
  return {};
}

bool SameName(const XmlNode& node, const char* name) { return node.nameIs(name); }

bool IsESeries(const QString& number) {
  if (number.isEmpty()) return false;
  const QChar first = number.at(0).toUpper();
  return first == QLatin1Char('E') || first == QChar(0x0415);  // Cyrillic Е
}

}  // namespace BLRecord

QString AsIsoDate(const QString& text) {
  static const QRegularExpression kDate(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
  const QRegularExpressionMatch m = kDate.match(text);
  if (!m.hasMatch()) return text;
  const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : text;
}
