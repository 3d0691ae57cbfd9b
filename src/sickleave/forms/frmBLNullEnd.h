#pragma once
// Annulment of an issued sick leave: the number, the institution, the insured
// person and the reason; "Запис" stores an annulment record. The store writer
// reads these controls in annulment mode.
#include "platform/ui/form.h"
#include "sickleave/forms/blnullrows.h"

class frmBLNullEnd : public FormBase<frmBLNullEnd>, public BLNullControls {
 public:
  frmBLNullEnd();

  // Command1 "Запис" stores the annulment; Command2 "Изход" leaves.
  Label* Label3 = nullptr;

  void Form_Load() override;
  void txtBolnicaNom_GotFocus(int index);
  void txtEGN_GotFocus(int index);
  void txtKelv_KeyPress(int index, int& keyAscii);
  void txtKelv_KeyUp(int index, int& keyCode, int shift);
  void txtBolnicaNom_KeyPress(int index, int& keyAscii);
  void txtBolnicaNom_KeyUp(int index, int& keyCode, int shift);
  void txtEGN_KeyPress(int index, int& keyAscii);
  void txtEGN_KeyUp(int index, int& keyCode, int shift);
  void chkEGN_Click();
  void chkLNCH_Click();
  void Command1_Click();
  void Command2_Click();

 private:
  void EmptyForm();
};
