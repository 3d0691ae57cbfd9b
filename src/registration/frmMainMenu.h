#pragma once
// The sick-leave main menu: a separate window with one button per operation.
#include "platform/ui/form.h"

class frmMainMenu : public FormBase<frmMainMenu> {
  Q_OBJECT
 public:
  frmMainMenu();

  Frame* Frame1;
  CommandButton *cmdBLOK, *cmdBLDel, *Command3, *cmdBLExport, *cmdExport2, *Command1, *Command2, *Command4,
      *Command5, *cmdExit;

 private:
  void cmdBLOK_Click();
  void cmdBLDel_Click();
  void Command3_Click();
  void cmdBLExport_Click();
  void cmdExport2_Click();
  void Command1_Click();
  void Command2_Click();
  void Command4_Click();
  void Command5_Click();
  void cmdExit_Click();
};
