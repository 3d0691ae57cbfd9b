#include "lkk/forms/frmReshLKK.h"

#include <QFont>

#include "common/core/shared.h"
#include "common/ui/boxrows.h"
#include "common/ui/keyfilters.h"
#include "common/ui/loaders.h"
#include "lkk/forms/frmMainMenuLKK.h"
#include "lkk/forms/frmReshLKK2014Osiguren.h"
#include "lkk/forms/lkkhooks.h"
#include "lkk/forms/lkkroutines.h"
#include "lkk/forms/reshlayout.h"
#include "platform/core/msgbox.h"
#include "platform/ui/app.h"
#include "registration/frmBigForm.h"
#include "sickleave/forms/blroutines.h"

namespace {

// The characters a box of the reviewed sick leave's number or of the ICD code takes.
const char* const kKelvAllowed = "E~e~P~p~A~a~B~b~0~1~2~3~4~5~6~7~8~9~Е~е~А~а~Б~б~В~в~Р~р~";
const char* const kICDAllowed = "*~A~B~C~D~E~F~G~H~I~J~K~L~M~N~O~P~Q~R~S~T~U~V~W~X~Y~Z~0~1~2~3~4~5~6~7~8~9~.~";

}  // namespace

frmReshLKK::frmReshLKK() : FormBase<frmReshLKK>(QStringLiteral("frmReshLKK")) {
  setCaption(QStringLiteral("Тамбра - 2.0"));
  setMdiChild(true);
  const auto& layout = DecisionFormLayout();
  build(layout.data(), layout.size());
  // The small print of the paper form (set on each control: class fonts of
  // the style would win over the window's).
  QFont small = font();
  small.setPixelSize(11);
  for (Control* c : Controls()) c->widget()->setFont(small);
  setWidth(kReshFormWidth);
  setHeight(kReshFormHeight);

  bind(Frame1, "Frame1");
  bind(Frame2, "Frame2");
  bind(lblTitle, "lblTitle");
  bind(lblOsiguren, "lblOsiguren");
  bind(lblKelv, "lblKelv");
  bind(txtReshNom, "txtReshNom");
  bind(txtLZIme, "txtLZIme");
  bind(txtBolNasMiasto, "txtBolNasMiasto");
  bind(txtBolAddress, "txtBolAddress");
  bind(txtVidLKK, "txtVidLKK");
  bind(txtZasedNom, "txtZasedNom");
  bind(txtLekar1Fam, "txtLekar1Fam");
  bind(txtLekar1Spec, "txtLekar1Spec");
  bind(txtLekar2Fam, "txtLekar2Fam");
  bind(txtLekar2Spec, "txtLekar2Spec");
  bind(txtLekar3Fam, "txtLekar3Fam");
  bind(txtLekar3Spec, "txtLekar3Spec");
  bind(txtJalbaNom, "txtJalbaNom");
  bind(txtJalbaOt, "txtJalbaOt");
  bind(txtLZOt, "txtLZOt");
  bind(txtBolNasMiasto1, "txtBolNasMiasto1");
  bind(txtBolAddress1, "txtBolAddress1");
  bind(txtDiagMKBtxt, "txtDiagMKBtxt");
  bind(txtDocs, "txtDocs");
  bind(txtMotivi, "txtMotivi");
  bind(txtKopie, "txtKopie");
  bind(txtPer1, "txtPer1");
  bind(txtPerB1, "txtPerB1");
  bind(txtPer2, "txtPer2");
  bind(txtStartSick, "txtStartSick");
  bind(txtStartWork1, "txtStartWork1");
  bind(txtStartSick1, "txtStartSick1");
  bind(txtStartWork11, "txtStartWork11");
  bind(txtBolnicaNom, "txtBolnicaNom");
  bind(txtBolnicaNomOt, "txtBolnicaNomOt");
  bind(txtUIN, "txtUIN");
  bind(txtUIN1, "txtUIN1");
  bind(txtUIN2, "txtUIN2");
  bind(txtSickDays, "txtSickDays");
  bind(txtSickDays1, "txtSickDays1");
  bind(txtKelv, "txtKelv");
  bind(txtDiagMKB, "txtDiagMKB");
  bind(cboBolOblast, "cboBolOblast");
  bind(cboBolOblast1, "cboBolOblast1");
  bind(cboVidLKK, "cboVidLKK");
  bind(cboVidJalba, "cboVidJalba");
  bind(Combo2, "Combo2");
  bind(cboMKBE, "cboMKBE");
  bind(cboReshenie, "cboReshenie");
  bind(cboLekar1, "cboLekar1");
  bind(cboLekar2, "cboLekar2");
  bind(cboLekar3, "cboLekar3");
  bind(cmdOsiguren, "cmdOsiguren");

  QFont title = small;
  title.setPixelSize(14);
  title.setBold(true);
  lblTitle->setFont(title);
  lblOsiguren->setWordWrap(true);
  lblOsiguren->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  txtReshNom->setMaxLength(0);
  txtJalbaOt->setEnabled(false);

  wbSaveZKFLKK = BrowserSeam::create(this);
  wbSaveZKFLKK->widget()->setObjectName(QStringLiteral("wbSaveZKFLKK"));
  wbSaveZKFLKK->widget()->setGeometry(0, 0, 20, 20);
  wbSaveZKFLKK->widget()->hide();

  mnuReshenie = addMenu(QStringLiteral("mnuReshenie"), QStringLiteral("Решение на ЛКК"));
  mnuReshCheck = addMenu(QStringLiteral("mnuReshCheck"), QStringLiteral("Проверка"), mnuReshenie);
  mnuCheckZKFLKK = addMenu(QStringLiteral("mnuCheckZKFLKK"), QStringLiteral("Проверка в ЗКФ"), mnuReshenie);
  mnuReshSave = addMenu(QStringLiteral("mnuReshSave"), QStringLiteral("Запис"), mnuReshenie);
  mnuPrint = addMenu(QStringLiteral("mnuPrint"), QStringLiteral("Печат"), mnuReshenie);
  empty_xml = addMenu(QStringLiteral("empty_xml"), QStringLiteral("empty_xml"), mnuReshenie);
  mnuReshNew = addMenu(QStringLiteral("mnuReshNew"), QStringLiteral("Ново решение"));
  mnuReshBack = addMenu(QStringLiteral("mnuReshBack"), QStringLiteral("Назад"));
  mnuReshIzhod = addMenu(QStringLiteral("mnuReshIzhod"), QStringLiteral("Изход"));
  mnuReshSave->setEnabled(false);
  mnuPrint->setVisible(false);
  mnuPrint->setEnabled(false);
  empty_xml->setVisible(false);
  mnuReshCheck->Click = [this] { mnuReshCheck_Click(); };
  mnuCheckZKFLKK->Click = [this] { mnuCheckZKFLKK_Click(); };
  mnuReshSave->Click = [this] { mnuReshSave_Click(); };
  mnuPrint->Click = [this] { mnuPrint_Click(); };
  empty_xml->Click = [this] { empty_xml_Click(); };
  mnuReshNew->Click = [this] { mnuReshNew_Click(); };
  mnuReshBack->Click = [this] { mnuReshBack_Click(); };
  mnuReshIzhod->Click = [this] { mnuReshIzhod_Click(); };

  ApplyReshScreenLook(*this);
  wireRows();
  wireFreeText();
  cmdOsiguren->Click = [this] { cmdOsiguren_Click(); };
}

std::vector<ControlArray<TextBox>*> frmReshLKK::rows() {
  return {&txtPer1,       &txtPerB1, &txtPer2, &txtStartSick, &txtStartWork1, &txtStartSick1,
          &txtStartWork11, &txtBolnicaNom, &txtBolnicaNomOt, &txtUIN, &txtUIN1, &txtUIN2,
          &txtSickDays,   &txtSickDays1, &txtKelv, &txtDiagMKB};
}

// ---------------------------------------------------------------------------
// Wiring.

void frmReshLKK::wireRows() {
  for (ControlArray<TextBox>* row : rows()) {
    // Any change of the decision withdraws "Запис".
    row->Change = [this](int) { Disable(); };
    // Entering a box, by a key or by a click, selects its content, so that the
    // next character replaces it.
    row->GotFocus = [](int) { BoxRows::SelectOnEntry(); };
    BoxRows::SelectOnClick(*row);
  }
  for (ControlArray<TextBox>* row : {&txtPer1, &txtPerB1, &txtPer2, &txtStartSick, &txtStartWork1, &txtStartSick1,
                                     &txtStartWork11, &txtBolnicaNom, &txtBolnicaNomOt, &txtUIN, &txtUIN1, &txtUIN2,
                                     &txtSickDays, &txtSickDays1}) {
    row->KeyPress = [row](int i, int& k) { BoxRows::DigitKeyPress(*row, i, k); };
    row->KeyUp = [row](int i, int& code, int) { BoxRows::DigitKeyUp(*row, i, code); };
  }
  txtKelv.KeyPress = [this](int i, int& k) { txtKelv_KeyPress(i, k); };
  txtKelv.KeyUp = [this](int i, int& c, int s) { txtKelv_KeyUp(i, c, s); };
  txtKelv.LostFocus = [this](int i) { txtKelv_LostFocus(i); };
  txtDiagMKB.KeyPress = [this](int i, int& k) { txtDiagMKB_KeyPress(i, k); };
  txtDiagMKB.KeyUp = [this](int i, int& c, int s) { txtDiagMKB_KeyUp(i, c, s); };
}

void frmReshLKK::wireFreeText() {
  // Enter moves on, so that the several-line boxes never take a line break.
  Control* enterTab[] = {txtReshNom,   txtLZIme,      cboBolOblast,  txtBolNasMiasto, txtBolAddress,    cboVidLKK,
                         txtVidLKK,    txtZasedNom,   txtLekar1Fam,  txtLekar1Spec,   txtLekar2Fam,     txtLekar2Spec,
                         txtLekar3Fam, txtLekar3Spec, txtJalbaNom,   txtJalbaOt,      txtLZOt,          txtBolNasMiasto1,
                         txtBolAddress1, txtDiagMKBtxt, txtDocs,     txtMotivi};
  for (Control* c : enterTab) c->KeyPress = [](int& k) { k = KeyEnterTab(k); };

  // Every change of the decision's content withdraws "Запис": typed texts,
  // texts set by the program and picks from the lists alike.
  for (Control* c : Controls()) {
    if (c->index() >= 0) continue;  // the rows are wired with their arrays
    if (c->kind() == Kind::TextBox || c->kind() == Kind::ComboBox) c->Change = [this] { Disable(); };
    if (c->kind() == Kind::ComboBox) c->Click = [this] { Disable(); };
  }
  txtKopie->GotFocus = [] { BoxRows::SelectOnEntry(); };
  cboLekar1->Click = [this] { cboLekar_Click(1); };
  cboLekar2->Click = [this] { cboLekar_Click(2); };
  cboLekar3->Click = [this] { cboLekar_Click(3); };
  cboMKBE->Click = [this] { cboMKBE_Click(); };
  cboVidJalba->Click = [this] { cboVidJalba_Click(); };
}

// ---------------------------------------------------------------------------
// Load and presets.

void frmReshLKK::Form_Load() {
  fillLists();
  LoadFirst();
  LKKSaved = 0;
  setTop(0);
  setLeft(0);
}

void frmReshLKK::fillLists() {
  LoadOblasti(cboBolOblast);
  LoadOblasti(cboBolOblast1);
  LoadMKB(1);
  LoadVidLKK();
  LoadAlinea();
  LoadReshenie();
  LoadVidJalba();
  for (ComboBox* c : {cboLekar1, cboLekar2, cboLekar3}) LoadLekariLKK(c);
}

void frmReshLKK::LoadFirst() {
  SpreadOverRow(txtBolnicaNom, ClientMedInsRegNumber);
  txtLZIme->setText(HospNames.trimmed());
  cboBolOblast->setText(HospOblast);
  txtBolAddress->setText(HospAddress);
  txtBolNasMiasto->setText(HospCity);
  // An empty kind counts as a general commission; a kind that is no number names none.
  const QString kind = LKKTypeCode.trimmed();
  bool ok = true;
  const int code = kind.isEmpty() ? 0 : kind.toInt(&ok);
  if (ok && code == 0)
    cboVidLKK->setText(QStringLiteral("обща"));
  else if (ok && code == 1)
    cboVidLKK->setText(QStringLiteral("специализирана"));
  else
    cboVidLKK->setText(QString());
  txtVidLKK->setText(LKKType);
  // The presets are changes: a prepared form always waits for its check.
  Disable();
}

void frmReshLKK::Form_Unload(int& cancel) {
  (void)cancel;
  // The insured person belongs to the decision in hand: it goes with it, so
  // the next decision never starts with the previous person's data.
  frmReshLKK2014Osiguren::unload();
  // The menu hid itself while the form was open; it comes back whenever the
  // form goes (also when the frame is closed by its close box).
  if (!ProgramEnding() && frmMainMenuLKK::isLoaded() && !frmMainMenuLKK::instance().visibleFlag())
    frmMainMenuLKK::instance().Show();
}

// ---------------------------------------------------------------------------
// Public members.

void frmReshLKK::Disable() { mnuReshSave->setEnabled(false); }

QString frmReshLKK::CheckLKK_ZKF() { return LKKHooks::CheckLKK_ZKF ? LKKHooks::CheckLKK_ZKF() : QString(); }

void frmReshLKK::Pause(double nSecond) { Wait(nSecond); }

// ---------------------------------------------------------------------------
// Menu commands.

// "Запис" is enabled exactly when the last check passed: a check with
// findings, or one that failed, withdraws what an earlier check enabled.
void frmReshLKK::runCheck(double mode) {
  // The portal pre-check waits for the portal with the hourglass showing.
  if (mode == 1) SetHourglass(true);
  const QString result = LKKHooks::CheckLKK(mode);
  if (mode == 1) SetHourglass(false);
  if (!isLoaded()) return;  // the program ended during the check
  if (result != QLatin1String("0")) MsgBox(result.mid(1), vbOKOnly);
  mnuReshSave->setEnabled(result == QLatin1String("0") && LKKCheckOK);
}

void frmReshLKK::mnuReshCheck_Click() {
  if (!LKKHooks::CheckLKK) {
    PartNotAvailable(QStringLiteral("Проверка"));
    return;
  }
  runCheck(0);
}

void frmReshLKK::mnuCheckZKFLKK_Click() {
  if (!LKKHooks::CheckLKK) {
    PartNotAvailable(QStringLiteral("Проверка в ЗКФ"));
    return;
  }
  runCheck(1);
}

void frmReshLKK::mnuReshSave_Click() {
  mnuReshCheck->setEnabled(false);
  mnuCheckZKFLKK->setEnabled(false);
  mnuReshSave->setEnabled(false);
  DisableFormReshLKK();
  if (LKKHooks::ShowSaveZKFLKK) {
    LKKHooks::ShowSaveZKFLKK();
  } else {
    LKKSaved = 0;  // nothing could be stored: as if the dialog was cancelled
    PartNotAvailable(QStringLiteral("Запис"));
  }
  if (!isLoaded()) return;  // the program ended while the dialog was open
  if (LKKSaved != 1 && !OnlineSentLKK) {
    mnuReshCheck->setEnabled(true);
    mnuCheckZKFLKK->setEnabled(true);
    EnableFormReshLKK();
  }
  if (LKKSaved == 1) {
    mnuPrint->setVisible(true);
    mnuPrint->setEnabled(true);
  }
}

void frmReshLKK::mnuPrint_Click() { PrintFormReshLKK(); }

void frmReshLKK::mnuReshNew_Click() {
  EnableFormReshLKK();
  ClearFormReshLKK();
  frmReshLKK2014Osiguren::unload();
  mnuReshSave->setEnabled(false);
  mnuReshCheck->setEnabled(true);
  mnuCheckZKFLKK->setEnabled(true);
  fillLists();
  LoadFirst();
  LKKSaved = 0;
}

void frmReshLKK::mnuReshBack_Click() {
  Hide();
  Unload();
  if (frmBigForm::isLoaded()) {
    frmBigForm::instance().Hide();
    frmBigForm::unload();
  }
  // The menu comes back as a fresh window.
  frmMainMenuLKK::unload();
  frmMainMenuLKK::instance().Show();
}

void frmReshLKK::mnuReshIzhod_Click() { EndProgram(); }

void frmReshLKK::empty_xml_Click() {
  if (!LKKHooks::SaveLKKToDB) return;
  int newNumber = 0;
  LKKHooks::SaveLKKToDB(LKKSaved, newNumber);
}

void frmReshLKK::cmdOsiguren_Click() { frmReshLKK2014Osiguren::instance().Show(vbModal); }

// ---------------------------------------------------------------------------
// Pickers.

void frmReshLKK::cboLekar_Click(int row) {
  ComboBox* list[] = {cboLekar1, cboLekar2, cboLekar3};
  TextBox* family[] = {txtLekar1Fam, txtLekar2Fam, txtLekar3Fam};
  ControlArray<TextBox>* uin[] = {&txtUIN, &txtUIN1, &txtUIN2};
  const QString* families[] = {&ClientNames_Family, &ClientNames1_Family, &ClientNames2_Family};
  const QString* uins[] = {&ClientUIN, &ClientUIN1, &ClientUIN2};
  const int picked = list[row - 1]->ListIndex();
  if (picked < 0 || picked > 2) return;
  // The speciality is always typed: the registration does not know it.
  family[row - 1]->setText(*families[picked]);
  SpreadOverRow(*uin[row - 1], *uins[picked]);
  Disable();
}

void frmReshLKK::cboMKBE_Click() {
  const QString text = cboMKBE->Text().trimmed();
  const int sep = text.indexOf(QLatin1String("::"));
  if (sep < 0) return;  // not a diagnosis line
  SpreadOverRow(txtDiagMKB, text.left(sep).left(5));
  txtDiagMKBtxt->setText(text.mid(sep + 2));
  Disable();
}

void frmReshLKK::cboVidJalba_Click() {
  const int i = cboVidJalba->ListIndex();
  const int kind = i >= 0 ? cboVidJalba->ItemData(i) : 0;
  if (kind == 1 || kind == 2 || kind == 7) {
    txtJalbaOt->setEnabled(true);
  } else {
    // The institutions are named by their kind; the box is theirs then.
    txtJalbaOt->setText(QString());
    txtJalbaOt->setText(cboVidJalba->Text());
    txtJalbaOt->setEnabled(false);
  }
  Disable();
}

// ---------------------------------------------------------------------------
// Character rows.

void frmReshLKK::txtKelv_KeyPress(int, int& keyAscii) { keyAscii = KeyAllowed(keyAscii, QString::fromUtf8(kKelvAllowed)); }

void frmReshLKK::txtKelv_KeyUp(int index, int& keyCode, int) {
  BoxRows::CharKeyUp(txtKelv, index, keyCode, [] { SendKeys(QStringLiteral("{Tab}")); });
}

void frmReshLKK::txtKelv_LostFocus(int) { lblKelv->setCaption(txtKelv.joined().toUpper()); }

void frmReshLKK::txtDiagMKB_KeyPress(int, int& keyAscii) {
  keyAscii = KeyAllowed(keyAscii, QString::fromLatin1(kICDAllowed));
}

// The last code box passes over the diagnosis text, which the ICD list fills.
void frmReshLKK::txtDiagMKB_KeyUp(int index, int& keyCode, int) {
  BoxRows::CharKeyUp(txtDiagMKB, index, keyCode, [this] { txtDocs->Control::setFocus(); });
}
