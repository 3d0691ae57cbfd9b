#pragma once
// Reading the records of the sick-leave store: child positions, the walk over
// a record's children, and dates written as texts.
#include <QList>
#include <QString>

#include "platform/core/xmldoc.h"
#include "platform/core/xmlleaf.h"

namespace BLRecord {

// Positions of a record's children (0-based).
enum Position {
  kNumber = 0,
  kKelvatchNumber = 1,
  kCodeOperation = 2,
  kKelvIssuedBy = 7,
  kInsured = 8,
  kDeleted = 27,
  kDateSaved = 28,
  kClientMedInsRegNumber = 31,
  kExported = 34,
  kDateExport = 35,
};

// Text of the child at a position, or of a child of that child; empty when missing.
QString At(const XmlNode& record, int position);
QString At(const XmlNode& record, int position, int sub);

// The children a reader visits: in order, at most 101, stopping before the
// first child that bears the name of the record's last child.
QList<XmlNode> Visited(const XmlNode& record);

// Visited(record) walked without a list: f(child) for each, in order, until f
// returns false.
template <class F>
void ForVisited(const XmlNode& record, F f);

// The first direct child with this name (letter case ignored); null when none.
XmlNode Named(const XmlNode& parent, const QString& name);
XmlNode Named(const XmlNode& parent, const char* name);

bool SameName(const XmlNode& node, const char* name);

// A node's name taken once for a chain of SameName tests: is(name) says what
// SameName(node, name) says (ASCII letters in either case), without reading
// the node again.
class LowerName {
 public:
  explicit LowerName(const XmlNode& node);
  bool is(const char* name) const {
    qsizetype i = 0;
    for (; name[i] != '\0'; ++i)
      if (i >= size_ || i >= kLongest || lower_[i] != Lower(name[i])) return false;
    return i == size_;
  }

 private:
  static char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }
  static constexpr qsizetype kLongest = 64;  // longer than any name looked for
  char lower_[kLongest];
  qsizetype size_ = 0;
};

// The store's series letters that the exports take: Latin or Cyrillic E, either case.
bool IsESeries(const QString& number);

}  // namespace BLRecord

// A date text "y-m-d" with a four-digit year and a day and month of one or two
// digits becomes "yyyy-mm-dd"; any other text comes back unchanged. Dates so
// written compare as dates when compared as texts.
QString AsIsoDate(const QString& text);

template <class F>
void BLRecord::ForVisited(const XmlNode& record, F f) {
  XmlNode last;
  for (XmlNode c = XmlLeaf::First(record); !c.isNull(); c = XmlLeaf::Next(c)) last = c;
  // The name as the tree holds it, ended by a zero byte.
  const char* lastName = XmlLeaf::Name(last).data();
  XmlNode c = XmlLeaf::First(record);
  for (int i = 0; !c.isNull() && i <= 100; c = XmlLeaf::Next(c), ++i) {
    if (c.nameIs(lastName) || !f(c)) break;
  }
}
