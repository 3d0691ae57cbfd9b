#pragma once
// Reading one stored sick leave for the print view: the search by number (as
// issued or as annulled) and what each control of the view is to show.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "platform/core/xmldoc.h"
#include "platform/core/xmlleaf.h"

// What the print view shows of one record, by control name. The view is
// emptied before this is laid into it, so a control not named here is empty.
struct BLPrintData {
  int number = 0;                   // the record's Number
  QMap<QString, QString> texts;     // text boxes, labels and the kinship combo
  QMap<QString, QStringList> rows;  // rows of one-character boxes, one text per box
  QStringList ticks;                // check boxes to tick; array elements as "chkSickMode(3)"
};

// Finds the record: the first one whose field holds the value (letter case
// ignored) and whose operation code is the kind (0 issued, 1 annulled); with
// kind 1 also the first one bearing a number that a record names as annulled
// or replaced. "0" found, "2" none, "1"+description.
QString FindBLForPrint(const QList<XmlNode>& records, const QString& field, const QString& value, int kind,
                       XmlNode& found);

// The same search fed one record at a time, in store order; with keepCopies
// the records it may answer are kept as copies (the records fed need not
// outlive visit).
class BLPrintSearch {
 public:
  BLPrintSearch(const QString& field, const QString& value, int kind, bool keepCopies);
  // false when no more records are needed (a record too short to read).
  bool visit(const XmlNode& record);
  // The answer, as FindBLForPrint gives it.
  QString finish(XmlNode& found) const;

 private:
  XmlNode keep(XmlDoc& holder, const XmlNode& record) const;

  QString field_, value_;
  XmlLeaf::Key fieldKey_, valueKey_;
  int kind_;
  bool keepCopies_;
  QString error_;
  bool annulled_ = false;
  XmlDoc firstHolder_, ofKindHolder_;
  XmlNode first_, ofKind_;  // the first record that matches, and the first that matches with the kind's code
};

BLPrintData ReadBLForPrint(const XmlNode& record);

// Both, from the store file.
QString LoadBLPrintData(const QString& field, const QString& value, int kind, BLPrintData& data);
