#pragma once
// Commands of the ЛКК decision forms whose machinery lives in the ЛКК store,
// formal control and portal part of the program. That part installs its
// routines here when the program starts; while a hook is empty the command
// tells the user that the part is not available.
#include <QString>
#include <functional>

namespace LKKHooks {

// The formal control of the decision in frmReshLKK: 0 local rules, 1 with the
// portal pre-check. Sets LKKCheckOK; returns the status string ("0" passed,
// "1" + message otherwise). Reports its findings to the user itself.
inline std::function<QString(double mode)> CheckLKK;
// The portal pre-check of the decision form (frmReshLKK::CheckLKK_ZKF);
// returns the portal's findings.
inline std::function<QString()> CheckLKK_ZKF;
// Shows the ЛКК submission dialog modally; returns when it is closed
// (LKKSaved, OnlineSentLKK set).
inline std::function<void()> ShowSaveZKFLKK;
// Writes the decision in the forms to the ЛКК store (mode 3: the annulment
// record of frmReshenieLKKNullEnd); newNumber receives the record's Number.
// Status string.
inline std::function<QString(double mode, int& newNumber)> SaveLKKToDB;
// Looks a decision up in the ЛКК store by one field and, when dateField is
// "DateIssued", by that date (ddmmyyyy: the eight date boxes joined).
// annulled becomes non-zero (-1) when the decision was annulled. Status
// string: "0" found on that date, "2" not found, "1" + error.
inline std::function<QString(const QString& field, const QString& value, int& annulled,
                             const QString& dateField, const QString& ddmmyyyy)>
    FindLKKInDB;
// "Експорт на решения на ЛКК": exports the unexported decisions and reports
// its own outcome.
inline std::function<void()> ExportLKK;

// The upload window is the portal's own, shared with the sick-leave main menu:
// the ЛКК main menu opens it through MenuHooks::openUpload.

// Tests: back to nothing installed.
inline void reset() {
  CheckLKK = nullptr;
  CheckLKK_ZKF = nullptr;
  ShowSaveZKFLKK = nullptr;
  SaveLKKToDB = nullptr;
  FindLKKInDB = nullptr;
  ExportLKK = nullptr;
}

}  // namespace LKKHooks
