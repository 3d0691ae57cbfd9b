#pragma once
// The "submitted" mark of a record that the portal confirmed but that could
// not be saved in its store at the time (the store kept by another copy, a
// disk that refused the save): kept beside the store as a small file of its
// own, one per record, and set on the record by the next export or start
// under the store's lock, as the export's pass over the store meets the record. So a
// record the portal has never goes into an export file.
#include <QSet>
#include <QString>
#include <QStringList>

#include "platform/core/xmldoc.h"

namespace SubmittedMarks {

// Keeps the mark for the record with this Number of the store at storePath.
// false with error (in Bulgarian) when even that cannot be written.
bool Keep(const QString& storePath, int number, QString& error);

// The marks kept beside a store.
struct Kept {
  QStringList files;  // to discard once the store holding the marks is saved
  QSet<int> numbers;  // the records' Numbers
};

// With the store's lock held: the marks kept for the store at storePath.
Kept Find(const QString& storePath);

// In a pass over the store in its order, with left a copy of the kept
// numbers taken for that pass: the record of a kept mark (the first with that
// Number) gets "2" at exportedPos unless it was exported already. Whether
// the record changed.
bool Apply(XmlNode record, QSet<int>& left, int exportedPos);

// Removes the files of marks taken in, after the store holding them was saved.
void Discard(const QStringList& files);

}  // namespace SubmittedMarks
