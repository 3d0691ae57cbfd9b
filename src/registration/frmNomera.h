#pragma once
// The ranges of sick-leave numbers: the institution's stored ranges with their
// last used numbers, closing of ranges and the entry of a new range.
#include "platform/ui/form.h"

class frmNomera : public FormBase<frmNomera> {
  Q_OBJECT
 public:
  frmNomera();
  void Form_Load() override;

  Label *Label1, *Label5;
  Frame *Frame1, *Frame2, *Frame3;
  ControlArray<Label> lblNomera, Label4, Label6;
  ControlArray<CheckBox> chkEndNum;
  Label *Label2, *Label3;
  TextBox *Text1, *Text2;
  ControlArray<TextBox> txtNum1, txtNum2;
  CommandButton *cmdSave, *cmdExit;

 private:
  void cmdSave_Click();
  void cmdExit_Click();
  // Closes the ranges ticked for it; false (with the reason shown) when one could not be stored.
  bool closeTickedRanges();
  bool anyTicked() const;
  void closeWindow();
};

// Lists the current institution's stored ranges in the window, one row per range.
// Throws std::runtime_error when the store cannot be read.
void LoadDiapList(frmNomera& form);
