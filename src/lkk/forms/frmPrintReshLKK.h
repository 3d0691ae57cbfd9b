#pragma once
// The print view of a stored ЛКК decision: looked up by its number and date
// from the book of decisions, shown read-only as the printed decision and
// printed as a picture of the window.
#include <QString>

#include "platform/ui/form.h"

class frmPrintReshLKK : public FormBase<frmPrintReshLKK> {
  Q_OBJECT
 public:
  frmPrintReshLKK();

  int row_num_print = 0;  // Number of the store record shown

  // ---- Search row ----
  Label* Label1 = nullptr;  // "РЕШЕНИЕ НА ЛЕКАРСКА КОНСУЛТАТИВНА КОМИСИЯ"
  TextBox* txtReshNom = nullptr;
  ControlArray<TextBox> txtPer1;  // 8: д д м м г г г г
  CommandButton* cmdFindLKK = nullptr;  // "Търсене"

  // ---- The decision (read-only) ----
  Frame* Frame1 = nullptr;
  Frame* Frame2 = nullptr;
  MultiTextBox* txtLZIme = nullptr;
  ControlArray<TextBox> txtBolnicaNom;  // 10
  TextBox* txtMedOblast = nullptr;
  MultiTextBox* txtBolNasMiasto = nullptr;
  MultiTextBox* txtBolAddress = nullptr;
  MultiTextBox* txtVidLKK = nullptr;
  ControlArray<TextBox> txtPerB1;  // 8
  TextBox* txtZasedNom = nullptr;
  TextBox* txtLekar1Fam = nullptr;
  TextBox* txtLekar1Spec = nullptr;
  ControlArray<TextBox> txtUIN;  // 10
  TextBox* txtLekar2Fam = nullptr;
  TextBox* txtLekar2Spec = nullptr;
  ControlArray<TextBox> txtUIN1;  // 10
  TextBox* txtLekar3Fam = nullptr;
  TextBox* txtLekar3Spec = nullptr;
  ControlArray<TextBox> txtUIN2;  // 10
  TextBox* txtJalbaNom = nullptr;
  ControlArray<TextBox> txtPer2;  // 8
  TextBox* txtJalbaOt = nullptr;
  Label* lblBukvata = nullptr;       // the legal ground
  ControlArray<TextBox> txtKelv;     // 12
  MultiTextBox* txtLZOt = nullptr;
  ControlArray<TextBox> txtBolnicaNomOt;  // 10
  TextBox* txtLZObl = nullptr;
  MultiTextBox* txtBolNasMiasto1 = nullptr;
  MultiTextBox* txtBolAddress1 = nullptr;
  ControlArray<TextBox> txtSickDays;    // 3
  ControlArray<TextBox> txtStartSick;   // 8
  ControlArray<TextBox> txtStartWork1;  // 8
  Label* lblOsiguren = nullptr;
  MultiTextBox* txtDiagnoza = nullptr;
  ControlArray<TextBox> txtDiagMKB;  // 5
  MultiTextBox* txtDocs = nullptr;
  Label* lblReshenieto = nullptr;  // the conclusion
  Label* lblKelv = nullptr;        // the sick-leave number in the conclusion
  ControlArray<TextBox> txtSickDays1;    // 3
  ControlArray<TextBox> txtStartSick1;   // 8
  ControlArray<TextBox> txtStartWork11;  // 8
  MultiTextBox* txtMotivi = nullptr;
  TextBox* txtKopie = nullptr;

  MenuItem* mnuPrint = nullptr;  // "Отпечатване"
  MenuItem* mnuExit = nullptr;   // "Изход"

  void Form_Load() override;
  void Form_Unload(int& cancel) override;
  void cmdFindLKK_Click();
  void mnuPrint_Click();
  void mnuExit_Click();

  // Empties every box and label of the decision, so that no part of an
  // earlier decision stays beside the next one.
  void EmptyDecision();
  // The row of boxes or the box or label of that name in the decision.
  ControlArray<TextBox>* row(const QString& name);
};

// Reads the decision with that number and date (ddmmyyyy) from the ЛКК store
// into the print view: "0" found, "2" not found, "1" + description. annulled
// becomes 1 when the decision found was annulled. The view is emptied first.
QString LoadLKKForPrint(const QString& keyField, const QString& keyValue, int& annulled, const QString& dateField,
                        const QString& date);
