#pragma once
// The reports window: one of five report kinds, its criterion typed into its
// boxes, and "Справка" shows the report.
#include "platform/ui/form.h"

class frmSpravki : public FormBase<frmSpravki> {
 public:
  frmSpravki();

  Frame* Frame1 = nullptr;
  ControlArray<OptionButton> optRep;  // 0 issue period, 1 ЕГН/ЛНЧ, 2 names, 3 incapacity period, 4 number
  ControlArray<TextBox> txtPer1, txtPer2, txtEGN, txtPerB1, txtPerB2, txtKelv;
  TextBox *txtEGNIme1 = nullptr, *txtEGNIme2 = nullptr, *txtEGNIme3 = nullptr;
  CommandButton *cmdSpravka = nullptr, *cmdExit = nullptr;

  // Disables every text box of the form.
  void DisableControls();

  void optRep_Click(int index);
  void cmdSpravka_Click();
  void cmdExit_Click();
  void digitRow_KeyPress(ControlArray<TextBox>& row, int index, int& keyAscii);
  void txtKelv_KeyPress(int index, int& keyAscii);
  void txtKelv_KeyUp(int index, int& keyCode, int shift);
};
