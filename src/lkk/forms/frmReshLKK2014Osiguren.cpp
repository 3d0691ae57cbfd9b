/*
 * Collects the insured person's names, identifier, addresses and employer in a dialog built from
 * one control table. Edits here call WithdrawSave, which disables "Запис" on the decision form, so
 * a changed person needs a new check. Accepting composes the typed values into a summary and puts
 * it on the decision form. Accepting and leaving both just hide the dialog, so its controls keep
 * the values for later readers. The values go when frmReshLKK unloads this dialog, on starting a
 * new decision or on closing.
 */
#include "lkk/forms/frmReshLKK2014Osiguren.h"

#include "common/ui/boxrows.h"
#include "common/ui/formlooks.h"
#include "common/ui/formwalk.h"
#include "common/ui/keyfilters.h"
#include "common/ui/loaders.h"
#include "lkk/forms/frmReshLKK.h"
#include "lkk/forms/reshlayout.h"

namespace {

// Three columns right of the row captions, each box with its caption below it.
constexpr int kCol1 = 1440, kCol2 = 3600, kCol3 = 5760, kRight = 8940;

// The names must match the bind calls in the constructor, and the index column numbers the boxes
// of a row, with -1 for a single control. The ten txtEGN boxes are 330 wide and 330 apart, so they
// touch: box 9 starts at 1440 + 2970 = 4410 and ends at 4740. Widths written as kRight - kCol3
// stretch a box to the common right edge, here 8940 - 5760 = 3180.
const ControlSpec kLayout[] = {
    {Kind::Frame, "Frame1", -1, "Данни за осигурения", 120, 120, 9180, 4500},
    {Kind::Label, "Label1", -1, "Осигурен:", 120, 360, 1300, 300, "Frame1"},
    {Kind::TextBox, "txtEGNIme1", -1, "", kCol1, 300, 2100, 375, "Frame1", -1, 0, 21},
    {Kind::TextBox, "txtEGNIme2", -1, "", kCol2, 300, 2100, 375, "Frame1", -1, 0, 21},
    {Kind::TextBox, "txtEGNIme3", -1, "", kCol3, 300, kRight - kCol3, 375, "Frame1", -1, 0, 42},
    {Kind::Frame, "Frame3", -1, "", 120, 1020, 1200, 720, "Frame1"},
    {Kind::CheckBox, "chkEGN", -1, "ЕГН", 90, 90, 1000, 270, "Frame3"},
    {Kind::TextBox, "txtEGN", 0, "", kCol1, 1100, 330, 375, "Frame1", -1, kOneChar},
    {Kind::TextBox, "txtEGN", 1, "", kCol1 + 330, 1100, 330, 375, "Frame1", -1, kOneChar},
    {Kind::TextBox, "txtEGN", 2, "", kCol1 + 660, 1100, 330, 375, "Frame1", -1, kOneChar},
    {Kind::TextBox, "txtEGN", 3, "", kCol1 + 990, 1100, 330, 375, "Frame1", -1, kOneChar},
    {Kind::TextBox, "txtEGN", 4, "", kCol1 + 1320, 1100, 330, 375, "Frame1", -1, kOneChar},
    {Kind::TextBox, "txtEGN", 5, "", kCol1 + 1650, 1100, 330, 375, "Frame1", -1, kOneChar},
    {Kind::TextBox, "txtEGN", 6, "", kCol1 + 1980, 1100, 330, 375, "Frame1", -1, kOneChar},
    {Kind::TextBox, "txtEGN", 7, "", kCol1 + 2310, 1100, 330, 375, "Frame1", -1, kOneChar},
    {Kind::TextBox, "txtEGN", 8, "", kCol1 + 2640, 1100, 330, 375, "Frame1", -1, kOneChar},
    {Kind::TextBox, "txtEGN", 9, "", kCol1 + 2970, 1100, 330, 375, "Frame1", -1, kOneChar},
    {Kind::Label, "Label2", -1, "име", kCol1, 690, 2100, 240, "Frame1"},
    {Kind::Label, "Label3", -1, "презиме", kCol2, 690, 2100, 240, "Frame1"},
    {Kind::Label, "Label4", -1, "фамилия", kCol3, 690, 2400, 240, "Frame1"},
    {Kind::Label, "Label6", -1, "Адрес:", 120, 1920, 1300, 300, "Frame1"},
    {Kind::ComboBox, "cboEGNOblast", -1, "", kCol1, 1860, 2100, 375, "Frame1"},
    {Kind::TextBox, "txtEGNNasMiasto", -1, "", kCol2, 1860, 2100, 375, "Frame1", -1, 0, 50},
    {Kind::TextBox, "txtEGNAddress", -1, "", kCol3, 1860, kRight - kCol3, 375, "Frame1", -1, 0, 100},
    {Kind::Label, "Label7", -1, "област", kCol1, 2250, 2100, 240, "Frame1"},
    {Kind::Label, "Label8", -1, "нас. място", kCol2, 2250, 2100, 240, "Frame1"},
    {Kind::Label, "Label9", -1, "адрес", kCol3, 2250, kRight - kCol3, 240, "Frame1"},
    {Kind::Label, "Label10", -1, "Месторабота:", 120, 2640, 1300, 300, "Frame1"},
    {Kind::TextBox, "txtFirmName", -1, "", kCol1, 2580, kRight - kCol1, 480, "Frame1", -1, kMultiLine, 130},
    {Kind::Label, "Label11", -1, "насименование на предприятието", kCol1, 3070, kRight - kCol1, 240, "Frame1"},
    {Kind::Label, "Label12", -1, "Адрес:", 120, 3420, 1300, 300, "Frame1"},
    {Kind::ComboBox, "cboFirmOblast", -1, "", kCol1, 3360, 2100, 375, "Frame1"},
    {Kind::TextBox, "txtFirmNasMiasto", -1, "", kCol2, 3360, 2100, 375, "Frame1", -1, 0, 50},
    {Kind::TextBox, "txtFirmAddress", -1, "", kCol3, 3360, kRight - kCol3, 375, "Frame1", -1, 0, 100},
    {Kind::Label, "Label13", -1, "област", kCol1, 3750, 2100, 240, "Frame1"},
    {Kind::Label, "Label14", -1, "нас. място", kCol2, 3750, 2100, 240, "Frame1"},
    {Kind::Label, "Label15", -1, "адрес", kCol3, 3750, kRight - kCol3, 240, "Frame1"},
    {Kind::CommandButton, "cmdOK", -1, "Приеми", kCol1, 4740, 1800, 420},
    {Kind::CommandButton, "cmdClear", -1, "Изчисти", kCol1 + 2100, 4740, 1800, 420},
    {Kind::CommandButton, "cmdExit", -1, "Изход", kCol1 + 4200, 4740, 1800, 420},
    {Kind::CheckBox, "chkLNCH", -1, "ЛНЧ", 90, 390, 1000, 270, "Frame3"},
};

// The decision form's "Запис" is withdrawn by a change of the person; a
// dialog read while no decision form is open loads none.
void WithdrawSave() {
  if (frmReshLKK::isLoaded()) frmReshLKK::instance().Disable();
}

}  // namespace

// build has to come first, because bind connects each member to a control that the table created.
// The look and the handlers follow, since they work through the bound pointers.
frmReshLKK2014Osiguren::frmReshLKK2014Osiguren() : FormBase(QStringLiteral("frmReshLKK2014Osiguren")) {
  setCaption(QStringLiteral("Тамбра - Данни за осигурения"));
  build(kLayout);
  setWidth(9540);
  setHeight(5800);
  bind(Frame1, "Frame1");
  bind(Frame3, "Frame3");
  bind(txtEGNIme1, "txtEGNIme1");
  bind(txtEGNIme2, "txtEGNIme2");
  bind(txtEGNIme3, "txtEGNIme3");
  bind(chkEGN, "chkEGN");
  bind(chkLNCH, "chkLNCH");
  bind(txtEGN, "txtEGN");
  bind(cboEGNOblast, "cboEGNOblast");
  bind(txtEGNNasMiasto, "txtEGNNasMiasto");
  bind(txtEGNAddress, "txtEGNAddress");
  bind(txtFirmName, "txtFirmName");
  bind(cboFirmOblast, "cboFirmOblast");
  bind(txtFirmNasMiasto, "txtFirmNasMiasto");
  bind(txtFirmAddress, "txtFirmAddress");
  bind(cmdOK, "cmdOK");
  bind(cmdClear, "cmdClear");
  bind(cmdExit, "cmdExit");
  txtFirmName->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ApplyScreenLook(*this, {kLightRed, kLightRed, kWhite, kLightRed});
  // Runs after ApplyScreenLook, so that white is the colour the two region lists end up with.
  for (ComboBox* c : {cboEGNOblast, cboFirmOblast}) c->setBackColor(kWhite);

  // The identifier boxes and the two check boxes are left out because they have handlers of their
  // own below. A new input of the person must be added here or wired separately, otherwise
  // changing it would leave "Запис" enabled.
  Control* texts[] = {txtEGNIme1,  txtEGNIme2,       txtEGNIme3,    txtEGNNasMiasto, txtEGNAddress,
                      txtFirmName, txtFirmNasMiasto, txtFirmAddress, cboEGNOblast,   cboFirmOblast};
  for (Control* c : texts) {
    // Enter moves on and never types a line break.
    c->KeyPress = [](int& k) { k = KeyEnterTab(k); };
    c->Change = [] { WithdrawSave(); };
  }
  // A pick from a list arrives as Click and typed text as Change, so the lists need both handlers
  // to withdraw "Запис".
  cboEGNOblast->Click = [] { WithdrawSave(); };
  cboFirmOblast->Click = [] { WithdrawSave(); };
  txtEGN.Change = [](int) { WithdrawSave(); };
  txtEGN.GotFocus = [](int) { BoxRows::SelectOnEntry(); };
  BoxRows::SelectOnClick(txtEGN);
  txtEGN.KeyPress = [this](int i, int& k) { BoxRows::DigitKeyPress(txtEGN, i, k); };
  txtEGN.KeyUp = [this](int i, int& k, int) { BoxRows::DigitKeyUp(txtEGN, i, k); };
  chkEGN->Click = [this] { chkEGN_Click(); };
  chkLNCH->Click = [this] { chkLNCH_Click(); };
  cmdOK->Click = [this] { cmdOK_Click(); };
  cmdClear->Click = [this] { cmdClear_Click(); };
  cmdExit->Click = [this] { cmdExit_Click(); };
}

// The region lists are filled once per load. Hiding and showing the dialog again keeps the lists
// and the pick, while a dialog created after an unload starts here again.
void frmReshLKK2014Osiguren::Form_Load() {
  LoadOblasti(cboEGNOblast);
  LoadOblasti(cboFirmOblast);
}

// The kind of identifier is part of the decision: a change of it withdraws "Запис" too.
void frmReshLKK2014Osiguren::chkEGN_Click() {
  // The clicked box goes first and its partner second; chkLNCH_Click passes the same pair the
  // other way round.
  BoxRows::PairClick(chkEGN, chkLNCH);
  WithdrawSave();
}

void frmReshLKK2014Osiguren::chkLNCH_Click() {
  BoxRows::PairClick(chkLNCH, chkEGN);
  WithdrawSave();
}

// Builds four lines joined by CR LF: person, home address, employer, employer's address. With
// chkEGN ticked, names A, B, C and boxes holding 0123456789, the first line is "Имена: A B C; ЕГН
// 0123456789". Empty inputs are not skipped, so their captions and separators stay in the text.
QString frmReshLKK2014Osiguren::Summary() const {
  QString kind;
  // chkEGN is tested first and would win if both were ticked. With neither ticked the kind stays
  // empty and the number follows the semicolon without a prefix.
  if (chkEGN->Value() == 1)
    kind = QStringLiteral("ЕГН ");
  else if (chkLNCH->Value() == 1)
    kind = QStringLiteral("ЛНЧ ");
  const QString names = QStringLiteral("Имена: ") + txtEGNIme1->Text() + QLatin1Char(' ') + txtEGNIme2->Text() +
                        QLatin1Char(' ') + txtEGNIme3->Text() + QStringLiteral("; ") + kind + txtEGN.joined();
  const QString home = QStringLiteral("Адрес: Област ") + cboEGNOblast->Text().toUpper() +
                       QStringLiteral("; Нас. място: ") + txtEGNNasMiasto->Text().toUpper() +
                       QStringLiteral("; Адрес: ") + txtEGNAddress->Text().toUpper();
  const QString work = QStringLiteral("Месторабота: ") + txtFirmName->Text().trimmed();
  // Both address lines are put in upper case, but the employer's parts are also trimmed, while the
  // home address keeps its outer spaces.
  const QString workAddress = QStringLiteral("Адрес: Област ") + cboFirmOblast->Text().toUpper().trimmed() +
                              QStringLiteral("; Нас. място: ") + txtFirmNasMiasto->Text().toUpper().trimmed() +
                              QStringLiteral("; Адрес: ") + txtFirmAddress->Text().toUpper().trimmed();
  return names + QStringLiteral("\r\n") + home + QStringLiteral("\r\n") + work + QStringLiteral("\r\n") + workAddress;
}

// Nothing is validated here; an incomplete person is accepted and summarised as typed. The label
// and Frame2 get their fixed "filled" measures whatever the length of the text. Writing the label
// does not withdraw "Запис", because the decision form watches only its text and combo boxes; the
// edits made in this dialog have done that already.
void frmReshLKK2014Osiguren::cmdOK_Click() {
  frmReshLKK& f = frmReshLKK::instance();
  f.lblOsiguren->setCaption(Summary());
  f.lblOsiguren->setHeight(kOsigurenHeightFilled);
  f.Frame2->setTop(kFrame2TopFilled);
  Hide();
}

// Empties this dialog only. The summary on the decision form stays as it was until the next
// "Приеми" replaces it. The region lists are loaded again after the clearing, as in Form_Load.
void frmReshLKK2014Osiguren::cmdClear_Click() {
  ClearInputs(*this);
  LoadOblasti(cboEGNOblast);
  LoadOblasti(cboFirmOblast);
}

// Leaving does not roll anything back: the edits stay in the controls, and only the summary on the
// decision form is not rewritten.
void frmReshLKK2014Osiguren::cmdExit_Click() { Hide(); }
