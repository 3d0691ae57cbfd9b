// The entry form's life cycle: load, the presets from the registration, the
// menu commands and the hand-off to its two dialogs.
#include <QDate>
#include <exception>
#include <stdexcept>

#include "common/core/dates.h"
#include "common/core/lists.h"
#include "common/core/shared.h"
#include "common/ui/loaders.h"
#include "platform/core/msgbox.h"
#include "platform/ui/app.h"
#include "registration/frmBigForm.h"
#include "registration/frmMainMenu.h"
#include "registration/numbersstore.h"
#include "sickleave/forms/blhooks.h"
#include "sickleave/forms/blroutines.h"
#include "sickleave/forms/entryboxes.h"
#include "sickleave/forms/frmBList2014Osiguren.h"
#include "sickleave/forms/frmNotes.h"
#include "sickleave/forms/frmTarvelist2014.h"

namespace {

// The correction form's menu item, when that form is loaded (correction mode).
MenuItem* correctionMenu(const char* name) {
  // Forms::find gives null when the form is not loaded, so asking for a menu item does not bring
  // the form up.
  Form* f = Forms::find(QStringLiteral("frmBLNull"));
  return f ? f->menu(QString::fromLatin1(name)) : nullptr;
}

void setCorrectionMenu(const char* name, bool enabled) {
  if (BLMode != 2) return;
  if (MenuItem* m = correctionMenu(name)) m->setEnabled(enabled);
}

QString describe(const std::exception& e) { return QString::fromUtf8(e.what()); }

}  // namespace

// ---------------------------------------------------------------------------
// Load and presets.

void frmTarvelist2014::Form_Load() {
  // A failure in any step is reported to the user and skips the remaining steps; what was filled
  // before it stays.
  try {
    MenuAction = 100;
    mnuGo->setEnabled(false);
    mnuPrint->setEnabled(false);
    max_note = 99;
    SetToday();
    LoadReasons();
    LoadOblasti(cboBolOblast);
    LoadRodstvo();
    LoadMKB(0);
    BLSaved = 0;
    // In correction mode LoadFirst is not called, so the institution and doctor boxes get no
    // presets here; only a number already known is laid out.
    if (BLMode != 2) {
      LoadFirst();
    } else if (!YovraNum.isEmpty()) {
      SpreadOverRow(txtKelv, YovraNum);
    }
    if (BLMode == 1 || BLMode == 2) {
      lblIzdavane->setVisible(true);
      lblAnulirane->setCaption(QString());
    }
    setTop(0);
    setLeft(0);
  } catch (const std::exception& e) {
    MsgBox(QStringLiteral("Грешка: ") + describe(e));
  }
}

// The number is parked in the pending fields before instance() is called, because that call may
// load the form and run its load. If pendingSet_ is still true afterwards, no load took the
// number, so it is taken and spread over the boxes here.
void frmTarvelist2014::Open(const QString& nextNum, int diapNum) {
  pendingNum_ = nextNum;
  pendingDiap_ = diapNum;
  pendingSet_ = true;
  frmTarvelist2014& f = instance();  // a form loaded here takes the number in its load
  if (pendingSet_) {
    // The form was loaded already: it takes the number now.
    f.takePendingNumber();
    if (!nextNum.isEmpty()) SpreadOverRow(f.txtKelv, nextNum);
  }
  f.Show();
  // The form opens at the frame's top left corner (the correction screen places it itself).
  f.setTop(0);
  f.setLeft(0);
}

void frmTarvelist2014::takePendingNumber() {
  if (!pendingSet_) return;
  // Clearing the flag makes the number count once: a second call leaves YovraNum and DiapNum
  // alone, and Open can tell that the load has taken it.
  pendingSet_ = false;
  YovraNum = pendingNum_;
  DiapNum = pendingDiap_;
}

// Fills the form from the registration data. The stage number is added to the error message to
// show which block failed: a failure among the doctor boxes ends in 4, one in the address block in
// 5.
void frmTarvelist2014::LoadFirst() {
  int stage = 0;
  try {
    stage = 1;
    // The mode is tested here too because mnuNewKelv_Click calls this method in every mode, unlike
    // Form_Load.
    if (BLMode != 2 && !YovraNum.isEmpty()) SpreadOverRow(txtKelv, YovraNum);
    stage = 2;
    for (int i = 0; i < 10; ++i) txtBolnicaNom[i]->setText(CharAt(ClientMedInsRegNumber, i));
    stage = 3;
    txtBolnicaIme->setText(HospNames.trimmed());
    stage = 4;
    if (FlagLekarLKK == 1) {
      chkLekar->setValue(1);
      for (int i = 0; i < 10; ++i) txtLekar1[i]->setText(CharAt(ClientUIN, i));
      txtLekarFam1->setText(ClientNames_Family);
    }
    if (FlagLekarLKK == 2) {
      chkLKK->setValue(1);
      for (int i = 0; i < 10; ++i) {
        txtLekar1[i]->setText(CharAt(ClientUIN, i));
        txtLekar2[i]->setText(CharAt(ClientUIN1, i));
        txtLekar3[i]->setText(CharAt(ClientUIN2, i));
      }
      txtLekarFam1->setText(ClientNames_Family);
      txtLekarFam2->setText(ClientNames1_Family);
      txtLekarFam3->setText(ClientNames2_Family);
      // An empty kind counts as a general commission.
      const QString kind = LKKTypeCode.trimmed();
      bool ok = true;
      // A kind that is not a number clears ok, so neither option is chosen; without ok its result
      // 0 would pass for a general commission. A number other than 0 or 1 also chooses nothing.
      const int code = kind.isEmpty() ? 0 : kind.toInt(&ok);
      if (ok && code == 0) optLkkVid[0]->setValue(true);
      if (ok && code == 1) optLkkVid[1]->setValue(true);
    } else {
      // This branch belongs to the test for 2 alone, so it also runs when the flag is 1, after the
      // doctor boxes above were filled.
      txtLekarIme1->setText(ClientNames_Name);
      txtLekarIme3->setText(ClientNames_Family);
    }
    stage = 5;
    cboBolOblast->setText(HospOblast);
    txtBolAddress->setText(HospAddress);
    txtBolNasMiasto->setText(HospCity);
    txtBolnicaVid->setText(VidLZ(ClientMedInsRegNumber));
    txtKlinika->setText(LKKDivision);
    txtLKKVid->setText(LKKType);
    stage = 6;
  } catch (const std::exception& e) {
    MsgBox(QStringLiteral("Грешка First: ") + describe(e) + QString::number(stage));
  }
}

// ---------------------------------------------------------------------------
// Menu commands.

void frmTarvelist2014::Disable() {
  mnuGo->setEnabled(false);
  mnuPrint->setEnabled(false);
  setCorrectionMenu("mnuGo", false);
  setCorrectionMenu("mnuPrint", false);
}

namespace {
// Only series E reaches the portal; the user is told before the control runs.
void warnSeries(const frmTarvelist2014& f) {
  // Lower-case e counts as series E. This is only a warning, and the control runs afterwards
  // whatever the series.
  if (f.txtKelv[0]->Text().toUpper() != QLatin1String("E"))
    MsgBox(QStringLiteral("Болничният лист не е със серия Е и ") + QStringLiteral("\r\n") +
           QStringLiteral("и няма да може да бъде подаден е електронен вид в ЗКФ!"));
}
}  // namespace

void frmTarvelist2014::mnuCheck_Click() {
  warnSeries(*this);
  if (!BLHooks::CheckBL) return;
  BLHooks::CheckBL(0);
  // The control returns nothing; its verdict arrives in the shared BLCheckOK.
  if (BLCheckOK) mnuGo->setEnabled(true);
}

void frmTarvelist2014::mnuCheckZKF_Click() {
  warnSeries(*this);
  SetHourglass(true);
  if (BLHooks::CheckBL) BLHooks::CheckBL(1);
  SetHourglass(false);
  // The hook is tested again so that a BLCheckOK left from elsewhere cannot enable issuing when no
  // control has run.
  if (BLHooks::CheckBL && BLCheckOK) mnuGo->setEnabled(true);
}

QString frmTarvelist2014::CheckBL_ZKF() { return BLHooks::CheckBL_ZKF ? BLHooks::CheckBL_ZKF() : QString(); }

void frmTarvelist2014::Pause(double nSecond) { Wait(nSecond); }

// Locks the commands and the boxes before the submission dialog opens, then acts on what it left
// in BLSaved and OnlineSent. Saved: the form stays locked and printing appears. Neither saved nor
// sent: the form is unlocked for editing. Sent but not saved: it stays locked, so that the
// submitted data cannot be changed.
void frmTarvelist2014::mnuGo_Click() {
  mnuCheck->setEnabled(false);
  mnuCheckZKF->setEnabled(false);
  mnuGo->setEnabled(false);
  // Enabling alone does not show the item: BuildBLMenu hides it, and it becomes visible below once
  // the record is saved.
  mnuPrint->setEnabled(true);
  if (BLMode == 2) {
    setCorrectionMenu("mnuCheck", false);
    setCorrectionMenu("mnuCheckZKF", false);
    setCorrectionMenu("mnuGo", false);
    setCorrectionMenu("mnuPrint", true);
  }
  DisableFormBL();
  if (BLHooks::ShowSaveZKF) {
    BLHooks::ShowSaveZKF();
  } else {
    BLSaved = 0;  // nothing could be stored: as if the dialog was cancelled
  }
  if (!isLoaded()) return;  // the program ended while the dialog was open
  if (BLSaved == 1) {
    mnuPrint->setVisible(true);
    return;
  }
  // mnuGo is not enabled again here, so the control must pass once more before another attempt.
  if (!OnlineSent) {
    mnuCheck->setEnabled(true);
    mnuCheckZKF->setEnabled(true);
    mnuPrint->setEnabled(false);
    EnableFormBL();
    setCorrectionMenu("mnuCheck", true);
    setCorrectionMenu("mnuCheckZKF", true);
  }
}

void frmTarvelist2014::mnuPrint_Click() {
  if (!PrintFormBL()) return;  // a print that failed marks nothing
  if (BLHooks::SetBLPrinted) BLHooks::SetBLPrinted(row_num_print);
}

// Obtains the next number first and clears the form only afterwards, so a failure, an empty range
// or a refusal leaves the typed sick leave on screen.
void frmTarvelist2014::mnuNewKelv_Click() {
  int diap = DiapNum;
  QString next;
  try {
    // GetNextNum works on a copy of DiapNum; if it throws, YovraNum and DiapNum keep their values.
    next = GetNextNum(diap);
  } catch (const std::exception& e) {
    MsgBox(QStringLiteral("Грешка: ") + describe(e));
    return;
  }
  YovraNum = next;
  DiapNum = diap;
  if (next.isEmpty()) {
    MsgBox(QStringLiteral("Не е въведен диапазон със свободни номера на БЛ!"));
    return;
  }
  int freeCount = 0;
  CountFreeNums(freeCount);
  // With 9 free numbers the user is asked, with 10 not.
  if (freeCount < 10) {
    if (MsgBox(QStringLiteral("Остават ") + QString::number(freeCount) +
                   QStringLiteral("  уникални номера. Ще продължите ли?"),
               vbYesNo | vbCritical) != vbYes)
      return;
  }
  // The series letter is put in front here: 20240001234 becomes E20240001234, one character for
  // each of the twelve boxes.
  YovraNum = QStringLiteral("E") + next;
  DiapNum = diap;

  EnableFormBL();
  // Clearing must come before LoadFirst and SetToday below, or it would wipe the presets and the
  // date they write. It keeps the ICD list, so LoadMKB is not called again.
  ClearFormBL();
  frmBList2014Osiguren::unload();  // loaded afresh, with a new age, at its next opening
  // No note of the previous sick leave is carried over to the next one.
  frmNotes::ResetNotes();
  max_note = 99;
  periodRefused_ = false;

  // The new sick leave has not passed the control yet, so issuing and printing wait.
  mnuGo->setEnabled(false);
  mnuPrint->setEnabled(false);
  mnuCheck->setEnabled(true);
  mnuCheckZKF->setEnabled(true);
  if (BLMode == 2) {
    setCorrectionMenu("mnuGo", false);
    setCorrectionMenu("mnuPrint", false);
    setCorrectionMenu("mnuCheck", true);
    setCorrectionMenu("mnuCheckZKF", true);
  }
  LoadReasons();
  LoadOblasti(cboBolOblast);
  LoadRodstvo();
  LoadFirst();
  SetToday();
  BLSaved = 0;
}

void frmTarvelist2014::mnuMenu_Click() {
  // The correction form is looked up and frmBigForm is tested with isLoaded, so that neither is
  // loaded just to be closed.
  if (Form* corr = Forms::find(QStringLiteral("frmBLNull"))) {
    corr->Hide();
    corr->Unload();
  }
  Hide();
  Unload();
  if (frmBigForm::isLoaded()) {
    frmBigForm::instance().Hide();
    frmBigForm::unload();
  }
  // The main menu comes back afresh (MenuAction stays 100).
  // The main menu comes back afresh; MenuAction stays 100.
  frmMainMenu::unload();
  // After the unload, instance() builds a new main menu instead of showing the old one with its
  // former state.
  frmMainMenu::instance().Show();
}

void frmTarvelist2014::mnuExit_Click() { EndProgram(); }

// ---------------------------------------------------------------------------
// The two dialogs.

void frmTarvelist2014::Command1_Click() {
  // Checks the identifier and the start date, hands the identifier and issue date to the
  // insured-person dialog, lets the store fill it and then shows it. Any failure ends the command
  // before the dialog opens.
  QString egn;
  for (int i = 0; i < 10; ++i) egn += txtEGN[i]->Text().trimmed();
  if (chkEGN->Value() == 1) {
    if (CheckEGN(egn) != 0) {
      MsgBox(QStringLiteral("Некоректен идентификатор на пациента."));
      return;
    }
    egn += QLatin1Char('0');
  } else if (chkLNCH->Value() == 1) {
    egn += QLatin1Char('2');
  }
  // Ten characters and the kind digit make eleven. An empty box, or no kind ticked, leaves the
  // text shorter and is refused here.
  if (egn.size() != 11) {
    MsgBox(QStringLiteral("Въведете коректен идентификатор на пациента!"));
    return;
  }
  const auto box = [](const ControlArray<TextBox>& row, int i) { return row[i]->Text(); };
  const QString day = box(txtStartSick, 0) + box(txtStartSick, 1);
  const QString month = box(txtStartSick, 2) + box(txtStartSick, 3);
  // Only two year boxes exist, so the century is fixed: 24 is read as 2024.
  const QString year = QStringLiteral("20") + box(txtStartSick, 4) + box(txtStartSick, 5);
  if (CheckDate(day, month, year) != QLatin1String("0")) {
    MsgBox(QStringLiteral("Грешна по формат дата на начало на период."));
    return;
  }
  // The boxes hold day, month and year in that order; 050324 becomes 2024-03-05.
  const QString issued = QStringLiteral("20") + box(txtDataIzdaden, 4) + box(txtDataIzdaden, 5) +
                         QLatin1Char('-') + box(txtDataIzdaden, 2) + box(txtDataIzdaden, 3) + QLatin1Char('-') +
                         box(txtDataIzdaden, 0) + box(txtDataIzdaden, 1);
  frmBList2014Osiguren::HandOver(egn, issued);
  if (BLHooks::LoadOsigurenDB) {
    const QString res = BLHooks::LoadOsigurenDB(egn);
    // In a status string "0" is success; otherwise the first character is a code, and mid(1)
    // leaves the description for the user.
    if (res != QLatin1String("0")) {
      MsgBox(res.mid(1));
      return;
    }
  }
  frmBList2014Osiguren::instance().Show(vbModal);
}

// Opening the notes withdraws the permission to issue, since they can change after the last
// control; mnuGo comes back when a control passes.
void frmTarvelist2014::Command4_Click() {
  frmNotes& notes = frmNotes::instance();
  notes.Show();
  max_note = notes.numNotes;
  mnuGo->setEnabled(false);
}
