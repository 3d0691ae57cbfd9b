#pragma once
// The "submitted" mark of a record that the portal confirmed but that could
// not be saved in its store at the time (the store kept by another copy, a
// disk that refused the save): kept beside the store as a small file of its
// own, one per record, and set on the record by the next export or start
// under the store's lock, before anything reads the store for an export. So a
// record the portal has never goes into an export file.
#include <QString>
#include <QStringList>

class XmlDoc;

namespace SubmittedMarks {

// Keeps the mark for the record with this Number of the store at storePath.
// false with error (in Bulgarian) when even that cannot be written.
bool Keep(const QString& storePath, int number, QString& error);

struct Applied {
  QStringList files;     // the kept marks taken in: to discard once the store is saved
  bool changed = false;  // whether a record got its mark (the store must be saved)
};

// With the store's lock held and the store loaded: the record of each kept
// mark (the first with that Number) gets "2" at exportedPos unless it was
// exported already. A mark whose record is not in the store is taken in too.
Applied Apply(XmlDoc& store, const QString& storePath, int exportedPos);

// Removes the files of marks taken in, after the store holding them was saved.
void Discard(const QStringList& files);

}  // namespace SubmittedMarks
