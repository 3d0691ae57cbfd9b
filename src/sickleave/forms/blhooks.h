#pragma once
// Commands of the entry form whose machinery lives in other parts of the
// program (formal control, stores, portal). Each part installs its routine
// when the program starts; an empty hook means that part is not there, and
// the command does nothing beyond its own bookkeeping.
#include <QString>
#include <functional>

class ComboBox;

namespace BLHooks {

// The formal control of the sick leave in the forms: 0 local rules, 1 with the
// portal pre-check. Sets BLCheckOK and reports to the user itself.
inline std::function<void(double mode)> CheckBL;
// The second stage of the control alone: "" or its messages, "1"+description on a failure.
inline std::function<QString()> CheckBL2;
// The portal pre-check of the entry form; returns the portal's findings.
inline std::function<QString()> CheckBL_ZKF;
// Shows the submission dialog modally; returns when it is closed (BLSaved, OnlineSent set).
inline std::function<void()> ShowSaveZKF;
// Marks the store record with that Number printed; status string.
inline std::function<QString(int number)> SetBLPrinted;
// Fills the insured-person dialog from the person store (identifier + kind digit); status string.
inline std::function<QString(const QString& egnWithKind)> LoadOsigurenDB;
// The ЛКК decision form's ICD list, which LoadMKB fills for any target but the
// entry form's. Installed with the ЛКК windows; empty, that target is left alone.
inline std::function<ComboBox*()> LKKFormMKB;

// Tests: back to nothing installed.
inline void reset() {
  CheckBL = nullptr;
  CheckBL2 = nullptr;
  CheckBL_ZKF = nullptr;
  ShowSaveZKF = nullptr;
  SetBLPrinted = nullptr;
  LoadOsigurenDB = nullptr;
  LKKFormMKB = nullptr;
}

}  // namespace BLHooks
