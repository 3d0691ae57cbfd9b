#pragma once
// The short summary of one stored sick leave that the repeated export shows
// before it writes the record again.
#include <QString>

#include "platform/core/xmldoc.h"
#include "platform/core/xmlleaf.h"

// The summary lines of a record ("** Първичен", names and ЕГН/ЛНЧ, period and
// days, diagnosis, reason, issue date), in the order of its elements.
QString BLInfoText(const XmlNode& record);

// The keys a pass over the store compares each record with: the number
// upper-cased, the institution as given and upper-cased.
struct StateKeys {
  StateKeys(const QString& numberUpper, const QString& institution)
      : number(numberUpper), institution(institution), institutionUpper(institution.toUpper()) {}
  XmlLeaf::Key number, institution, institutionUpper;
};

// Whether a record is the one the repeated export writes for the number in
// that state: a record of the institution, 0 the issue (or the correcting
// issue) bearing the number, 1 its annulment record or a record of the
// institution that corrected it. A record whose operation code is empty or not
// a number fits no state.
bool FitsState(const XmlNode& record, const StateKeys& keys, int state);

// Finds the last record whose field (letter case ignored) holds the value
// (upper-cased on both sides) and that fits the state. "0" found, with the
// record's Number and summary; "2" none; "1"+description when the store cannot be read.
QString GetBLInfoText(const QString& field, const QString& value, int state, const QString& institution,
                      int& recordNumber, QString& summary);
