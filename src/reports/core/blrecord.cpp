/*
 * Looks up children of a stored record by place or by name and normalises date texts so that they
 * sort. Lookups that find nothing give an empty text or a null node, so callers test the result.
 * Nothing here changes a record or keeps state between calls.
 */
#include "reports/core/blrecord.h"

#include <QDate>

#include "platform/core/xmlleaf.h"

namespace BLRecord {

QString At(const XmlNode& record, int position) { return record.child(position).text(); }

QString At(const XmlNode& record, int position, int sub) { return record.child(position).child(sub).text(); }

QList<XmlNode> Visited(const XmlNode& record) {
  QList<XmlNode> visited;
  const QList<XmlNode> all = record.children();
  if (all.isEmpty()) return visited;
  const QByteArray last = all.last().name().toUtf8();
  // The first child bearing the last one's name ends the walk: children a, b, c, b give only a,
  // and a lone child gives an empty list.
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

XmlNode Named(const XmlNode& parent, const char* name) {
  for (XmlNode c = XmlLeaf::First(parent); !c.isNull(); c = XmlLeaf::Next(c))
    if (c.nameIs(name)) return c;
  return {};
}

bool SameName(const XmlNode& node, const char* name) { return node.nameIs(name); }

LowerName::LowerName(const XmlNode& node) {
  const QByteArrayView name = XmlLeaf::Name(node);
  // A longer name is none of those looked for: size_ alone tells them apart.
  size_ = name.size();
  // Bytes past size_ stay unset, so is() must test the size before it reads one.
  for (qsizetype i = 0; i < qMin(size_, kLongest); ++i) lower_[i] = Lower(name[i]);
  if (size_ > kLongest) size_ = kLongest + 1;
}

bool IsESeries(const QString& number) {
  if (number.isEmpty()) return false;
  const QChar first = number.at(0).toUpper();
  return first == QLatin1Char('E') || first == QChar(0x0415);  // Cyrillic Е
}

}  // namespace BLRecord

namespace {

// The number of a run of 1 to maxDigits ASCII digits, or -1.
int DigitsValue(QStringView s, int minDigits, int maxDigits) {
  // The length limit also keeps the sum below from overflowing: callers pass at most 4.
  if (s.size() < minDigits || s.size() > maxDigits) return -1;
  int v = 0;
  for (QChar c : s) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
    v = v * 10 + (c.unicode() - '0');
  }
  return v;
}

}  // namespace

QString AsIsoDate(const QString& text) {
  // Read by hand: the reports call this for every record of a large store.
  const QStringView t = QStringView(text).trimmed();
  const qsizetype a = t.indexOf(QLatin1Char('-'));
  const qsizetype b = a < 0 ? -1 : t.indexOf(QLatin1Char('-'), a + 1);
  if (a < 0 || b < 0) return text;
  const int y = DigitsValue(t.left(a), 4, 4);
  // For "2024-3-7" a is 4 and b is 6, so the month is the one character between them.
  const int m = DigitsValue(t.mid(a + 1, b - a - 1), 1, 2);
  const int d = DigitsValue(t.mid(b + 1), 1, 2);
  // A day the calendar lacks, as in "2024-02-30", also returns the text as given, outer spaces
  // included.
  if (y < 0 || m < 0 || d < 0 || !QDate(y, m, d).isValid()) return text;
  return QStringLiteral("%1-%2-%3").arg(y, 4, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(d, 2, 10, QLatin1Char('0'));
}
