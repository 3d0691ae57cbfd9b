#pragma once
// The ЛКК decision entry form, laid out like the printed decision. Its
// controls are the decision being typed: the ЛКК formal control, the store
// writer, the portal requests and the submission dialog read them by name.
#include <QString>

#include "platform/ui/browser.h"
#include "platform/ui/form.h"

class frmReshLKK : public FormBase<frmReshLKK> {
  Q_OBJECT
 public:
  frmReshLKK();

  // ---- Public members ----
  int row_num_print = 0;  // Number of the store record of the decision in hand
  // The portal pre-check of the decision in hand (installed by the portal part).
  QString CheckLKK_ZKF();
  // Presets the commission's institution and kind from the registration.
  void LoadFirst();
  // Busy wait that keeps the windows alive (the portal pre-check waits with it).
  void Pause(double nSecond);
  // Withdraws "Запис": a changed decision needs a new check.
  void Disable();

  // ---- Frames: Frame1 holds every input, Frame2 the lower half ----
  Frame* Frame1 = nullptr;
  Frame* Frame2 = nullptr;

  // ---- Labels written at run time ----
  Label* lblTitle = nullptr;
  Label* lblOsiguren = nullptr;  // the insured person's summary (from the dialog)
  Label* lblKelv = nullptr;      // the reviewed sick leave's number, mirrored from txtKelv

  // ---- Free-text boxes ----
  TextBox* txtReshNom = nullptr;
  MultiTextBox* txtLZIme = nullptr;
  MultiTextBox* txtBolNasMiasto = nullptr;
  MultiTextBox* txtBolAddress = nullptr;
  MultiTextBox* txtVidLKK = nullptr;
  TextBox* txtZasedNom = nullptr;
  TextBox* txtLekar1Fam = nullptr;
  TextBox* txtLekar1Spec = nullptr;
  TextBox* txtLekar2Fam = nullptr;
  TextBox* txtLekar2Spec = nullptr;
  TextBox* txtLekar3Fam = nullptr;
  TextBox* txtLekar3Spec = nullptr;
  TextBox* txtJalbaNom = nullptr;
  TextBox* txtJalbaOt = nullptr;
  MultiTextBox* txtLZOt = nullptr;
  MultiTextBox* txtBolNasMiasto1 = nullptr;
  MultiTextBox* txtBolAddress1 = nullptr;
  MultiTextBox* txtDiagMKBtxt = nullptr;
  MultiTextBox* txtDocs = nullptr;
  MultiTextBox* txtMotivi = nullptr;
  TextBox* txtKopie = nullptr;  // one box: the number of copies

  // ---- Rows of one-character boxes ----
  ControlArray<TextBox> txtPer1;          // 8: date of the decision (д д м м г г г г)
  ControlArray<TextBox> txtPerB1;         // 8: date of the sitting
  ControlArray<TextBox> txtPer2;          // 8: date of the complaint
  ControlArray<TextBox> txtStartSick;     // 8: reviewed sick leave from
  ControlArray<TextBox> txtStartWork1;    // 8: reviewed sick leave to
  ControlArray<TextBox> txtStartSick1;    // 8: part confirmed from
  ControlArray<TextBox> txtStartWork11;   // 8: part confirmed to
  ControlArray<TextBox> txtBolnicaNom;    // 10: the commission's institution
  ControlArray<TextBox> txtBolnicaNomOt;  // 10: the institution of the reviewed sick leave
  ControlArray<TextBox> txtUIN;           // 10: chairman
  ControlArray<TextBox> txtUIN1;          // 10: member 1
  ControlArray<TextBox> txtUIN2;          // 10: member 2
  ControlArray<TextBox> txtSickDays;      // 3
  ControlArray<TextBox> txtSickDays1;     // 3
  ControlArray<TextBox> txtKelv;          // 12: number of the reviewed sick leave
  ControlArray<TextBox> txtDiagMKB;       // 5: ICD code

  // ---- Lists ----
  ComboBox* cboBolOblast = nullptr;   // pick only: the 28 regions
  ComboBox* cboBolOblast1 = nullptr;  // pick only: the 28 regions
  ComboBox* cboVidLKK = nullptr;      // typed or picked: "обща" 0, "специализирана" 1
  ComboBox* cboVidJalba = nullptr;    // typed or picked: complainant kinds 1-7
  ComboBox* Combo2 = nullptr;         // typed or picked: legal ground 1, 2
  ComboBox* cboMKBE = nullptr;        // pick only: "code::name" per ICD line
  ComboBox* cboReshenie = nullptr;    // typed or picked: conclusion 1-3
  ComboBox* cboLekar1 = nullptr;      // the three registered members, for the chairman's row
  ComboBox* cboLekar2 = nullptr;      // ... for member 1's row
  ComboBox* cboLekar3 = nullptr;      // ... for member 2's row

  // ---- Button ----
  CommandButton* cmdOsiguren = nullptr;  // "Данни за осиг. лице"

  // The hidden browser of the portal pre-check.
  Browser* wbSaveZKFLKK = nullptr;

  // ---- Menus ----
  MenuItem* mnuReshenie = nullptr;     // "Решение на ЛКК"
  MenuItem* mnuReshCheck = nullptr;    // "Проверка"
  MenuItem* mnuCheckZKFLKK = nullptr;  // "Проверка в ЗКФ"
  MenuItem* mnuReshSave = nullptr;     // "Запис"
  MenuItem* mnuPrint = nullptr;        // "Печат"
  MenuItem* mnuReshNew = nullptr;      // "Ново решение"
  MenuItem* mnuReshBack = nullptr;     // "Назад"
  MenuItem* mnuReshIzhod = nullptr;    // "Изход"
  MenuItem* empty_xml = nullptr;       // never shown: stores the decision as LKKSaved says

  // ---- Event handlers ----
  void Form_Load() override;
  void Form_Unload(int& cancel) override;
  void mnuReshCheck_Click();
  void mnuCheckZKFLKK_Click();
  void mnuReshSave_Click();
  void mnuPrint_Click();
  void mnuReshNew_Click();
  void mnuReshBack_Click();
  void mnuReshIzhod_Click();
  void empty_xml_Click();
  void cmdOsiguren_Click();
  void cboLekar_Click(int row);  // rows 1 to 3 (cboLekar1_Click ... cboLekar3_Click)
  void cboMKBE_Click();
  void cboVidJalba_Click();
  void txtKelv_KeyPress(int index, int& keyAscii);
  void txtKelv_KeyUp(int index, int& keyCode, int shift);
  void txtKelv_LostFocus(int index);
  void txtDiagMKB_KeyPress(int index, int& keyAscii);
  void txtDiagMKB_KeyUp(int index, int& keyCode, int shift);

  // The rows of one-character boxes, for the walkers over the form.
  std::vector<ControlArray<TextBox>*> rows();

 private:
  void runCheck(double mode);
  void fillLists();
  void wireRows();
  void wireFreeText();
};
