/*
 * Runs the main entry form of a sick leave: it binds the controls, attaches their handlers and
 * derives some values from others. Most fields are rows of one-character boxes, where filters
 * check a key on press and the focus usually moves on release. Dates lead to the day count and its
 * wording, while a typed reason code and the reason list fill each other. Changes to the text
 * fields go through Disable(), and most tick boxes turn off mnuGo, so data altered after a check
 * cannot be issued as it stands. The constructor depends on its order: build, bind, set
 * properties, then wire.
 */
#include "sickleave/forms/frmTarvelist2014.h"

#include <QDate>
#include <QFont>
#include <exception>

#include "common/core/dates.h"
#include "common/core/shared.h"
#include "common/core/words.h"
#include "common/ui/formlooks.h"
#include "common/ui/keyfilters.h"
#include "common/ui/loaders.h"
#include "platform/core/msgbox.h"
#include "platform/ui/app.h"
#include "sickleave/forms/blhooks.h"
#include "sickleave/forms/blnullrows.h"
#include "sickleave/forms/blroutines.h"
#include "sickleave/forms/entryboxes.h"
#include "sickleave/forms/entrylayout.h"

namespace {

// Windows key codes of the key-release events.
enum { kVkEnd = 35, kVkHome = 36, kVkLeft = 37, kVkRight = 39, kVkDelete = 46 };

// Characters accepted by the key filters, with "~" between them. The first list serves only box 0
// of txtKelv, where a letter may stand in place of a digit.
const char* const kNumberAllowed = "E~P~0~1~2~3~4~5~6~7~8~9~";
const char* const kICDAllowed = "*~A~B~C~D~E~F~G~H~I~J~K~L~M~N~O~P~Q~R~S~T~U~V~W~X~Y~Z~0~1~2~3~4~5~6~7~8~9~.~";
const char* const kNoticeAllowed = "I~X~V~.~-~ ~;~/~:~1~2~3~4~5~6~7~8~9~0~,~?~%";

// Tick boxes and buttons take no typed character and Enter moves on; the
// space bar still toggles or presses them, so it is let through.
int KeyEnterOnlyKeepSpace(int keyAscii) { return keyAscii == ' ' ? keyAscii : KeyEnterOnly(keyAscii); }

// Key codes, not characters: 48 to 57 are the digits of the main keyboard and 96 to 105 those of
// the numeric keypad. Both ranges are needed for a digit to move the focus from either place.
bool isDigitKey(int code) { return (code >= 48 && code <= 57) || (code >= 96 && code <= 105); }

// Does nothing when the row has no box at that index.
void focusBox(const ControlArray<TextBox>& row, int i) {
  if (TextBox* b = row[i]) b->setFocus();
}

// The numeric value of the leading number of a text, as typed numbers are read
// ("12" 12, "1.5" 1.5, "" or "." 0).
double leadingNumber(const QString& text) {
  // Scans for the longest leading run of digits with at most one point and converts just that:
  // "3a5" gives 3 and "1.5.2" gives 1.5.
  const QString s = text.trimmed();
  int end = 0;
  bool point = false;
  while (end < s.size()) {
    const QChar c = s.at(end);
    if (c.isDigit() && c.unicode() < 128) {
      ++end;
    } else if (c == QLatin1Char('.') && !point) {
      point = true;
      ++end;
    } else {
      break;
    }
  }
  bool ok = false;
  const double v = s.left(end).toDouble(&ok);
  // An empty run or a lone point fails to convert and counts as 0.
  return ok ? v : 0;
}

QString boxText(const ControlArray<TextBox>& row, int i) { return row[i] ? row[i]->Text() : QString(); }

// The date of a six-box row, or an invalid date when the row holds no date.
QDate rowDate(const ControlArray<TextBox>& row) {
  // The boxes hold day, month and year with two digits each, and the century is fixed at 20: the
  // boxes 0 5 0 3 2 4 mean 5 March 2024.
  const QString day = boxText(row, 0) + boxText(row, 1);
  const QString month = boxText(row, 2) + boxText(row, 3);
  const QString year = QStringLiteral("20") + boxText(row, 4) + boxText(row, 5);
  // CheckDate answers "0" for an acceptable date; every other answer gives an invalid QDate, which
  // callers detect with isValid().
  if (CheckDate(day, month, year) != QLatin1String("0")) return {};
  bool okD = false, okM = false, okY = false;
  const QDate d(year.toInt(&okY), month.toInt(&okM), day.toInt(&okD));
  return (okD && okM && okY) ? d : QDate();
}

}  // namespace

frmTarvelist2014::frmTarvelist2014() : FormBase<frmTarvelist2014>(QStringLiteral("frmTarvelist2014")) {
  setCaption(QStringLiteral("Електронен болничен лист - 2.0"));
  setMdiChild(true);
  const auto& layout = EntryFormLayout();
  build(layout.data(), layout.size());
  // The small print of the paper form, so every caption fits its place
  // (set on each control: class fonts of the style would win over the window's).
  QFont small = font();
  small.setPixelSize(11);
  for (Control* c : Controls()) c->widget()->setFont(small);
  setWidth(kEntryFormWidth);
  setHeight(kEntryFormHeight);
  wbSaveZKF = BrowserSeam::create(client());
  wbSaveZKF->widget()->setGeometry(0, 0, 20, 20);
  wbSaveZKF->widget()->hide();

  // The names must match those in EntryFormLayout(). All lines below that use these members rely
  // on build() having run and on this block being complete.
  bind(frameKelv, "frameKelv");
  bind(frameBolnica, "frameBolnica");
  bind(frameEGN, "frameEGN");
  bind(frameMed, "frameMed");
  bind(Frame2, "Frame2");
  bind(Frame10, "Frame10");
  bind(Frame3, "Frame3");
  bind(Frame11, "Frame11");
  bind(Frame7, "Frame7");
  bind(Frame12, "Frame12");

  bind(Label51, "Label51");
  bind(Label4, "Label4");
  bind(lblIzdavane, "lblIzdavane");
  bind(lblAnulirane, "lblAnulirane");
  bind(lblImena, "lblImena");
  bind(lblAdres, "lblAdres");
  bind(lblRabota, "lblRabota");
  bind(lblRabotaAdres, "lblRabotaAdres");
  bind(lblProfes, "lblProfes");
  bind(lblAct, "lblAct");
  bind(Label41, "Label41");
  bind(lblMama, "lblMama");
  bind(lblNote, "lblNote");

  bind(txtKelv, "txtKelv");
  bind(txtEGN, "txtEGN");
  bind(txtBolnicaNom, "txtBolnicaNom");
  bind(txtStartSick, "txtStartSick");
  bind(txtStartWork1, "txtStartWork1");
  bind(txtSickDays, "txtSickDays");
  bind(txtDiagMKB, "txtDiagMKB");
  bind(txtSickReason, "txtSickReason");
  bind(txtSickModeDaysB, "txtSickModeDaysB");
  bind(txtSickModeDaysD, "txtSickModeDaysD");
  bind(txtSickModeDaysSK, "txtSickModeDaysSK");
  bind(txtSickModeDaysS, "txtSickModeDaysS");
  bind(txtDataTermin, "txtDataTermin");
  bind(txtDataDelivery, "txtDataDelivery");
  bind(txtEGNBolen, "txtEGNBolen");
  bind(txtDataPregled, "txtDataPregled");
  bind(txtDataLKK, "txtDataLKK");
  bind(txtDataTELK, "txtDataTELK");
  bind(txtLekar1, "txtLekar1");
  bind(txtLekar2, "txtLekar2");
  bind(txtLekar3, "txtLekar3");
  bind(txtDataIzdaden, "txtDataIzdaden");

  bind(txtNomAmbList, "txtNomAmbList");
  bind(txtIstoiria, "txtIstoiria");
  bind(txtBolnicaIme, "txtBolnicaIme");
  bind(txtBolnicaVid, "txtBolnicaVid");
  bind(txtLekarIme1, "txtLekarIme1");
  bind(txtLekarIme3, "txtLekarIme3");
  bind(txtLKKVid, "txtLKKVid");
  bind(txtKlinika, "txtKlinika");
  bind(txtBolNasMiasto, "txtBolNasMiasto");
  bind(txtBolAddress, "txtBolAddress");
  bind(txtDiagMKBtxt, "txtDiagMKBtxt");
  bind(txtSickReasonTXT, "txtSickReasonTXT");
  bind(txtSickDaysWords, "txtSickDaysWords");
  bind(txtBolenIme1, "txtBolenIme1");
  bind(txtBolenIme2, "txtBolenIme2");
  bind(txtBolenIme3, "txtBolenIme3");
  bind(txtLKKNom, "txtLKKNom");
  bind(txtTELKNom, "txtTELKNom");
  bind(txtLekarFam1, "txtLekarFam1");
  bind(txtLekarFam2, "txtLekarFam2");
  bind(txtLekarFam3, "txtLekarFam3");
  bind(txtNote, "txtNote");
  bind(txtNotice, "txtNotice");

  bind(cboMKBE, "cboMKBE");
  bind(cboReasonE, "cboReasonE");
  bind(cboBolOblast, "cboBolOblast");
  bind(cboMama, "cboMama");

  bind(option1, "option1");
  bind(option2, "option2");
  bind(chkM, "chkM");
  bind(chkF, "chkF");
  bind(chkEGN, "chkEGN");
  bind(chkLNCH, "chkLNCH");
  bind(chkEGN0, "chkEGN0");
  bind(chkLNC, "chkLNC");
  bind(chkLekar, "chkLekar");
  bind(chkLKK, "chkLKK");
  bind(chkSickMode, "chkSickMode");
  bind(optLkkVid, "optLkkVid");

  bind(Command1, "Command1");
  bind(Command4, "Command4");

  // Design values of the controls.
  for (auto* row : {&txtKelv, &txtEGN, &txtBolnicaNom, &txtStartSick, &txtStartWork1, &txtSickDays, &txtDiagMKB,
                    &txtSickReason, &txtSickModeDaysB, &txtSickModeDaysD, &txtSickModeDaysSK, &txtSickModeDaysS,
                    &txtDataTermin, &txtDataDelivery, &txtEGNBolen, &txtDataPregled, &txtDataLKK, &txtDataTELK,
                    &txtLekar1, &txtLekar2, &txtLekar3, &txtDataIzdaden})
    for (TextBox* b : row->items())
      if (b) b->makeOneChar();
  const std::pair<TextBox*, int> maxLengths[] = {
      {txtNomAmbList, 10},     {txtIstoiria, 20},   {txtSickDaysWords, 100}, {txtBolenIme1, 21},
      {txtBolenIme2, 21},      {txtBolenIme3, 42},  {txtLKKNom, 7},          {txtTELKNom, 7},
      {txtLekarFam1, 42},      {txtLekarFam2, 42},  {txtLekarFam3, 42},      {txtNotice, 100}};
  for (const auto& [box, len] : maxLengths) box->setMaxLength(len);
  const std::pair<MultiTextBox*, int> wrappedLengths[] = {
      {txtBolnicaIme, 130},   {txtBolnicaVid, 130}, {txtLekarIme1, 21},   {txtLekarIme3, 42},
      {txtLKKVid, 100},       {txtKlinika, 100},    {txtBolNasMiasto, 50}, {txtBolAddress, 100},
      {txtDiagMKBtxt, 100},   {txtSickReasonTXT, 100}, {txtNote, 0}};
  for (const auto& [box, len] : wrappedLengths) box->setMaxLength(len);
  // Only the program writes the days in words and the notes.
  txtSickDaysWords->setReadOnly(true);
  txtNote->setReadOnly(true);
  cboMama->setStyle(0);
  lblNote->setWordWrap(true);
  lblNote->setVisible(false);
  lblIzdavane->setVisible(false);
  // These six lines are filled by cmdOK_Click of frmBList2014Osiguren, which gives the frame a
  // fixed height for six lines; a wrapped caption would not fit that height.
  for (Label* l : {lblImena, lblAdres, lblRabota, lblRabotaAdres, lblProfes, lblAct}) l->setWordWrap(false);
  lblMama->setVisible(true);
  lblMama->lower();  // it lies under the kinship combo and stands in for it on paper

  BuildBLMenu(*this, QStringLiteral("Проверка в ЗКФ"));

  ApplyEntryScreenLook(*this);

  // Handlers are attached last because they refer to the bound controls. They keep this and the
  // addresses of member arrays, so they are valid only as long as the form exists.
  wireRows();
  wireFreeText();
  wirePairs();
  Command1->Click = [this] { Command1_Click(); };
  Command4->Click = [this] { Command4_Click(); };
  Command4->KeyPress = [this](int& k) { Command4_KeyPress(k); };
}

// ---------------------------------------------------------------------------
// Wiring of the rows of one-character boxes.

void frmTarvelist2014::wireRows() {
  // Every box of every row: a change withdraws Issue and Print.
  for (auto* row : {&txtKelv, &txtEGN, &txtBolnicaNom, &txtStartSick, &txtStartWork1, &txtSickDays, &txtDiagMKB,
                    &txtSickReason, &txtSickModeDaysB, &txtSickModeDaysD, &txtSickModeDaysSK, &txtSickModeDaysS,
                    &txtDataTermin, &txtDataDelivery, &txtEGNBolen, &txtDataPregled, &txtDataLKK, &txtDataTELK,
                    &txtLekar1, &txtLekar2, &txtLekar3, &txtDataIzdaden})
    row->Change = [this](int) { Disable(); };

  // Rows that select a box's content on entry, so the next character replaces it.
  for (auto* row : {&txtKelv, &txtEGN, &txtBolnicaNom, &txtEGNBolen, &txtStartSick, &txtStartWork1, &txtSickDays})
    row->GotFocus = [](int) { BLNullRows::SelectOnEntry(); };

  // Digit rows: a digit or a point moves on, Backspace back, arrows on release.
  for (auto* row : {&txtEGN, &txtBolnicaNom, &txtEGNBolen, &txtStartSick, &txtStartWork1, &txtSickDays,
                    &txtSickReason, &txtDataTermin, &txtDataDelivery, &txtDataPregled, &txtDataLKK, &txtDataTELK,
                    &txtDataIzdaden}) {
    // row is a pointer to a member array and is captured by value. Capturing the loop variable by
    // reference would leave the handler with a dangling reference once the loop has moved on.
    row->KeyPress = [row](int i, int& k) { BLNullRows::DigitKeyPress(*row, i, k); };
    row->KeyUp = [row](int i, int& code, int) { BLNullRows::DigitKeyUp(*row, i, code); };
  }
  // The period, the days in words and the reason do further work after the arrows.
  txtStartSick.KeyUp = [this](int i, int& c, int s) { txtStartSick_KeyUp(i, c, s); };
  // Replaces the KeyUp set by the loop above, so the new handler has to call DigitKeyUp itself.
  // Moved before the loop, this assignment would be overwritten and the period no longer
  // calculated.
  txtStartWork1.KeyUp = [this](int i, int& c, int s) { txtStartWork1_KeyUp(i, c, s); };
  txtSickDays.KeyUp = [this](int i, int& c, int s) { txtSickDays_KeyUp(i, c, s); };
  txtSickDays.LostFocus = [this](int i) { txtSickDays_LostFocus(i); };
  txtSickReason.KeyUp = [this](int i, int& c, int s) { txtSickReason_KeyUp(i, c, s); };
  txtSickReason.LostFocus = [this](int i) { txtSickReason_LostFocus(i); };

  // txtKelv and txtDiagMKB accept letters as well and therefore stay out of the digit rows.
  txtKelv.KeyPress = [this](int i, int& k) { txtKelv_KeyPress(i, k); };
  txtKelv.KeyUp = [this](int i, int& c, int s) { txtKelv_KeyUp(i, c, s); };
  txtDiagMKB.KeyPress = [this](int i, int& k) { txtDiagMKB_KeyPress(i, k); };
  txtDiagMKB.KeyUp = [this](int i, int& c, int s) { txtDiagMKB_KeyUp(i, c, s); };

  // Counts from 1 and is captured by value, so each handler keeps its own row number;
  // txtLekar_KeyUp uses it to find the following row.
  int row = 1;
  for (auto* uin : {&txtLekar1, &txtLekar2, &txtLekar3}) {
    uin->KeyPress = [](int, int& k) { k = KeyDigits(k); };
    uin->KeyUp = [this, row](int i, int& c, int s) { txtLekar_KeyUp(row, i, c, s); };
    ++row;
  }
  for (auto* days : {&txtSickModeDaysB, &txtSickModeDaysD, &txtSickModeDaysSK, &txtSickModeDaysS}) {
    // This filter only checks the character; the focus moves in KeyUp.
    days->KeyPress = [](int, int& k) { k = KeyDigits(k); };
    days->KeyUp = [this, days](int i, int& c, int s) { txtSickModeDays_KeyUp(*days, i, c, s); };
  }
}

// Gives the free-text fields their key filters and makes each change call Disable(). txtNote is
// included although the user cannot type in it: frmNotes writes the accepted notes there, and that
// change has to withdraw the issue as well.
void frmTarvelist2014::wireFreeText() {
  for (Control* b : std::initializer_list<Control*>{
           txtNomAmbList, txtIstoiria, txtBolnicaIme, txtBolnicaVid, txtLekarIme1, txtLekarIme3, txtLKKVid,
           txtKlinika, txtBolNasMiasto, txtBolAddress, txtDiagMKBtxt, txtSickReasonTXT, txtBolenIme1, txtBolenIme2,
           txtBolenIme3, txtLKKNom, txtTELKNom, txtLekarFam1, txtLekarFam2, txtLekarFam3})
    b->KeyPress = [](int& k) { k = KeyEnterTab(k); };
  txtNotice->KeyPress = [this](int& k) { txtNotice_KeyPress(k); };
  txtBolnicaVid->GotFocus = [] { BLNullRows::SelectOnEntry(); };
  for (TextBox* b : {txtNomAmbList, txtIstoiria, txtSickDaysWords, txtBolenIme1, txtBolenIme2, txtBolenIme3,
                     txtLKKNom, txtTELKNom, txtLekarFam1, txtLekarFam2, txtLekarFam3, txtNotice})
    b->Change = [this, b] {
      // A text written by the program is shown from its start.
      if (!b->hasFocus()) b->setCursorPosition(0);
      Disable();
    };
  for (MultiTextBox* b : {txtBolnicaIme, txtBolnicaVid, txtLekarIme1, txtLekarIme3, txtLKKVid, txtKlinika,
                          txtBolNasMiasto, txtBolAddress, txtDiagMKBtxt, txtSickReasonTXT, txtNote})
    b->Change = [this, b] {
      if (!b->hasFocus()) b->moveCursor(QTextCursor::Start);
      Disable();
    };

  // Choosing an entry of a list counts as a change of its text.
  for (ComboBox* c : {cboMKBE, cboReasonE, cboBolOblast, cboMama}) c->Change = [this] { Disable(); };
  cboBolOblast->Click = [this] { Disable(); };
  cboMKBE->Click = [this] { cboMKBE_Click(); };
  cboReasonE->Click = [this] { cboReasonE_Click(); };
  cboMama->Click = [this] {
    cboMama_Click();
    Disable();
  };
}

void frmTarvelist2014::wirePairs() {
  option1->Click = [this] { option1_Click(); };
  option2->Click = [this] { option2_Click(); };
  chkM->Click = [this] { chkM_Click(); };
  chkF->Click = [this] { chkF_Click(); };
  chkEGN->Click = [this] { chkEGN_Click(); };
  chkLNCH->Click = [this] { chkLNCH_Click(); };
  chkEGN0->Click = [this] { chkEGN0_Click(); };
  chkLNC->Click = [this] { chkLNC_Click(); };
  chkLekar->Click = [this] { chkLekar_Click(); };
  chkLKK->Click = [this] { chkLKK_Click(); };
  // One handler serves the whole array and receives the index of the box clicked.
  chkSickMode.Click = [this](int i) { chkSickMode_Click(i); };
  optLkkVid.Click = [this](int i) { optLkkVid_Click(i); };
  // Enter moves on from these tick boxes; typed characters do not reach them.
  for (CheckBox* c : {option1, option2, chkM, chkEGN, chkLekar, chkLKK})
    c->KeyPress = [](int& k) { k = KeyEnterOnlyKeepSpace(k); };
  chkSickMode.KeyPress = [](int, int& k) { k = KeyEnterOnlyKeepSpace(k); };
}

// ---------------------------------------------------------------------------
// Row handlers.

void frmTarvelist2014::txtKelv_KeyPress(int index, int& keyAscii) {
  // Box 0 takes the series letter or a digit through its own list; the digit filter below would
  // refuse the letter.
  if (index == 0) {
    keyAscii = KeyAllowed(keyAscii, QString::fromLatin1(kNumberAllowed));
    return;
  }
  // KeyDigitBox fills this in by reference; it tells where the focus should go, apart from the key
  // that is returned.
  double action = 0;
  keyAscii = KeyDigitBox(keyAscii, action);
  // A digit moves on when its key is released; a point moves on here.
  if (action == 1 && index < 11) focusBox(txtKelv, index + 1);
  // Backspace never leads back to the series letter.
  if (action == 2 && index > 1) focusBox(txtKelv, index - 1);
}

// Moves on after a digit or one of the three letters, compared as key codes. From the last box,
// index 11, a Tab leaves the row for the next control in the tab order.
void frmTarvelist2014::txtKelv_KeyUp(int index, int& keyCode, int) {
  if (isDigitKey(keyCode) || keyCode == 'E' || keyCode == 'P' || keyCode == 'H') {
    if (index == 11)
      SendKeys(QStringLiteral("{Tab}"));
    else
      focusBox(txtKelv, index + 1);
  } else if (keyCode == kVkLeft && index > 0) {
    focusBox(txtKelv, index - 1);
  } else if (keyCode == kVkRight && index < 11) {
    focusBox(txtKelv, index + 1);
  }
}

void frmTarvelist2014::txtDiagMKB_KeyPress(int, int& keyAscii) {
  keyAscii = KeyAllowed(keyAscii, QString::fromLatin1(kICDAllowed));
}

void frmTarvelist2014::txtDiagMKB_KeyUp(int index, int& keyCode, int) {
  // 106 is the multiply key of the numeric keypad, the other way to type the "*" that the filter
  // accepts. The row has five boxes; after the last one the focus goes to the reason code.
  if (isDigitKey(keyCode) || (keyCode >= 'A' && keyCode <= 'Z') || keyCode == 106) {
    if (index == 4)
      focusBox(txtSickReason, 0);
    else
      focusBox(txtDiagMKB, index + 1);
  } else if (keyCode == kVkLeft && index > 0) {
    focusBox(txtDiagMKB, index - 1);
  } else if (keyCode == kVkRight && index < 4) {
    focusBox(txtDiagMKB, index + 1);
  }
}

// The three УИН rows run into each other: the release of any key but the
// cursor keys moves on, from the last box of a row to the next row.
void frmTarvelist2014::txtLekar_KeyUp(int row, int index, int& keyCode, int) {
  ControlArray<TextBox>* rows[] = {&txtLekar1, &txtLekar2, &txtLekar3};
  // row counts from 1, so rows[row - 1] is the row in hand and rows[row] further down is the next
  // one. The test row < 3 keeps that second access inside the array.
  ControlArray<TextBox>& r = *rows[row - 1];
  if (keyCode == kVkDelete || keyCode == kVkHome || keyCode == kVkEnd) return;
  // The left arrow always returns here; in box 0 it does nothing, so it can never fall through to
  // the step forward below.
  if (keyCode == kVkLeft) {
    if (index > 0) focusBox(r, index - 1);
    return;
  }
  if (index < 9)
    focusBox(r, index + 1);
  else if (row < 3)
    focusBox(*rows[row], 0);
  else
    SendKeys(QStringLiteral("{Tab}"));
}

void frmTarvelist2014::txtSickModeDays_KeyUp(ControlArray<TextBox>& row, int index, int&, int) {
  // The key is not looked at: any release moves on until the third box, where the focus stays.
  if (index < 2) focusBox(row, index + 1);
}

void frmTarvelist2014::txtNotice_KeyPress(int& keyAscii) {
  keyAscii = KeyCyrAllowed(keyAscii, QString::fromLatin1(kNoticeAllowed));
}

void frmTarvelist2014::Command4_KeyPress(int& keyAscii) { keyAscii = KeyEnterOnlyKeepSpace(keyAscii); }

namespace {
// Keys whose release starts no calculation or lookup in the date and reason rows.
bool movesOnly(int code) {
  return code == kVkDelete || code == kVkHome || code == kVkEnd || code == kVkLeft || code == kVkRight;
}
}  // namespace

void frmTarvelist2014::txtStartSick_KeyUp(int index, int& keyCode, int) {
  BLNullRows::DigitKeyUp(txtStartSick, index, keyCode);
  // Tried after every other key. ComputePeriod returns without a count until both rows hold valid
  // dates, so the days normally appear with the last digit typed.
  if (!movesOnly(keyCode)) ComputePeriod();
}

void frmTarvelist2014::txtStartWork1_KeyUp(int index, int& keyCode, int) {
  BLNullRows::DigitKeyUp(txtStartWork1, index, keyCode);
  if (!movesOnly(keyCode)) ComputePeriod();
}

void frmTarvelist2014::txtSickDays_KeyUp(int index, int& keyCode, int) {
  BLNullRows::DigitKeyUp(txtSickDays, index, keyCode);
  WriteDaysInWords();
}

// Also covers a day count that changed without a key release inside the row.
void frmTarvelist2014::txtSickDays_LostFocus(int) { WriteDaysInWords(); }

void frmTarvelist2014::txtSickReason_KeyUp(int index, int& keyCode, int) {
  BLNullRows::DigitKeyUp(txtSickReason, index, keyCode);
  // The lookup reads both boxes again on each key, so the reason's name follows the code as it is
  // typed.
  if (!movesOnly(keyCode)) LookUpReason(false);
}

// Tells the lookup whether box 0 was left, since the code may then still be half typed.
void frmTarvelist2014::txtSickReason_LostFocus(int index) { LookUpReason(index == 0); }

// ---------------------------------------------------------------------------
// Derived values.

void frmTarvelist2014::ComputePeriod() {
  // With either date row empty there is no period to judge, and the refusal message may be shown
  // again for the next one.
  if (txtStartSick.joined().isEmpty() || txtStartWork1.joined().isEmpty()) {
    periodRefused_ = false;
    return;
  }
  const QDate from = rowDate(txtStartSick);
  const QDate to = rowDate(txtStartWork1);
  // While a date is incomplete, or the end lies before the start, the day count and periodRefused_
  // stay as they were.
  if (!from.isValid() || !to.isValid()) return;
  if (to < from) return;
  // Both end days count: from 1 to 5 March daysTo() gives 4, and the leave lasts 5 days. A
  // difference of 998 is thus the longest that is accepted.
  const qint64 days = from.daysTo(to) + 1;
  if (days > 999) {
    // Three day boxes cannot hold the count: cutting it would issue a wrong
    // period, so the count is refused and nothing stale stays in the boxes.
    // The user is told once, not again at every key while mending the dates.
    SpreadOverRow(txtSickDays, QString());
    txtSickDaysWords->setText(QString());
    if (!periodRefused_) {
      // Set before the message opens, so a handler that runs while it is on the screen finds the
      // user already told.
      periodRefused_ = true;
      MsgBox(QStringLiteral("Периодът на отпуска е %1 календарни дни. Болничният лист не може да бъде "
                            "издаден за повече от 999 дни - проверете датите \"В отпуск от\" и \"В отпуск до\".")
                 .arg(days),
             vbExclamation);
    }
    return;
  }
  // A period within the limit allows the message again if a later change exceeds it.
  periodRefused_ = false;
  SpreadOverRow(txtSickDays, QString::number(days));
  WriteDaysInWords();
}

void frmTarvelist2014::WriteDaysInWords() {
  // The joined boxes are read as a number: "1", "4" and an empty box give 14. An empty row counts
  // as 0.
  txtSickDaysWords->setText(NumToWords(leadingNumber(txtSickDays.joined())));
}

void frmTarvelist2014::LookUpReason(bool onLostFocusOfBox0) {
  const QString a = boxText(txtSickReason, 0);
  const QString b = boxText(txtSickReason, 1);
  // An empty box and a "0" are treated alike, so "0" followed by "5" is still looked up as code 5.
  const auto blank = [](const QString& s) { return s.isEmpty() || s == QLatin1String("0"); };
  if (blank(a) && blank(b)) return;
  // When box 0 is left blank the second digit may still be coming, so the present choice is not
  // disturbed.
  if (onLostFocusOfBox0 && blank(a)) return;
  // A single digit is looked up at once: "1" with an empty second box is code 1, and a following
  // "2" makes it 12.
  const double code = leadingNumber(a + b);
  for (int i = 0; i < cboReasonE->ListCount(); ++i) {
    if (cboReasonE->ItemData(i) == code) {
      if (cboReasonE->ListIndex() == i)
        cboReasonE_Click();  // already chosen: the picker still puts the code back in shape
      else
        cboReasonE->setListIndex(i);
      return;
    }
  }
  // A code that names no reason chooses none, and no name of an earlier choice stays beside it.
  if (cboReasonE->ListIndex() != -1) cboReasonE->setListIndex(-1);
  txtSickReasonTXT->setText(QString());
}

// ---------------------------------------------------------------------------
// Pickers.

void frmTarvelist2014::cboMKBE_Click() {
  const QString text = cboMKBE->Text().trimmed();
  // A diagnosis line reads code, "::", name. For "J20.9::text" sep is 5, the code fills the five
  // boxes, and the name starts at sep + 2. Codes longer than five characters are cut to the width
  // of the row.
  const int sep = text.indexOf(QLatin1String("::"));
  if (sep < 0) return;  // not a diagnosis line
  SpreadOverRow(txtDiagMKB, text.left(sep).left(5));
  txtDiagMKBtxt->setText(text.mid(sep + 2).trimmed());
}

void frmTarvelist2014::cboReasonE_Click() {
  const int i = cboReasonE->ListIndex();
  // An index of -1 means nothing is chosen, for example after LookUpReason has dropped the
  // selection; the boxes then keep what was typed.
  if (i < 0) return;
  const QString code = QString::number(cboReasonE->ItemData(i));
  // Rewrites the typed code from the list's number, one character to a box: 12 gives "1" and "2",
  // and a typed "05" gets "5" in the first box.
  txtSickReason[0]->setText(CharAt(code, 0));
  txtSickReason[1]->setText(CharAt(code, 1));
  txtSickReasonTXT->setText(cboReasonE->List(i));
}

void frmTarvelist2014::cboMama_Click() { lblMama->setCaption(cboMama->Text()); }

// ---------------------------------------------------------------------------
// Tick boxes: exclusive pairs.

void frmTarvelist2014::withdrawIssue() { mnuGo->setEnabled(false); }

// PairClick takes the clicked box first and its partner second. The handler of the partner passes
// them the other way round, so swapping the arguments would make the wrong box yield.
void frmTarvelist2014::option1_Click() {
  BLNullRows::PairClick(option1, option2);
  withdrawIssue();
}
void frmTarvelist2014::option2_Click() {
  BLNullRows::PairClick(option2, option1);
  withdrawIssue();
}
void frmTarvelist2014::chkM_Click() {
  BLNullRows::PairClick(chkM, chkF);
  withdrawIssue();
}
void frmTarvelist2014::chkF_Click() {
  BLNullRows::PairClick(chkF, chkM);
  withdrawIssue();
}
// The kind of the insured person's identifier withdraws nothing.
void frmTarvelist2014::chkEGN_Click() {
  BLNullRows::PairClick(chkEGN, chkLNCH);
}
void frmTarvelist2014::chkLNCH_Click() {
  BLNullRows::PairClick(chkLNCH, chkEGN);
}
void frmTarvelist2014::chkEGN0_Click() {
  BLNullRows::PairClick(chkEGN0, chkLNC);
  withdrawIssue();
}
void frmTarvelist2014::chkLNC_Click() {
  BLNullRows::PairClick(chkLNC, chkEGN0);
  withdrawIssue();
}
void frmTarvelist2014::chkLekar_Click() {
  BLNullRows::PairClick(chkLekar, chkLKK);
  withdrawIssue();
}
void frmTarvelist2014::chkLKK_Click() {
  BLNullRows::PairClick(chkLKK, chkLekar);
  withdrawIssue();
  // Read after PairClick, which may change the box. Label41 and txtLKKVid are shown when the click
  // leaves chkLKK ticked and are hidden otherwise.
  const bool lkk = chkLKK->Value() == 1;
  Label41->setVisible(lkk);
  txtLKKVid->setVisible(lkk);
}
void frmTarvelist2014::chkSickMode_Click(int) { withdrawIssue(); }
// Goes through Disable(), as a change of text does, and not through withdrawIssue() like the tick
// boxes above.
void frmTarvelist2014::optLkkVid_Click(int) { Disable(); }
