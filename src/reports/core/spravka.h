#pragma once
// The reports over the sick-leave store: the records of the current
// institution that meet one criterion, as rows of a table of 18 text fields,
// with an "анулиран" row for every listed sick leave that a stored correction
// replaced, and the criterion line of the report's title.
#include <QString>

#include "platform/core/recordtable.h"
#include "platform/core/xmldoc.h"

struct Spravka {
  // "0" a record passed the selection, "2" none did, "1"+description when the store cannot be read.
  QString status;
  RecordTable table;
  QString criterion;  // empty when the report gets no criterion line
};

// The report's 18 fields with their sizes, in column order.
RecordTable SpravkaTable();

// kind: "DateIssued" (from, to as "yyyy-mm-dd"), "insured" (the identifier),
// "Insured" (first, second, family name), "KelvatchNumber" (the number),
// "SickLeaveStartDate" (from, to). Reads the store once.
Spravka BuildSpravka(const XmlDoc& store, const QString& kind, const QString& value1, const QString& value2,
                     const QString& value3, const QString& institution);
// The same from the store file.
Spravka BuildSpravka(const QString& kind, const QString& value1, const QString& value2, const QString& value3,
                     const QString& institution);

// The regime numbers of a record by their names, the ";" kept.
QString RegimeNames(const QString& stored);
