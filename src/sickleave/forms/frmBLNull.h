#pragma once
// The upper part of the correction screen: the sick leave to be replaced (its
// number, institution, insured person) and the reason. The entry form below it
// holds the new sick leave. The formal control, the store writer and the
// portal request read txtKelv, txtBolnicaNom and txtReasonDel in correction mode.
#include "platform/ui/form.h"
#include "sickleave/forms/blnullrows.h"
#include "sickleave/forms/blmenu.h"

class frmBLNull : public FormBase<frmBLNull>, public BLMenu, public BLNullControls {
 public:
  frmBLNull();

  // Looks the sick leave up in the store and lays it into the entry form.
  void SearchCaseForCorr();

  // Command1 "V" takes the institution's number from the registration;
  // Command2 "Търсене на БЛ" looks the sick leave up.
  void Form_Load() override;
  void txtKelv_GotFocus(int index);
  void txtKelv_KeyPress(int index, int& keyAscii);
  void txtKelv_KeyUp(int index, int& keyCode, int shift);
  void txtKelv_LostFocus(int index);
  void txtBolnicaNom_GotFocus(int index);
  void txtBolnicaNom_KeyPress(int index, int& keyAscii);
  void txtBolnicaNom_KeyUp(int index, int& keyCode, int shift);
  void txtEGN_GotFocus(int index);
  void txtEGN_KeyPress(int index, int& keyAscii);
  void txtEGN_KeyUp(int index, int& keyCode, int shift);
  void txtEGN_LostFocus(int index);
  void chkEGN_Click();
  void chkLNCH_Click();
  void Command1_Click();
  void Command2_Click();
  void mnuCheck_Click();
  void mnuCheckZKF_Click();
  void mnuGo_Click();
  void mnuPrint_Click();
  void mnuNewKelv_Click();
  void mnuMenu_Click();
  void mnuExit_Click();

 private:
  void CheckNumber();
  void WithdrawIssue();
  bool searching_ = false;
  bool numberRefused_ = false;  // the number check found the sick leave replaced or annulled
};
