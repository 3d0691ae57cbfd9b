/*
 * Edits the personal and work details of one insured person and copies them as text lines onto the
 * entry form. The identifier and issue date arrive through static fields, so they can be set while
 * the dialog is not loaded; loading and each showing by the program work out the age from them.
 * Accepting writes the summary captions and then only hides the dialog, so its controls keep their
 * contents for later readers. Because of that, HandOver compares the new identifier with the one
 * held and empties the boxes when they differ. Unloading clears the static fields, so the next
 * loading starts without a person.
 */
#include "sickleave/forms/frmBList2014Osiguren.h"

#include <QShowEvent>

#include "common/ui/keyfilters.h"
#include "common/ui/loaders.h"
#include "sickleave/core/insuredage.h"
#include "sickleave/forms/frmTarvelist2014.h"

namespace {

QString Utf(const char* s) { return QString::fromUtf8(s); }

// Three columns of boxes right of the row captions, each box with its caption below it.
constexpr int kCol1 = 1440, kCol2 = 3600, kCol3 = 5760, kRight = 8940;

// The names are the keys that bind() uses in the constructor, so renaming a row needs the same
// change there. The two txtAge rows share one name and differ by index, which makes them a control
// array. Widths taken from kRight keep the right edges aligned: the address boxes get 8940 - 5760
// = 3180 and the employer box gets 8940 - 1440 = 7500.
const ControlSpec kLayout[] = {
    {Kind::Frame, "Frame1", -1, "Данни за осигурения", 120, 120, 9180, 5900},
    {Kind::Label, "Label1", -1, "Осигурен:", 120, 360, 1300, 300, "Frame1"},
    {Kind::TextBox, "txtEGNIme1", -1, "", kCol1, 300, 2100, 375, "Frame1"},
    {Kind::TextBox, "txtEGNIme2", -1, "", kCol2, 300, 2100, 375, "Frame1"},
    {Kind::TextBox, "txtEGNIme3", -1, "", kCol3, 300, 2400, 375, "Frame1"},
    {Kind::TextBox, "txtAge", 0, "", 8280, 300, 300, 375, "Frame1", -1, kOneChar},
    {Kind::TextBox, "txtAge", 1, "", 8600, 300, 300, 375, "Frame1", -1, kOneChar},
    {Kind::Label, "Label2", -1, "име", kCol1, 690, 2100, 240, "Frame1"},
    {Kind::Label, "Label3", -1, "презиме", kCol2, 690, 2100, 240, "Frame1"},
    {Kind::Label, "Label4", -1, "фамилия", kCol3, 690, 2400, 240, "Frame1"},
    {Kind::Label, "Label5", -1, "възраст", 8220, 690, 780, 240, "Frame1"},
    {Kind::Label, "Label6", -1, "Адрес:", 120, 1080, 1300, 300, "Frame1"},
    {Kind::ComboBox, "cboEGNOblast", -1, "", kCol1, 1020, 2100, 375, "Frame1"},
    {Kind::TextBox, "txtEGNNasMiasto", -1, "", kCol2, 1020, 2100, 375, "Frame1", -1, kMultiLine},
    {Kind::TextBox, "txtEGNAddress", -1, "", kCol3, 1020, kRight - kCol3, 375, "Frame1", -1, kMultiLine},
    {Kind::Label, "Label7", -1, "област", kCol1, 1410, 2100, 240, "Frame1"},
    {Kind::Label, "Label8", -1, "нас. място", kCol2, 1410, 2100, 240, "Frame1"},
    {Kind::Label, "Label9", -1, "адрес", kCol3, 1410, kRight - kCol3, 240, "Frame1"},
    {Kind::Label, "Label10", -1, "Месторабота:", 120, 1800, 1300, 300, "Frame1"},
    {Kind::TextBox, "txtFirmName", -1, "", kCol1, 1740, kRight - kCol1, 375, "Frame1", -1, kMultiLine | kScrollBar},
    {Kind::Label, "Label11", -1, "насименование на предприятието", kCol1, 2130, kRight - kCol1, 240, "Frame1"},
    {Kind::Label, "Label12", -1, "Адрес:", 120, 2520, 1300, 300, "Frame1"},
    {Kind::ComboBox, "cboFirmOblast", -1, "", kCol1, 2460, 2100, 375, "Frame1"},
    {Kind::TextBox, "txtFirmNasMiasto", -1, "", kCol2, 2460, 2100, 375, "Frame1", -1, kMultiLine},
    {Kind::TextBox, "txtFirmAddress", -1, "", kCol3, 2460, kRight - kCol3, 375, "Frame1", -1, kMultiLine},
    {Kind::Label, "Label13", -1, "област", kCol1, 2850, 2100, 240, "Frame1"},
    {Kind::Label, "Label14", -1, "нас. място", kCol2, 2850, 2100, 240, "Frame1"},
    {Kind::Label, "Label15", -1, "адрес", kCol3, 2850, kRight - kCol3, 240, "Frame1"},
    {Kind::Label, "Label16", -1, "Професия:", 120, 3300, 1300, 300, "Frame1"},
    {Kind::TextBox, "txtProf", -1, "", kCol1, 3240, kRight - kCol1, 375, "Frame1", -1, kMultiLine},
    {Kind::Label, "Label17", -1, "Длъжност/ дейност:", 120, 3780, 1300, 480, "Frame1"},
    {Kind::TextBox, "txtActivity", -1, "", kCol1, 3780, kRight - kCol1, 375, "Frame1", -1, kMultiLine},
    {Kind::CommandButton, "cmdOK", -1, "Приеми", kCol1, 4800, 1800, 420, "Frame1"},
    {Kind::CommandButton, "cmdClear", -1, "Изчисти", kCol1 + 2100, 4800, 1800, 420, "Frame1"},
    {Kind::CommandButton, "cmdExit", -1, "Изход", kCol1 + 4200, 4800, 1800, 420, "Frame1"},
};

// Windows key codes of the left and right arrow, as KeyUp receives them.
constexpr int kLeftKey = 37, kRightKey = 39;

}  // namespace

// The order matters: build() creates the controls, bind() points the members at them, and only
// then can lengths and handlers be set through those members.
frmBList2014Osiguren::frmBList2014Osiguren() : FormBase(QStringLiteral("frmBList2014Osiguren")) {
  setCaption(Utf("Данни за осигурения"));
  build(kLayout);
  setWidth(9540);
  setHeight(6700);
  bind(Frame1, "Frame1");
  bind(txtEGNIme1, "txtEGNIme1");
  bind(txtEGNIme2, "txtEGNIme2");
  bind(txtEGNIme3, "txtEGNIme3");
  bind(txtAge, "txtAge");
  bind(cboEGNOblast, "cboEGNOblast");
  bind(txtEGNNasMiasto, "txtEGNNasMiasto");
  bind(txtEGNAddress, "txtEGNAddress");
  bind(txtFirmName, "txtFirmName");
  bind(cboFirmOblast, "cboFirmOblast");
  bind(txtFirmNasMiasto, "txtFirmNasMiasto");
  bind(txtFirmAddress, "txtFirmAddress");
  bind(txtProf, "txtProf");
  bind(txtActivity, "txtActivity");
  bind(cmdOK, "cmdOK");
  bind(cmdClear, "cmdClear");
  bind(cmdExit, "cmdExit");
  control<Label>(QStringLiteral("Label17"))->setWordWrap(true);

  // These limits equal those of txtBolenIme1 to txtBolenIme3 on the entry form; keep the two sets
  // in step.
  for (const auto& [box, length] : {std::pair<TextBox*, int>{txtEGNIme1, 21}, {txtEGNIme2, 21}, {txtEGNIme3, 42}})
    box->setMaxLength(length);
  // The wrapping boxes are of another type than TextBox, so they need a table of their own.
  const std::pair<MultiTextBox*, int> wrappedLengths[] = {
      {txtEGNNasMiasto, 50}, {txtEGNAddress, 100}, {txtFirmName, 130}, {txtFirmNasMiasto, 50},
      {txtFirmAddress, 100}, {txtProf, 50},        {txtActivity, 50},
  };
  for (const auto& [box, length] : wrappedLengths) box->setMaxLength(length);

  // Enter moves on and never types a line break.
  Control* enterTab[] = {txtEGNIme1,  txtEGNIme2,   txtEGNIme3,       cboEGNOblast,   txtEGNNasMiasto, txtEGNAddress,
                         txtFirmName, cboFirmOblast, txtFirmNasMiasto, txtFirmAddress, txtProf,         txtActivity};
  // The filter gets the key by reference, and what it writes back replaces the typed key.
  for (Control* c : enterTab) c->KeyPress = [](int& k) { k = KeyEnterTab(k); };
  txtAge.KeyPress = [this](int i, int& k) { txtAge_KeyPress(i, k); };
  txtAge.KeyUp = [this](int i, int& k, int s) { txtAge_KeyUp(i, k, s); };
  cmdOK->Click = [this] { cmdOK_Click(); };
  cmdClear->Click = [this] { cmdClear_Click(); };
  cmdExit->Click = [this] { cmdExit_Click(); };
}

// The lists are filled before anyone can choose a region. heldEgn_ takes the identifier handed
// over before loading, so that the next HandOver can tell whether the person has changed.
void frmBList2014Osiguren::Form_Load() {
  LoadOblasti(cboEGNOblast);
  LoadOblasti(cboFirmOblast);
  heldEgn_ = tmp_egn;
  ComputeAge();
}

// The static fields are set first and are enough when the dialog is not loaded: Form_Load picks
// them up later. isLoaded() is asked before instance(), so a hand-off does not load the dialog.
// The comparison covers the kind character too, so the same ten characters with kind "2" instead
// of "0" count as another person and empty the boxes.
void frmBList2014Osiguren::HandOver(const QString& egnWithKind, const QString& issueDate) {
  tmp_egn = egnWithKind;
  data_izd = issueDate;
  if (!isLoaded()) return;
  frmBList2014Osiguren& d = instance();
  // The store fills in a known person after this; an unknown one starts empty.
  if (!d.heldEgn_.isEmpty() && d.heldEgn_ != egnWithKind) d.EmptyPerson();
  // Recorded even when nothing was emptied, so a first hand-off after an empty one is remembered
  // as well.
  d.heldEgn_ = egnWithKind;
}

// The hand-off is erased after the base class has unloaded the dialog. If the dialog is loaded
// again without a new HandOver, Form_Load copies an empty identifier into heldEgn_.
void frmBList2014Osiguren::unload() {
  FormBase::unload();
  tmp_egn.clear();
  data_izd.clear();
}

void frmBList2014Osiguren::Form_Unload(int& cancel) {
  FormBase::Form_Unload(cancel);
  // The base handler gets cancel by reference, so it is tested only after that call. A refused
  // unload keeps the dialog and its person, and the identifier must then survive for the next age
  // calculation.
  if (cancel) return;
  tmp_egn.clear();
  data_izd.clear();
}

void frmBList2014Osiguren::ComputeAge() {
  QString age;
  // When no age can be worked out the boxes stay as they are, including an age typed by hand.
  if (!AgeFromEGN(tmp_egn, data_izd, age)) return;
  // One character goes into each box: "47" gives "4" and "7". A text of one character leaves the
  // second box empty, because mid() past the end returns an empty string.
  txtAge[0]->setText(age.mid(0, 1));
  txtAge[1]->setText(age.mid(1, 1));
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored. They skip the calculation, so an age corrected by hand is not overwritten then.
void frmBList2014Osiguren::showEvent(QShowEvent* e) {
  // The identifier or the issue date may have changed since the last showing.
  if (!e->spontaneous()) ComputeAge();
  FormBase::showEvent(e);
}

// Drops the choice in both region lists but keeps their entries, so no reload is needed here,
// unlike in cmdClear_Click. The age boxes are text boxes and are emptied with the rest.
void frmBList2014Osiguren::EmptyPerson() {
  for (Control* c : Controls())
    if (c->kind() == Kind::TextBox) c->setValueText(QString());
  cboEGNOblast->setListIndex(-1);
  cboFirmOblast->setListIndex(-1);
}

// KeyDigitBox returns the key to keep and reports through action where the focus should go: 9 or 1
// leads from box 0 to box 1, and 2 leads back from box 1 to box 0. At the outer ends the focus
// stays where it is.
void frmBList2014Osiguren::txtAge_KeyPress(int index, int& keyAscii) {
  double action = 0;
  keyAscii = KeyDigitBox(keyAscii, action);
  if ((action == 9 || action == 1) && index == 0) txtAge[1]->Control::setFocus();
  if (action == 2 && index == 1) txtAge[0]->Control::setFocus();
}

// Arrow keys produce no character, so they are handled on release and not in txtAge_KeyPress.
void frmBList2014Osiguren::txtAge_KeyUp(int index, int& keyCode, int) {
  if (keyCode == kLeftKey && index == 1) txtAge[0]->Control::setFocus();
  if (keyCode == kRightKey && index == 0) txtAge[1]->Control::setFocus();
}

// Turns the boxes into the summary lines of the entry form. An empty box leaves its label with
// nothing after it; no field is required here.
void frmBList2014Osiguren::cmdOK_Click() {
  frmTarvelist2014& e = frmTarvelist2014::instance();
  e.lblImena->setCaption(Utf("Имена: ") + txtEGNIme1->Text() + " " + txtEGNIme2->Text() + " " + txtEGNIme3->Text());
  // Extends the caption set just above, so the two statements must keep their order. The two age
  // boxes are joined into one text: "4" and "7" give "47".
  e.lblImena->setCaption(e.lblImena->Caption() + Utf("; Възраст: ") + txtAge.joined());
  e.lblAdres->setCaption(Utf("Адрес: ") + Utf("Област ") + cboEGNOblast->Text().toUpper() + Utf("; Нас. място: ") +
                         txtEGNNasMiasto->Text().toUpper() + Utf("; Адрес: ") + txtEGNAddress->Text().toUpper());
  e.lblRabota->setCaption(Utf("Месторабота: ") + txtFirmName->Text().trimmed());
  e.lblRabotaAdres->setCaption(Utf("Адрес: ") + Utf("Област ") + cboFirmOblast->Text().toUpper().trimmed() +
                               Utf("; Нас. място: ") + txtFirmNasMiasto->Text().toUpper().trimmed() +
                               Utf("; Адрес: ") + txtFirmAddress->Text().toUpper().trimmed());
  e.lblProfes->setCaption(Utf("Професия: ") + txtProf->Text().trimmed());
  e.lblAct->setCaption(Utf("Длъжност: ") + txtActivity->Text().trimmed());
  // Room for all six lines of the summary; the medical frame follows below it.
  e.frameEGN->setHeight(2280);
  // Reads the height set just above, so the order matters. With frameEGN at a top of 1000,
  // frameMed moves to 1000 + 100 + 2280 = 3380.
  e.frameMed->setTop(e.frameEGN->top() + 100 + e.frameEGN->Control::height());
  // The form ends below the bottom of frameBolnica plus the heights of the two other frames, with
  // a gap of 100 after each of the three.
  e.setHeight(e.frameBolnica->top() + e.frameBolnica->Control::height() + 100 + e.frameEGN->Control::height() + 100 +
              e.frameMed->Control::height() + 100);
  // Hides and does not unload: the texts must remain for the code that reads these controls and
  // for the next showing.
  Hide();
}

// Empties the dialog's controls, but leaves tmp_egn, data_izd and heldEgn_ alone, so the person in
// hand stays the same and the next showing can fill in the age again. The captions on the entry
// form change only with cmdOK_Click.
void frmBList2014Osiguren::cmdClear_Click() {
  for (Control* c : Controls()) {
    switch (c->kind()) {
      case Kind::TextBox:  // one line or several
        c->setValueText(QString());
        break;
      case Kind::ComboBox:
        c->setEnabled(true);
        // The kind tested by the switch is what makes this cast valid. Clear() removes the entries
        // as well as the choice.
        static_cast<ComboBox*>(c)->Clear();
        break;
      case Kind::CommandButton:
        c->setEnabled(true);
        break;
      case Kind::CheckBox:
        c->setEnabled(true);
        static_cast<CheckBox*>(c)->setValue(0);
        break;
      default:
        break;
    }
  }
  // Needed because the loop has emptied both lists; without it no region could be chosen until the
  // dialog is loaded anew.
  LoadOblasti(cboEGNOblast);
  LoadOblasti(cboFirmOblast);
}

// Leaves the captions of the entry form as they were. Edits stay in the boxes and reappear at the
// next showing for the same person.
void frmBList2014Osiguren::cmdExit_Click() { Hide(); }
