#pragma once
// The insured person of the ЛКК decision in hand: names, identifier and its
// kind, home address, employer. The dialog holds these values while the
// decision is edited ("Изход" only hides it); the formal control, the store
// writer and the portal request read its controls directly.
#include "platform/ui/form.h"

class frmReshLKK2014Osiguren : public FormBase<frmReshLKK2014Osiguren> {
 public:
  frmReshLKK2014Osiguren();

  Frame* Frame1 = nullptr;  // "Данни за осигурения"
  Frame* Frame3 = nullptr;  // the kind of identifier
  TextBox* txtEGNIme1 = nullptr;
  TextBox* txtEGNIme2 = nullptr;
  TextBox* txtEGNIme3 = nullptr;
  CheckBox* chkEGN = nullptr;
  CheckBox* chkLNCH = nullptr;
  ControlArray<TextBox> txtEGN;  // 10 boxes
  ComboBox* cboEGNOblast = nullptr;
  TextBox* txtEGNNasMiasto = nullptr;
  TextBox* txtEGNAddress = nullptr;
  MultiTextBox* txtFirmName = nullptr;
  ComboBox* cboFirmOblast = nullptr;
  TextBox* txtFirmNasMiasto = nullptr;
  TextBox* txtFirmAddress = nullptr;
  CommandButton* cmdOK = nullptr;     // "Приеми"
  CommandButton* cmdClear = nullptr;  // "Изчисти"
  CommandButton* cmdExit = nullptr;   // "Изход"

  void Form_Load() override;
  void chkEGN_Click();
  void chkLNCH_Click();
  void cmdOK_Click();
  void cmdClear_Click();
  void cmdExit_Click();

  // The four-line summary that "Приеми" writes into the decision form.
  QString Summary() const;
};
