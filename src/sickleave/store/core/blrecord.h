#pragma once
// The sick-leave store Yovra/DB/Yovra_DB.xml: one RowNumber record of forty
// children per issued, corrected or annulled sick leave, written element by
// element in a fixed order that every reader relies on (readers address
// children by position).
#include <QHash>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <vector>

class XmlNode;

namespace BLStore {

// One element of a record, in the order it is written: its name, how deep it
// lies below RowNumber (0: a child of the record), whether it is a group, and
// the step of the writer at which its value is read (reported on a failure).
struct Element {
  const char* name;
  int depth;
  bool group;
  int step;
};
const std::vector<Element>& RecordLayout();

// Appends the elements of a record to record in layout order, groups with
// all their leaves; value gives each leaf's text.
void BuildRecord(XmlNode& record, const std::function<QString(const Element& leaf)>& value);

// Appends one record to the store at path. Every leaf that is not the
// writer's own takes valueOf(leaf), asked in record order; in annulment mode (3)
// the issuer's leaves stay empty, and the Deleted group is filled only in
// modes 2 and 3. newNumber receives the record's number as soon as it is
// known. The store is changed under its lock and saved whole; nothing is
// written on any failure. Result "0", or "1", the description, " Line number="
// and the step.
QString AppendRecord(const QString& path, double mode, const std::function<QString(const QString& leaf)>& valueOf,
                     int& newNumber);
// The same from plain values by leaf name (a leaf not given is empty).
QString AppendRecord(const QString& path, double mode, const QHash<QString, QString>& values, int& newNumber);

// The key under which sick-leave numbers are compared: the series letter in
// the Latin alphabet whichever alphabet it was typed in, and upper case.
QString NumberKey(const QString& number);
// Whether NumberKey of a text (UTF-8) can equal key, itself a NumberKey: only
// when both hold the same ASCII digits in the same order, which NumberKey
// keeps. A cheap test before NumberKey itself.
bool SameDigits(QByteArrayView utf8, const QString& key);

// The description of the overflow when the store holds record number 32767.
QString OverflowText();

}  // namespace BLStore
