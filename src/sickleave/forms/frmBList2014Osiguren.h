#pragma once
// The insured person of the sick leave in hand: names, age, home, employer,
// profession and position. The store writer, the person store, the formal
// control and the portal requests read these controls directly.
#include <QString>

#include "platform/ui/form.h"

class frmBList2014Osiguren : public FormBase<frmBList2014Osiguren> {
 public:
  frmBList2014Osiguren();

  // Handed over by the entry form before the dialog is shown; setting them
  // does not load the dialog. tmp_egn: the ten characters of the identifier
  // followed by its kind ("0" ЕГН, "2" ЛНЧ); data_izd: the issue date yyyy-mm-dd.
  static inline QString tmp_egn;
  static inline QString data_izd;

  // The entry form's hand-off: sets tmp_egn and data_izd. When the dialog holds
  // another person's data, it is emptied first, so that a person the store does
  // not know never shows the previous person's names or age.
  static void HandOver(const QString& egnWithKind, const QString& issueDate);

  // Unloading the dialog ends the person it was handed: the texts go with it,
  // so a dialog loaded afterwards (shown or only read) starts empty.
  static void unload();
  void Form_Unload(int& cancel) override;

  // The age in the two boxes from tmp_egn at data_izd (an ЕГН only; an ЛНЧ
  // leaves the boxes as they are). Runs on load and each time the dialog is shown.
  void ComputeAge();

  Frame* Frame1 = nullptr;
  TextBox* txtEGNIme1 = nullptr;
  TextBox* txtEGNIme2 = nullptr;
  TextBox* txtEGNIme3 = nullptr;
  ControlArray<TextBox> txtAge;
  ComboBox* cboEGNOblast = nullptr;
  MultiTextBox* txtEGNNasMiasto = nullptr;
  MultiTextBox* txtEGNAddress = nullptr;
  MultiTextBox* txtFirmName = nullptr;
  ComboBox* cboFirmOblast = nullptr;
  MultiTextBox* txtFirmNasMiasto = nullptr;
  MultiTextBox* txtFirmAddress = nullptr;
  MultiTextBox* txtProf = nullptr;
  MultiTextBox* txtActivity = nullptr;
  CommandButton* cmdOK = nullptr;
  CommandButton* cmdClear = nullptr;
  CommandButton* cmdExit = nullptr;

  void Form_Load() override;
  void cmdOK_Click();
  void cmdClear_Click();
  void cmdExit_Click();
  void txtAge_KeyPress(int index, int& keyAscii);
  void txtAge_KeyUp(int index, int& keyCode, int shift);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void EmptyPerson();
  // The identifier whose data the controls hold; empty until a hand-off.
  QString heldEgn_;
};
