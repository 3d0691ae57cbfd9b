/*
 * Runs the upper window of the correction screen, which works hand in hand with the entry form
 * frmTarvelist2014 below it. The typed number, institution and identifier are checked against the
 * store through the BLHooks functions, and the outcome enables or disables the entry form. Issuing
 * is a chain: the control must set BLCheckOK before mnuGo is enabled, and saving reports back
 * through BLSaved and OnlineSent. A change to the identifying fields breaks the chain and the
 * control has to be run again. Menu states are kept in step on both windows, since either one can
 * issue the sick leave.
 */
#include "sickleave/forms/frmBLNull.h"

#include <exception>

#include "common/core/shared.h"
#include "common/ui/loaders.h"
#include "platform/core/msgbox.h"
#include "platform/ui/app.h"
#include "registration/frmBigForm.h"
#include "registration/frmMainMenu.h"
#include "registration/numbersstore.h"
#include "sickleave/core/blnullrules.h"
#include "sickleave/forms/blhooks.h"
#include "sickleave/forms/blnullrows.h"
#include "sickleave/forms/blroutines.h"
#include "sickleave/forms/blstorehooks.h"
#include "sickleave/forms/frmBList2014Osiguren.h"
#include "sickleave/forms/frmNotes.h"
#include "sickleave/forms/frmTarvelist2014.h"

using namespace BLNullRows;

namespace {

// The frame is listed first because the other rows name it as their container. The box counts 12,
// 10 and 10 matter elsewhere: the focus handlers recognise the last box by index 11 and index 9.
std::vector<ControlSpec> Layout() {
  std::vector<ControlSpec> s;
  s.push_back({Kind::Frame, "Frame1", -1, "Болничен лист за анулиране", 120, 60, 11400, 1860});
  s.push_back({Kind::Label, "Label1", -1, "№ на болничен лист:", 180, 300, 2040, 300, "Frame1"});
  AddBoxRow(s, "txtKelv", 12, 2280, 240, 300);
  s.push_back({Kind::Label, "Label2", -1, "Рег. № на ЛЗ :", 180, 780, 2040, 300, "Frame1"});
  AddBoxRow(s, "txtBolnicaNom", 10, 2280, 720, 300);
  AddBoxRow(s, "txtEGN", 10, 2280, 1200, 300);
  s.push_back({Kind::Label, "Label3", -1, "Причи- на за анули- ране:", 6120, 240, 1020, 900, "Frame1"});
  s.push_back({Kind::TextBox, "txtReasonDel", -1, "", 7200, 240, 4080, 900, "Frame1", -1, kMultiLine | kScrollBar});
  s.push_back({Kind::CheckBox, "chkEGN", -1, "ЕГН", 5400, 1200, 800, 375, "Frame1"});
  s.push_back({Kind::CheckBox, "chkLNCH", -1, "ЛНЧ", 6240, 1200, 800, 375, "Frame1"});
  s.push_back({Kind::CommandButton, "Command1", -1, "V", 5400, 720, 420, 375, "Frame1"});
  s.push_back({Kind::CommandButton, "Command2", -1, "Търсене на БЛ", 9300, 1200, 1980, 420, "Frame1"});
  return s;
}

// The Cyrillic literals are narrow UTF-8 strings; decoding them explicitly keeps the messages
// readable whatever the system's code page is.
QString Utf(const char* s) { return QString::fromUtf8(s); }

// The entry form window, refused for a sick leave that may not be corrected.
void DisableEntryForm() { frmTarvelist2014::instance().setEnabled(false); }

// Handlers end their exceptions here in a message box, because an exception must not travel out
// through the Qt event loop.
void ShowFailure(const std::exception& e) { MsgBox(Utf("Грешка: ") + QString::fromUtf8(e.what()), vbOKOnly); }

}  // namespace

frmBLNull::frmBLNull() : FormBase(QStringLiteral("frmBLNull")) {
  setCaption(Utf("Болничен лист за анулиране"));
  setMdiChild(true);
  const std::vector<ControlSpec> specs = Layout();
  build(specs.data(), specs.size());
  setWidth(11800);
  setHeight(2900);
  // Binding has to follow build, which creates the controls, and precede the lines below that use
  // Command1, the box rows and txtReasonDel.
  BindSharedControls(*this);
  // The caption carries its own hyphens and spaces, so with wrapping on it breaks inside words to
  // fit the narrow column of 1020 twips.
  control<Label>(QStringLiteral("Label3"))->setWordWrap(true);
  Command1->setToolTip(Utf("За пренасяне на Рег.№ от Регистрацията."));

  BuildBLMenu(*this, Utf("Предварителен контрол"));

  txtKelv.GotFocus = [this](int i) { txtKelv_GotFocus(i); };
  txtKelv.LostFocus = [this](int i) { txtKelv_LostFocus(i); };
  txtEGN.LostFocus = [this](int i) { txtEGN_LostFocus(i); };
  // What identifies the replaced sick leave is part of the correction record:
  // a change of it takes back a check that passed, as on the entry form.
  txtKelv.Change = [this](int) { WithdrawIssue(); };
  txtBolnicaNom.Change = [this](int) { WithdrawIssue(); };
  txtEGN.Change = [this](int) { WithdrawIssue(); };
  txtReasonDel->Change = [this] { WithdrawIssue(); };
}

// Issuing and printing start disabled; mnuCheck_Click and mnuGo_Click open them in that order.
// LoadOblasti is given the combo of the entry form, as this window has none.
void frmBLNull::Form_Load() {
  mnuGo->setEnabled(false);
  mnuPrint->setEnabled(false);
  // The entry form below this one holds the new sick leave.
  SetToday();
  LoadReasons();
  LoadRodstvo();
  LoadOblasti(frmTarvelist2014::instance().cboBolOblast);
  BLSaved = 0;
}

// Runs on each change in the identifying fields, and repeating it is harmless because this
// window's two items are just switched off again. The isLoaded test matters: calling instance() on
// an absent entry form would load it merely because someone typed here.
void frmBLNull::WithdrawIssue() {
  if (frmTarvelist2014::isLoaded()) {
    frmTarvelist2014::instance().Disable();
  }
  // Also when the entry form is away (or not in correction mode for it).
  mnuGo->setEnabled(false);
  mnuPrint->setEnabled(false);
}

void frmBLNull::txtKelv_GotFocus(int) { SelectOnEntry(); }
void frmBLNull::txtBolnicaNom_GotFocus(int) { SelectOnEntry(); }
void frmBLNull::txtEGN_GotFocus(int) { SelectOnEntry(); }
void frmBLNull::txtKelv_KeyPress(int, int& keyAscii) { keyAscii = NumberKeyPress(keyAscii); }
void frmBLNull::txtKelv_KeyUp(int index, int& keyCode, int) { NumberKeyUp(txtKelv, index, keyCode); }
void frmBLNull::txtBolnicaNom_KeyPress(int index, int& keyAscii) { DigitKeyPress(txtBolnicaNom, index, keyAscii); }
void frmBLNull::txtBolnicaNom_KeyUp(int index, int& keyCode, int) { DigitKeyUp(txtBolnicaNom, index, keyCode); }
void frmBLNull::txtEGN_KeyPress(int index, int& keyAscii) { DigitKeyPress(txtEGN, index, keyAscii, txtReasonDel); }
void frmBLNull::txtEGN_KeyUp(int index, int& keyCode, int) { DigitKeyUp(txtEGN, index, keyCode); }
// The clicked box is passed first and its partner second, so the two handlers hand over the same
// pair in opposite order.
void frmBLNull::chkEGN_Click() { PairClick(chkEGN, chkLNCH); }
void frmBLNull::chkLNCH_Click() { PairClick(chkLNCH, chkEGN); }

// Index 11 is the last of the twelve boxes. Leaving an earlier one is ignored, as the number is
// normally still incomplete then.
void frmBLNull::txtKelv_LostFocus(int index) {
  if (index != 11) return;
  try {
    CheckNumber();
  } catch (const std::exception& e) {
    ShowFailure(e);
  }
}

// Index 9 is the last of the ten boxes. No try block is needed here, since the search catches its
// own exceptions.
void frmBLNull::txtEGN_LostFocus(int index) {
  if (index == 9) SearchCaseForCorr();
}

// Tests the form of the number first and asks the store only if that passes. Without the store
// hook it returns silently, leaving the entry form as it was.
void frmBLNull::CheckNumber() {
  const QString problem = CorrectionNumberProblem(Texts(txtKelv));
  if (!problem.isEmpty()) {
    MsgBox(problem, vbOKOnly);
    return;
  }
  const QString number = LatinSickLeaveNumber(txtKelv.joined());
  if (!BLHooks::CheckBLNull) return;
  int found = 0;
  // The identifier is left empty because it is typed after the number; SearchCaseForCorr asks
  // again with it filled in.
  BLHooks::CheckBLNull(number, found, QString());
  if (found != 0) {
    MsgBox(Utf("БЛ с номер ") + number + Utf(" е вече анулиран."), vbOKOnly);
    DisableEntryForm();
    // Set only for this refusal. The refusals in SearchCaseForCorr leave the flag alone, so a
    // later successful search can lift them.
    numberRefused_ = true;
  }
}

void frmBLNull::SearchCaseForCorr() {
  // A message box of the search takes the focus from the last identifier box:
  // that must not start the search again.
  if (searching_) return;
  searching_ = true;
  // Clears the flag on every way out, including the early returns and an exception; otherwise one
  // refused search would block all later ones.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{searching_};
  try {
    // Ten characters plus one for the type make 11: "0" is appended for chkEGN, "2" for chkLNCH.
    // With neither ticked the length stays 10, and with nine digits and a tick it is also 10, so
    // both are refused. If both were ticked, chkEGN would win.
    QString egn = txtEGN.joined();
    if (chkEGN->Value() == 1)
      egn += QLatin1Char('0');
    else if (chkLNCH->Value() == 1)
      egn += QLatin1Char('2');
    if (egn.size() != 11) {
      MsgBox(Utf("Непълен идентификатор!"), vbOKOnly);
      return;
    }
    const QString institution = txtBolnicaNom.joined();
    if (institution.isEmpty()) {
      MsgBox(Utf("Въведете рег. номер на ЛЗ!"), vbOKOnly);
      return;
    }
    const QString number = LatinSickLeaveNumber(txtKelv.joined());
    if (!BLHooks::LoadBLFromDB) return;
    int annulled = 0;
    const QString result = BLHooks::LoadBLFromDB(QStringLiteral("KelvatchNumber"), number, annulled, egn, institution);
    // "0" means loaded and "2" not found. Any other result is one code character followed by the
    // message, hence mid(1). The "2" case must come first, as cutting its only character would
    // show an empty message.
    if (result == QLatin1String("2")) {
      MsgBox(Utf("Липсва издаден БЛ с номер ") + number + Utf("."), vbOKOnly);
      DisableEntryForm();
      return;
    }
    // Other failures leave the entry form's enabled state untouched, unlike a missing or annulled
    // sick leave, which locks it.
    if (result != QLatin1String("0")) {
      MsgBox(result.mid(1), vbOKOnly);
      return;
    }
    if (annulled != 0) {
      MsgBox(Utf("БЛ с номер ") + number + Utf(" е вече анулиран."), vbOKOnly);
      DisableEntryForm();
      return;
    }
    if (BLHooks::CheckBLNull) {
      int found = 0;
      BLHooks::CheckBLNull(number, found, egn);
      if (found != 0) {
        MsgBox(Utf("БЛ с номер ") + number + Utf(" е вече анулиран."), vbOKOnly);
        DisableEntryForm();
        return;
      }
    }
    // Room for the insured person's summary that the found sick leave brings.
    frmTarvelist2014& entry = frmTarvelist2014::instance();
    // The order counts: the frame grows first, and the next two steps read its new height. With
    // the design sizes frameMed moves to 4760 + 2280 + 100 = 7140 and the window height becomes
    // 7140 + 8700 + 100 = 15940. The frame moves by 1380 but the window grows by only 685 from
    // 15255.
    entry.frameEGN->setHeight(2280);
    entry.frameMed->setTop(entry.frameEGN->top() + entry.frameEGN->Control::height() + 100);
    entry.setHeight(entry.frameBolnica->top() + entry.frameBolnica->Control::height() + 100 + entry.frameEGN->Control::height() + 100 +
                    entry.frameMed->Control::height() + 100);
    // A search refused before (a mistyped identifier, say) no longer stands in
    // the way; a number already replaced or annulled keeps the form locked for
    // as long as this correction screen is open.
    if (!numberRefused_) entry.setEnabled(true);
  } catch (const std::exception& e) {
    ShowFailure(e);
  }
}

void frmBLNull::Command1_Click() {
  // mid past the end gives an empty string, so a shorter registration number empties the remaining
  // boxes instead of leaving old digits in them.
  for (int i = 0; i < 10; ++i) txtBolnicaNom[i]->setText(ClientMedInsRegNumber.mid(i, 1));
  txtEGN[0]->Control::setFocus();
}

void frmBLNull::Command2_Click() { SearchCaseForCorr(); }

// Runs both stages of the control and reads the shared BLCheckOK afterwards. It only switches
// mnuGo on; switching it off is the work of WithdrawIssue and the issuing itself.
void frmBLNull::mnuCheck_Click() {
  if (BLHooks::CheckBL) BLHooks::CheckBL(0);
  // The second stage once more; its messages were part of the control above.
  if (BLHooks::CheckBL2) BLHooks::CheckBL2();
  if (BLCheckOK) {
    mnuGo->setEnabled(true);
    frmTarvelist2014::instance().mnuGo->setEnabled(true);
  }
}

void frmBLNull::mnuCheckZKF_Click() { mnuCheck_Click(); }

// The menus of both windows are locked before the save step starts, so it cannot be started twice.
// If the sick leave was neither saved nor sent, the checks and the form are opened again but mnuGo
// stays off, so the control must pass anew. If it was only sent, the lock stays and print remains
// enabled.
void frmBLNull::mnuGo_Click() {
  frmTarvelist2014& entry = frmTarvelist2014::instance();
  mnuCheck->setEnabled(false);
  mnuCheckZKF->setEnabled(false);
  mnuGo->setEnabled(false);
  mnuPrint->setEnabled(true);
  entry.mnuCheck->setEnabled(false);
  entry.mnuCheckZKF->setEnabled(false);
  entry.mnuGo->setEnabled(false);
  entry.mnuPrint->setEnabled(true);
  if (BLHooks::ShowSaveZKF) BLHooks::ShowSaveZKF();
  if (BLSaved != 1 && !OnlineSent) {
    for (MenuItem* m : {mnuCheck, mnuCheckZKF, entry.mnuCheck, entry.mnuCheckZKF}) m->setEnabled(true);
    mnuPrint->setEnabled(false);
    entry.mnuPrint->setEnabled(false);
    EnableFormBL();
  }
  if (BLSaved == 1) {
    mnuPrint->setVisible(true);
    entry.mnuPrint->setVisible(true);
  }
}

void frmBLNull::mnuPrint_Click() { PrintFormBL(); }

// Clears first and fetches the number afterwards, so a failure leaves an empty form without the
// new number loaded.
void frmBLNull::mnuNewKelv_Click() {
  ClearFormBL();
  // Nothing of the previous sick leave's person or notes is carried over.
  frmBList2014Osiguren::unload();
  frmNotes::ResetNotes();
  frmTarvelist2014& entry = frmTarvelist2014::instance();
  entry.max_note = 99;
  mnuGo->setEnabled(false);
  mnuPrint->setEnabled(false);
  mnuCheck->setEnabled(true);
  mnuCheckZKF->setEnabled(true);
  entry.mnuGo->setEnabled(false);
  entry.mnuPrint->setEnabled(false);
  entry.mnuCheck->setEnabled(true);
  entry.mnuCheckZKF->setEnabled(true);
  // A local copy is handed to GetNextNum and written back only after it returns; if it throws, the
  // entry form keeps its old DiapNum.
  int diap = entry.DiapNum;
  QString next;
  try {
    next = GetNextNum(diap);
  } catch (const std::exception& e) {
    ShowFailure(e);
    return;
  }
  entry.YovraNum = next;
  entry.DiapNum = diap;
  if (entry.YovraNum.isEmpty()) {
    MsgBox(Utf("Не е въведен диапазон със свободни номера на БЛ!"), vbOKOnly);
    return;
  }
  // The prefix is added after the empty test, which it would otherwise defeat: "123" becomes
  // "E123", while an empty result has already returned.
  entry.YovraNum = QStringLiteral("E") + entry.YovraNum;
  SetToday();
  LoadReasons();
  LoadOblasti(entry.cboBolOblast);
  LoadRodstvo();
  entry.LoadFirst();
  BLSaved = 0;
}

// Each isLoaded test prevents instance() from creating a window just to close it. The main menu is
// unloaded before it is shown, so a fresh one appears.
void frmBLNull::mnuMenu_Click() {
  Hide();
  // The frame window takes its child windows (this one too) with it; nothing
  // of this window is touched after that.
  if (frmTarvelist2014::isLoaded()) {
    frmTarvelist2014::instance().Hide();
    frmTarvelist2014::unload();
  }
  if (frmBigForm::isLoaded()) {
    frmBigForm::instance().Hide();
    frmBigForm::instance().Unload();
  }
  frmBLNull::unload();
  frmMainMenu::unload();
  frmMainMenu::instance().Show();
}

void frmBLNull::mnuExit_Click() { EndProgram(); }
