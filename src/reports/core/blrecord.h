#pragma once
// Reading the records of the sick-leave store: child positions, the walk over
// a record's children, and dates written as texts.
#include <QList>
#include <QString>

#include "platform/core/xmldoc.h"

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

// The first direct child with this name (letter case ignored); null when none.
XmlNode Named(const XmlNode& parent, const QString& name);

bool SameName(const XmlNode& node, const char* name);

// The store's series letters that the exports take: Latin or Cyrillic E, either case.
bool IsESeries(const QString& number);

}  // namespace BLRecord

// A date text "y-m-d" with a four-digit year and a day and month of one or two
// digits becomes "yyyy-mm-dd"; any other text comes back unchanged. Dates so
// written compare as dates when compared as texts.
QString AsIsoDate(const QString& text);
