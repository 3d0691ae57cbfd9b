#pragma once
// The fixed lists of the forms: texts with the codes the stores and the portal carry.
#include <QString>
#include <QStringList>
#include <vector>

struct ListEntry {
  QString text;
  int code;
};

const std::vector<ListEntry>& KinshipList();   // cboMama, 12 entries
const std::vector<ListEntry>& ReasonList();    // cboReasonE, 26 entries
const std::vector<ListEntry>& RegionList();    // 28 regions, code = position + 1
const std::vector<ListEntry>& VidLKKList();    // "обща" 0, "специализирана" 1
const std::vector<ListEntry>& AlineaList();
const std::vector<ListEntry>& ReshenieList();
const std::vector<ListEntry>& VidJalbaList();

struct NoteRow {
  QString text;
  int code;
  bool help;  // the help button is shown on this row
};
const std::vector<NoteRow>& NoteRows();  // 21 rows, row 18 hidden

// The kind of a medical institution from characters 5 to 7 of its registration number.
QString VidLZ(const QString& regNo);

// Reads the ICD list: one entry per line in file order, every "^" replaced by "::".
// Returns false with error set when the file cannot be read; the lines read
// so far stay in lines. Stops after the line at position 32767.
bool ReadMKBLines(const QString& path, QStringList& lines, QString& error);
