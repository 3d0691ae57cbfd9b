#pragma once
// The "submitted" mark of a record that the portal confirmed but that could
// not be saved in its store at the time (the store kept by another copy, a
// disk that refused the save): kept beside the store as a small file of its
// own, one per record, and set on the record by the next export or start
// under the store's lock, as the export's pass over the store meets the record. So a
// record the portal has never goes into an export file.
//
// A mark may be kept while another copy exports: the export looks at the
// kept marks again just before its store takes its place, and the keeping
// and that last look take turns (Gate). A mark kept before the look keeps its
// record out of the file; one kept after it finds its record exported.
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/core/xmldoc.h"

namespace SubmittedMarks {

enum class Keeping {
  Kept,      // the mark is on the disk beside the store
  Exported,  // an export put the record into its file meanwhile: no mark
  Failed,    // error says why
};

// Keeps the mark for the record with this Number of the store at storePath
// (records "RowNumber" under "root", exportedPos their Exported), unless
// the store shows the record exported already.
Keeping Keep(const QString& storePath, int number, int exportedPos, QString& error);

// The turns of keeping marks and an export's last look at them, over the
// store's folder: shared among the copies that keep marks, exclusive for an
// export, held until the object goes. Waits a few seconds at most.
class Gate {
 public:
  enum Kind { Shared, Exclusive };
  Gate(const QString& storePath, Kind kind);
  ~Gate();
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;
  // false: another copy kept it all that time.
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// The Number a record's first leaf holds, as the marks count it; -1 for none.
int NumberIn(QByteArrayView firstLeaf);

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

// Test seam of the gate.
namespace SubmittedMarksSeam {
// Called (on the waiting thread) when a gate finds the other kind held and waits.
void onGateWait(std::function<void()> hook);
void reset();
}  // namespace SubmittedMarksSeam
