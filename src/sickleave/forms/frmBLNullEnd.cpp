/*
 * Annuls a sick leave on a window of its own, without the correction flow. The typed number,
 * institution, identifier and reason pass one joint check, then the writer behind
 * BLHooks::SaveBLToDB stores the annulment, and its result decides between emptying the fields and
 * showing an error. The writer takes no field values as arguments, only BLMode and a number
 * variable, so the fields must stay filled until it has returned.
 */
#include "sickleave/forms/frmBLNullEnd.h"

#include <exception>

#include "common/core/shared.h"
#include "platform/core/msgbox.h"
#include "registration/frmBigForm.h"
#include "sickleave/core/blnullrules.h"
#include "sickleave/forms/blnullrows.h"
#include "sickleave/forms/blstorehooks.h"
#include "sickleave/forms/frmTarvelist2014.h"

using namespace BLNullRows;

namespace {

// The identifier row and its two check boxes are listed after the buttons although they stand
// above the reason, at 1320 between 840 and 1800.
std::vector<ControlSpec> Layout() {
  std::vector<ControlSpec> s;
  s.push_back({Kind::Frame, "Frame1", -1, "Болничен лист за анулиране", 120, 120, 9600, 4560});
  s.push_back({Kind::Label, "Label1", -1, "№ на болничен лист:", 240, 420, 2400, 300, "Frame1"});
  AddBoxRow(s, "txtKelv", 12, 2700, 360, 330);
  s.push_back({Kind::Label, "Label2", -1, "Рег. номер на л. з. :", 240, 900, 2400, 300, "Frame1"});
  AddBoxRow(s, "txtBolnicaNom", 10, 2700, 840, 330);
  s.push_back({Kind::Label, "Label4", -1, "Причина за анулиране:", 240, 1860, 2400, 300, "Frame1"});
  s.push_back({Kind::TextBox, "txtReasonDel", -1, "", 2700, 1800, 6720, 780, "Frame1", -1, kMultiLine | kScrollBar});
  s.push_back({Kind::CommandButton, "Command1", -1, "Запис", 2700, 3900, 1800, 420, "Frame1"});
  s.push_back({Kind::CommandButton, "Command2", -1, "Изход", 4740, 3900, 1800, 420, "Frame1"});
  AddBoxRow(s, "txtEGN", 10, 2700, 1320, 330);
  s.push_back({Kind::CheckBox, "chkLNCH", -1, "ЛНЧ", 7080, 1320, 900, 375, "Frame1"});
  s.push_back({Kind::CheckBox, "chkEGN", -1, "ЕГН", 6120, 1320, 900, 375, "Frame1"});
  // Adjacent literals are joined without a separator, so each piece keeps its trailing space. The
  // text lies from 2700 to 3780, between the reason field, which ends at 2580, and the buttons at
  // 3900.
  s.push_back({Kind::Label, "Label3", -1,
               "Операцията \"действително анулиране\" няма да бъде изпратена автоматично в Дервика. За да я "
               "изпратите, изпълнете \"Експорт на БЛ\" от главното меню и полученият файл изпратете към ЗКФ чрез "
               "команда \"Подаване на файл към ЗКФ\" от главното меню.",
               240, 2700, 9240, 1080, "Frame1"});
  return s;
}

}  // namespace

frmBLNullEnd::frmBLNullEnd() : FormBase(QStringLiteral("frmBLNullEnd")) {
  setCaption(QString::fromUtf8("Анулиране на болничен лист"));
  const std::vector<ControlSpec> specs = Layout();
  build(specs.data(), specs.size());
  setWidth(10100);
  setHeight(5300);
  BindSharedControls(*this);
  // Label3 is bound separately from the shared controls, and wrapping has to be on for its long
  // text to fit the box.
  bind(Label3, "Label3");
  Label3->setWordWrap(true);
}

// BLSaved is shared with the correction screen, so a value left from an earlier save is reset
// here.
void frmBLNullEnd::Form_Load() { BLSaved = 0; }

void frmBLNullEnd::txtBolnicaNom_GotFocus(int) { SelectOnEntry(); }
void frmBLNullEnd::txtEGN_GotFocus(int) { SelectOnEntry(); }

void frmBLNullEnd::txtKelv_KeyPress(int, int& keyAscii) { keyAscii = NumberKeyPress(keyAscii); }
void frmBLNullEnd::txtKelv_KeyUp(int index, int& keyCode, int) { NumberKeyUp(txtKelv, index, keyCode); }
void frmBLNullEnd::txtBolnicaNom_KeyPress(int index, int& keyAscii) { DigitKeyPress(txtBolnicaNom, index, keyAscii); }
void frmBLNullEnd::txtBolnicaNom_KeyUp(int index, int& keyCode, int) { DigitKeyUp(txtBolnicaNom, index, keyCode); }
void frmBLNullEnd::txtEGN_KeyPress(int index, int& keyAscii) { DigitKeyPress(txtEGN, index, keyAscii, txtReasonDel); }
void frmBLNullEnd::txtEGN_KeyUp(int index, int& keyCode, int) { DigitKeyUp(txtEGN, index, keyCode); }
void frmBLNullEnd::chkEGN_Click() { PairClick(chkEGN, chkLNCH); }
void frmBLNullEnd::chkLNCH_Click() { PairClick(chkLNCH, chkEGN); }

// Checks, stores and reports in that order; each refusal returns before the writer is reached and
// leaves the input in place.
void frmBLNullEnd::Command1_Click() {
  try {
    const QString problem = AnnulmentInputProblem(Texts(txtKelv), Texts(txtBolnicaNom), Texts(txtEGN),
                                                  chkEGN->Value() == 1, chkLNCH->Value() == 1, txtReasonDel->Text());
    if (!problem.isEmpty()) {
      MsgBox(problem, vbOKOnly);
      return;
    }
    // Without the store writer nothing can be stored: say so rather than report a success.
    if (!BLHooks::SaveBLToDB) {
      MsgBox(QString::fromUtf8("Грешка: записът в локалната БД не е достъпен."), vbOKOnly);
      return;
    }
    int newNumber = 0;
    const QString result = BLHooks::SaveBLToDB(BLMode, newNumber);
    // The writer reads the entry form, which loads it (and the frame): they are not wanted here.
    frmTarvelist2014::unload();
    if (frmBigForm::isLoaded()) frmBigForm::instance().Unload();
    // "0" is success; otherwise the first character is a code and the rest the message. The fields
    // are emptied only on success, so a failed annulment can be corrected and tried again without
    // retyping.
    if (result == QLatin1String("0")) {
      MsgBox(QString::fromUtf8("Болничният лист е записан!"), vbOKOnly);
      EmptyForm();
    } else {
      MsgBox(result.mid(1), vbOKOnly);
    }
  } catch (const std::exception& e) {
    MsgBox(QString::fromUtf8("Грешка: ") + QString::fromUtf8(e.what()), vbOKOnly);
  }
}

void frmBLNullEnd::Command2_Click() {
  Hide();
  Unload();
}

void frmBLNullEnd::EmptyForm() {
  // The rows are listed by address, so the loop empties the form's own boxes and not copies of
  // them.
  for (auto* row : {&txtKelv, &txtBolnicaNom, &txtEGN})
    for (TextBox* box : row->items()) box->setText(QString());
  txtReasonDel->setText(QString());
  chkEGN->setValue(0);
  chkLNCH->setValue(0);
}
