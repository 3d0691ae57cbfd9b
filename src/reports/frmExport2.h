#pragma once
// The repeated export of one sick leave: the number, whether its issue or its
// annulment is meant, a summary of the stored record and "Експорт".
#include "platform/ui/form.h"

class frmExport2 : public FormBase<frmExport2> {
 public:
  frmExport2();

  Frame *Frame1 = nullptr, *Frame2 = nullptr;
  Label *Label1 = nullptr, *Label2 = nullptr, *lblData = nullptr;
  ControlArray<TextBox> txtKelv;
  CheckBox *chkIzdaden = nullptr, *chkAnuliran = nullptr;
  CommandButton *cmdGo = nullptr, *Command1 = nullptr, *cmdExp = nullptr, *cmdExit = nullptr;

  // The record number found by the last successful search.
  int foundNumber() const { return found_; }

  void Form_Load() override;
  void chkIzdaden_Click();
  void chkAnuliran_Click();
  void cmdGo_Click();
  void cmdExp_Click();
  void Command1_Click();
  void cmdExit_Click();
  void txtKelv_GotFocus(int index);
  void txtKelv_KeyPress(int index, int& keyAscii);
  void txtKelv_KeyUp(int index, int& keyCode, int shift);

 private:
  // 0 issue, 1 annulment; -1 (after telling the user) when none is ticked.
  int ChosenState();
  void Collapse();

  int found_ = 0;
};
