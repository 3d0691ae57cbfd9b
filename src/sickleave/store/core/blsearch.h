#pragma once
// Reading the sick-leave store: the search that finds the records to lay into
// the entry form, and the look-ups of the correction, the annulment and the
// reports. None of them changes the store.
#include <QList>
#include <QPair>
#include <QString>

namespace BLStore {

// A found record as the entry form takes it: its number, whether it annuls
// its own number, and its leaves in record order, each by the upper-cased path
// of names below RowNumber ("INSURED/INSUREDNAMES/FIRSTNAME").
struct FoundRecord {
  int number = 0;
  bool annulment = false;
  QList<QPair<QString, QString>> leaves;
};

// The records matching a search, in store order. With an identifier (ten
// characters and the kind digit) and an institution number, a record matches
// by its number, identifier, kind and institution; otherwise by a child named
// like field (any case) whose text equals value (any case). Sick-leave numbers
// compare by NumberKey. Result "0" found, "2" none (also with no store), "1"
// and the reason when the store cannot be read or a record cannot be taken:
// found is then empty, so nothing half-read reaches a form.
QString FindRecords(const QString& path, const QString& field, const QString& value, const QString& egnWithKind,
                    const QString& institution, QList<FoundRecord>& found);

}  // namespace BLStore

// Has a stored record replaced or annulled the sick leave with this number
// (for that insured person when egnWithKind is not empty)? found: -1 yes, 0 no.
// Returns "0". A store that cannot be read or a record too short to read throws
// std::runtime_error: a wrong "no" would let the number be replaced twice.
QString CheckBLNull(const QString& number, int& found, const QString& egnWithKind);
