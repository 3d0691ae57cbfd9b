#pragma once
// The sick-leave entry form, laid out like the official paper form. Its
// controls are the sick leave being edited: the formal control, the store
// writer and reader and the portal requests read and write them by name.
#include <QString>

#include "platform/ui/browser.h"
#include "platform/ui/form.h"
#include "sickleave/forms/blmenu.h"

class frmTarvelist2014 : public FormBase<frmTarvelist2014>, public BLMenu {
  Q_OBJECT
 public:
  frmTarvelist2014();

  // ---- Public members ----
  QString YovraNum;        // the number handed out from the ranges: "E" + 11 digits
  int DiapNum = 0;         // the range YovraNum came from
  int row_num_print = 0;   // Number of the store record in hand; 0 until one is known
  double max_note = 99;    // 99 until the notes dialog was opened from this form, then its numNotes

  // Busy wait that keeps the windows alive (the portal pre-check waits with it).
  void Pause(double nSecond);
  // Presets the number, the institution and the doctor or commission from the registration.
  void LoadFirst();
  // Withdraws "Издаване" and "Печат" (here and, in correction mode, on the correction form).
  void Disable();
  // The portal pre-check of the sick leave in hand (installed by the portal exchange).
  QString CheckBL_ZKF();

  // The main menu's way in: the number and its range are handed over before
  // the form loads (its load writes them into the number boxes), then it is shown.
  static void Open(const QString& nextNum, int diapNum);

  // ---- Frames ----
  Frame* frameKelv = nullptr;
  Frame* frameBolnica = nullptr;
  Frame* frameEGN = nullptr;
  Frame* frameMed = nullptr;
  Frame* Frame2 = nullptr;   // option1 / option2
  Frame* Frame10 = nullptr;  // chkM / chkF
  Frame* Frame3 = nullptr;   // chkEGN / chkLNCH
  Frame* Frame11 = nullptr;  // chkEGN0 / chkLNC
  Frame* Frame7 = nullptr;   // chkLekar / chkLKK
  Frame* Frame12 = nullptr;  // the three signers

  // ---- Labels written at run time ----
  Label* Label51 = nullptr;  // "Приложение №3 към чл.13, ал.1"
  Label* Label4 = nullptr;   // "(изм., ДВ, бр.84 от 2019 г., в сила от 1.1.2020г.)"
  Label* lblIzdavane = nullptr;
  Label* lblAnulirane = nullptr;
  Label* lblImena = nullptr;
  Label* lblAdres = nullptr;
  Label* lblRabota = nullptr;
  Label* lblRabotaAdres = nullptr;
  Label* lblProfes = nullptr;
  Label* lblAct = nullptr;
  Label* Label41 = nullptr;  // "Вид ЛКК:"
  Label* lblMama = nullptr;
  Label* lblNote = nullptr;

  // ---- Rows of one-character boxes ----
  ControlArray<TextBox> txtKelv;          // 12: series letter, year, sequence
  ControlArray<TextBox> txtEGN;           // 10
  ControlArray<TextBox> txtBolnicaNom;    // 10
  ControlArray<TextBox> txtStartSick;     // 6: d d m m y y
  ControlArray<TextBox> txtStartWork1;    // 6
  ControlArray<TextBox> txtSickDays;      // 3
  ControlArray<TextBox> txtDiagMKB;       // 5
  ControlArray<TextBox> txtSickReason;    // 2
  ControlArray<TextBox> txtSickModeDaysB;   // 3
  ControlArray<TextBox> txtSickModeDaysD;   // 3
  ControlArray<TextBox> txtSickModeDaysSK;  // 3
  ControlArray<TextBox> txtSickModeDaysS;   // 3
  ControlArray<TextBox> txtDataTermin;    // 6
  ControlArray<TextBox> txtDataDelivery;  // 6
  ControlArray<TextBox> txtEGNBolen;      // 10
  ControlArray<TextBox> txtDataPregled;   // 6
  ControlArray<TextBox> txtDataLKK;       // 6
  ControlArray<TextBox> txtDataTELK;      // 6
  ControlArray<TextBox> txtLekar1;        // 10
  ControlArray<TextBox> txtLekar2;        // 10
  ControlArray<TextBox> txtLekar3;        // 10
  ControlArray<TextBox> txtDataIzdaden;   // 6

  // ---- Free-text boxes (the long texts wrap over several lines, as on paper) ----
  TextBox* txtNomAmbList = nullptr;
  TextBox* txtIstoiria = nullptr;
  MultiTextBox* txtBolnicaIme = nullptr;
  MultiTextBox* txtBolnicaVid = nullptr;
  MultiTextBox* txtLekarIme1 = nullptr;
  MultiTextBox* txtLekarIme3 = nullptr;
  MultiTextBox* txtLKKVid = nullptr;
  MultiTextBox* txtKlinika = nullptr;
  MultiTextBox* txtBolNasMiasto = nullptr;
  MultiTextBox* txtBolAddress = nullptr;
  MultiTextBox* txtDiagMKBtxt = nullptr;
  MultiTextBox* txtSickReasonTXT = nullptr;
  TextBox* txtSickDaysWords = nullptr;  // written by the program only
  TextBox* txtBolenIme1 = nullptr;
  TextBox* txtBolenIme2 = nullptr;
  TextBox* txtBolenIme3 = nullptr;
  TextBox* txtLKKNom = nullptr;
  TextBox* txtTELKNom = nullptr;
  TextBox* txtLekarFam1 = nullptr;
  TextBox* txtLekarFam2 = nullptr;
  TextBox* txtLekarFam3 = nullptr;
  MultiTextBox* txtNote = nullptr;  // written by the notes dialog and the store reader only
  TextBox* txtNotice = nullptr;

  // ---- Combo boxes ----
  ComboBox* cboMKBE = nullptr;       // pick only: "code::name" per ICD line
  ComboBox* cboReasonE = nullptr;    // pick only: item data = reason code
  ComboBox* cboBolOblast = nullptr;  // pick only: the 28 regions
  ComboBox* cboMama = nullptr;       // typed or picked: item data = kinship code

  // ---- Tick boxes and options ----
  CheckBox* option1 = nullptr;  // "Първичен"
  CheckBox* option2 = nullptr;  // "Продължение"
  CheckBox* chkM = nullptr;
  CheckBox* chkF = nullptr;
  CheckBox* chkEGN = nullptr;   // insured person: ЕГН
  CheckBox* chkLNCH = nullptr;  // insured person: ЛНЧ
  CheckBox* chkEGN0 = nullptr;  // ill family member: ЕГН
  CheckBox* chkLNC = nullptr;   // ill family member: ЛНЧ
  CheckBox* chkLekar = nullptr;
  CheckBox* chkLKK = nullptr;
  ControlArray<CheckBox> chkSickMode;      // 7 regimes, any number ticked
  ControlArray<OptionButton> optLkkVid;    // 0 "Обща", 1 "Специал."

  // The pre-check's browser: never shown.
  Browser* wbSaveZKF = nullptr;

  // ---- Buttons ----
  CommandButton* Command1 = nullptr;  // "Данни за осигурения"
  CommandButton* Command4 = nullptr;  // "Бележки: ..."

  // ---- Menu "Болничен лист" ----

  // ---- Event handlers ----
  void Form_Load() override;

  void mnuCheck_Click();
  void mnuCheckZKF_Click();
  void mnuGo_Click();
  void mnuPrint_Click();
  void mnuNewKelv_Click();
  void mnuMenu_Click();
  void mnuExit_Click();

  void Command1_Click();
  void Command4_Click();
  void Command4_KeyPress(int& keyAscii);

  void txtKelv_KeyPress(int index, int& keyAscii);
  void txtKelv_KeyUp(int index, int& keyCode, int shift);
  void txtStartSick_KeyUp(int index, int& keyCode, int shift);
  void txtStartWork1_KeyUp(int index, int& keyCode, int shift);
  void txtSickDays_KeyUp(int index, int& keyCode, int shift);
  void txtSickDays_LostFocus(int index);
  void txtSickReason_KeyUp(int index, int& keyCode, int shift);
  void txtSickReason_LostFocus(int index);
  void txtDiagMKB_KeyPress(int index, int& keyAscii);
  void txtDiagMKB_KeyUp(int index, int& keyCode, int shift);
  void txtLekar_KeyUp(int row, int index, int& keyCode, int shift);  // rows 1 to 3
  void txtSickModeDays_KeyUp(ControlArray<TextBox>& row, int index, int& keyCode, int shift);
  void txtNotice_KeyPress(int& keyAscii);

  void cboMKBE_Click();
  void cboReasonE_Click();
  void cboMama_Click();

  void option1_Click();
  void option2_Click();
  void chkM_Click();
  void chkF_Click();
  void chkEGN_Click();
  void chkLNCH_Click();
  void chkEGN0_Click();
  void chkLNC_Click();
  void chkLekar_Click();
  void chkLKK_Click();
  void chkSickMode_Click(int index);
  void optLkkVid_Click(int index);

  // Derived values of the period boxes.
  void ComputePeriod();
  void WriteDaysInWords();
  void LookUpReason(bool onLostFocusOfBox0);

 private:
  void wireRows();
  void wireFreeText();
  void wirePairs();
  // Withdraws only "Издаване" (a tick box click).
  void withdrawIssue();

  void takePendingNumber();
  static inline QString pendingNum_;
  static inline int pendingDiap_ = 0;
  static inline bool pendingSet_ = false;

  bool periodRefused_ = false;  // a too-long period has been told and not mended yet
};
