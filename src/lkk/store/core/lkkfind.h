#pragma once
// Look-up and submitted mark on the ЛКК decision store.
#include <QString>

// Finds the stored records whose child fieldName holds value (both compared
// without regard to letter case; a group's text is its leaves joined) and
// tells whether one of them was issued on the date ddmmyyyy (eight
// characters: day, month, year; numbers compared by value, so 7 finds 07).
// The date counts only when dateField is "DateIssued". annulled becomes -1
// when a selected record annuls value (its DeletedLKKCertificateNumber) and,
// with the date, was issued on that date: decision 15 of one year and
// decision 15 of another are two decisions. "0" found on that date, "2" not found (also for a store
// that does not exist yet), "1" + reason when the store cannot be read.
QString FindLKKInDB(const QString& fieldName, const QString& value, int& annulled, const QString& dateField,
                    const QString& ddmmyyyy);

// With code 2 marks the record whose Number has the value number as submitted
// (Exported "2") and saves the store: "0" + the record's XML text. Otherwise,
// or when no record has that Number or the store cannot be read or written,
// "1" + reason and the file is left as it was.
QString SetLKKExported(double code, int number);
