#pragma once
// Export files: the records of a store that are not yet filed, copied into a
// new file for the upload to the portal, and marked exported in their store.
//
// A file appears only complete: it is written once, to a temporary file that
// is renamed into place when every record is in it, and the store's marks are
// saved right after. When anything fails there is neither a file nor a mark,
// so no record is filed twice or lost. A file that exists already is never
// replaced.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

#include "platform/core/xmldoc.h"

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

struct Plan {
  QString storePath;
  QString subFolder;  // "Export" or "Export2" under Yovra
  QString fileName;
  int exportedPos = 0;
  int dateExportPos = 0;
  Selector select;
};

ExportResult Run(const Plan& plan, const QDateTime& now);

}  // namespace ExportFile

// The current institution's sick leaves of series E not yet exported.
ExportResult ExportBLRecords(const QString& institution, const QDateTime& now);
// The current institution's ЛКК decisions not yet exported.
ExportResult ExportLKKRecords(const QString& institution, const QDateTime& now);
// One sick leave again: the record with that Number, if it is the issue
// (state 0) or the annulment (state 1) of the number.
ExportResult ExportBLRecordAgain(const QString& number, int recordNumber, int state, const QString& institution,
                                 const QDateTime& now);
