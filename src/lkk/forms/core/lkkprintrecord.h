#pragma once
// Reading one stored ЛКК decision for the print view: the store record whose
// number and issue date match, turned into what each control of the view shows.
#include <QList>
#include <QString>

// One control of the print view and what it shows. count 0: a text box or a
// label takes the whole text; otherwise boxes first .. first+count-1 of a row
// take one character each (empty beyond the text's end).
struct LKKPrintFill {
  QString control;
  int first = 0;
  int count = 0;
  QString text;
};

struct LKKPrintRead {
  // "0" found, "2" no decision with that number and date, "1" + description
  // when the store cannot be read.
  QString status;
  bool annulled = false;  // an annulment record names the decision found
  int number = 0;         // Number of the record shown
  QList<LKKPrintFill> fills;
};

// Reads the store at path. keyField names the record's child that identifies
// the decision (compared without regard to case, as is its value); when
// dateField is "DateIssued", date is day, month and four-digit year without
// separators, and only a record that bears that date is read. An annulment
// record (Kod_LKK "1") is never shown as a decision: it marks the decision it
// names as annulled. Of several decisions with the same number and date the
// one stored last is read.
LKKPrintRead ReadLKKForPrint(const QString& path, const QString& keyField, const QString& keyValue,
                             const QString& dateField, const QString& date);
