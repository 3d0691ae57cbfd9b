#pragma once
// The registration window: the program's first window, a child of the frame.
// The user picks who works with the program, registers a doctor or an ЛКК,
// changes or deactivates a stored one, and confirms.
#include <functional>

#include "platform/ui/form.h"

class frmRegistr : public FormBase<frmRegistr> {
  Q_OBJECT
 public:
  frmRegistr();

  // "0" when the form holds a registration that may be stored, else "1" and
  // the message of the first failed check. Reads the form only.
  QString ValidateRegistr();
  // Empties every box of the form and refills the region list.
  void ClearForm();

  // The ЛКК kind as the store codes it: 0 "обща", 1 "специализирана", -1 when
  // neither was picked nor typed.
  int VidLKKCode() const;

  // Test seam: runs before each check of the validation with its step number.
  static inline std::function<void(int step)> validationProbe;

  void Form_Load() override;

  // The window's controls; the store routines read and fill them.
  Label* Label3;
  ComboBox* cboRegNames;
  Frame *Frame1, *Frame2, *frameLKK, *frameEGN1, *frameEGN2, *frameEGN3;
  ControlArray<TextBox> txtBul, txtBolnicaNom, txtEGN, txtUIN, txtEGN1, txtUIN1, txtEGN2, txtUIN2;
  TextBox *txtLZIme, *txtBolNasMiasto, *txtBolAddress;
  ComboBox* cboBolOblast;
  OptionButton *optLekar, *optLKK;
  Label* Label17;
  TextBox* txtLKKName;
  ComboBox* cboVidLKK;
  TextBox *txtVidLKK, *txtOtdelenie;
  TextBox *txtImena, *txtImena_prezime, *txtImena_fam;
  TextBox *txtImena1, *txtImena1_prezime, *txtImena1_fam;
  TextBox *txtImena2, *txtImena2_prezime, *txtImena2_fam;
  CheckBox *chkEGN, *chkLNCH, *chkEGN1, *chkLNCH1, *chkEGN2, *chkLNCH2;
  CommandButton *cmdOK, *cmdDeactivate, *cmdExit;
  MenuItem* mnuInet;

 private:
  void cboRegNames_Click();
  void cboRegNames_KeyPress(int& keyAscii);
  void optLekar_Click();
  void optLKK_Click();
  void cboVidLKK_Click();
  void cmdOK_Click();
  void cmdDeactivate_Click();
  void cmdExit_Click();
  void mnuInet_Click();
  void chkPair_Click(CheckBox* clicked, CheckBox* partner);

  // The window's look at the start and after a deactivation.
  void startLayout();
  // The values that the registration variables are compared with and set to
  // when a stored user is confirmed, in the order of RegistrationVariables().
  QStringList formValues() const;
  bool newUserSelected() const;
  int selectedItemData() const;
};
