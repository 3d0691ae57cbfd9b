#pragma once
// Export files: the records of a store that are not yet filed, copied into a
// new file for the upload to the portal, and marked exported in their store.
//
// An export holds the store's lock from its read of the store to the save of
// its marks, so a record stored meanwhile by another copy is neither lost nor
// filed twice. A file appears only complete and only with its records marked:
// it is written, created new, under a temporary name, the store's marks are
// saved, and then it takes its name. When anything fails there is neither a
// file nor a mark. Killed midway, an export leaves either no file and no mark
// or a complete file whose records are marked, which the next export or start
// puts in place. A file, or a link, that stands at the name already is never
// written over or through.
//
// A record the portal confirmed while an export ran, whose submitted mark
// another copy could only keep beside the store, stays out of the file: the
// export looks at the kept marks once more just before its store takes its
// place, and passes over the store again when one of them names a record of
// its file.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include "platform/core/xmldoc.h"
#include "platform/core/xmlstream.h"

struct ExportResult {
  enum Outcome { Written, Nothing, Failed };
  Outcome outcome = Nothing;
  int count = 0;
  QString path;   // Written: the new file
  QString error;  // Failed: what went wrong
};

namespace ExportFile {

// The file-name stamp: "dd-mm-yyyy hh_mm_ss".
QString Stamp(const QDateTime& at);

// Appends to root the export copy of a store record, with count as its Number,
// "1" as Exported, the date as DateExport and no print elements.
void AppendCopy(XmlNode root, const XmlNode& record, int count, const QDate& today);

// The record's Exported becomes "1" and its DateExport the date.
void Mark(XmlNode record, int exportedPos, int dateExportPos, const QDate& today);

// Selects a record for an export; throws std::exception to end the export.
using Selector = std::function<bool(const XmlNode& record)>;
// Selects a record for an export from its bytes, as Selector would: nothing
// when the bytes cannot tell (then Selector decides on the record's tree).
using BytesSelector = std::function<std::optional<bool>(const PlainRecord& record)>;

struct Plan {
  QString storePath;
  QString subFolder;  // "Export" or "Export2" under Yovra
  QString fileName;
  int exportedPos = 0;
  int dateExportPos = 0;
  Selector select;
  BytesSelector selectBytes;  // optional
};

ExportResult Run(const Plan& plan, const QDateTime& now);

// Under the store's lock (Plan's store and positions): what exports killed
// midway left is settled, and submitted marks kept for later are set.
// Silent: a store that cannot be had is settled by its next export.
void Settle(const Plan& plan);

// The steps of an export between which it can be killed.
enum class Step {
  Locked,       // the store's lock held, nothing read yet
  PartWritten,  // the whole file written under its part name
  Pending,      // the complete file under its pending name, the marks not yet saved
  Looked,       // the kept marks looked at again, the store's new file about to take its place
  MarksSaved,   // the store saved with the marks, the file not yet in place
  Placed,       // the file in place, the lock still held
};

// Test seam: called at each step (a test's helper program ends itself there).
namespace StepSeam {
void set(std::function<void(Step)> hook);
}

}  // namespace ExportFile

// At the program's start: what exports killed midway left beside both stores,
// and the submitted marks kept for later.
void SettleExportsAtStart();

// The current institution's sick leaves of series E not yet exported.
ExportResult ExportBLRecords(const QString& institution, const QDateTime& now);
// The current institution's ЛКК decisions not yet exported.
ExportResult ExportLKKRecords(const QString& institution, const QDateTime& now);
// One sick leave again: the record with that Number, if it is the issue
// (state 0) or the annulment (state 1) of the number.
ExportResult ExportBLRecordAgain(const QString& number, int recordNumber, int state, const QString& institution,
                                 const QDateTime& now);
