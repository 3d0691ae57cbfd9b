/*
 * Lets the user choose one of five reports, opens only the boxes that belong to it and passes the
 * typed criterion to MakeSpravka. The optRep index ties the parts together: Layout places the
 * option, optRep_Click enables its boxes, and cmdSpravka_Click turns them into a report kind and
 * up to three values. A change to the order or number of the reports therefore has to be made in
 * all three places. Dates and numbers are typed one character per box and joined only when the
 * report is asked for.
 */
#include "reports/frmSpravki.h"

#include "common/core/dates.h"
#include "common/ui/keyfilters.h"
#include "platform/core/msgbox.h"
#include "reports/makespravka.h"
#include "reports/numberrow.h"
#include "sickleave/forms/blnullrows.h"

namespace {

// The step is smaller than the width, so neighbouring boxes overlap by 15 and look like one
// divided field.
constexpr int kBoxW = 255, kBoxH = 285, kStep = 240;

// Adds one control array whose index runs from left to right. Eight boxes from 2880 end at 2880 +
// 7 * 240 + 255 = 4815, which leaves room for the "до" at 4860.
void Boxes(std::vector<ControlSpec>& s, const char* name, int count, int left, int top) {
  for (int i = 0; i < count; ++i)
    s.push_back({Kind::TextBox, name, i, "", left + i * kStep, top, kBoxW, kBoxH, "Frame1", -1, kOneChar});
}

// Eight date boxes with the day, month and year letters under them.
void DateBoxes(std::vector<ControlSpec>& s, const char* name, const char* letters, int left, int top) {
  Boxes(s, name, 8, left, top);
  static const char* const kLetters[8] = {"д", "д", "м", "м", "г", "г", "г", "г"};
  // Each letter has the left edge and width of its box and starts where the box ends. The order of
  // two, two and four is the one RowDate relies on when it cuts the row into day, month and year.
  for (int i = 0; i < 8; ++i)
    s.push_back({Kind::Label, letters, i, kLetters[i], left + i * kStep, top + kBoxH, kBoxW, 210, "Frame1", -1,
                 kCentered});
}

std::vector<ControlSpec> Layout() {
  std::vector<ControlSpec> s;
  s.push_back({Kind::Frame, "Frame1", -1, "", 120, 60, 7440, 4080});
  s.push_back({Kind::OptionButton, "optRep", 0, "Издадени БЛ през периода от:", 120, 240, 2700, 495, "Frame1"});
  DateBoxes(s, "txtPer1", "lblPer1", 2880, 360);
  s.push_back({Kind::Label, "Label1", -1, "до", 4860, 390, 270, 255, "Frame1"});
  DateBoxes(s, "txtPer2", "lblPer2", 5160, 360);
  s.push_back({Kind::OptionButton, "optRep", 1, "ЕГН/ ЛНЧ:", 120, 720, 1150, 495, "Frame1"});
  Boxes(s, "txtEGN", 10, 1320, 840);
  s.push_back({Kind::OptionButton, "optRep", 2, "Име на лицето:", 120, 1320, 1600, 495, "Frame1"});
  s.push_back({Kind::TextBox, "txtEGNIme1", -1, "", 1800, 1440, 2600, 285, "Frame1", -1, 0, 21});
  s.push_back({Kind::TextBox, "txtEGNIme2", -1, "", 4500, 1440, 2600, 285, "Frame1", -1, 0, 21});
  s.push_back({Kind::TextBox, "txtEGNIme3", -1, "", 1800, 1800, 5300, 285, "Frame1", -1, 0, 42});
  s.push_back({Kind::OptionButton, "optRep", 3, "Период на врем. неработосп. от:", 120, 2160, 2850, 495, "Frame1"});
  DateBoxes(s, "txtPerB1", "lblPerB1", 3000, 2280);
  s.push_back({Kind::Label, "Label2", -1, "до", 4980, 2310, 270, 255, "Frame1"});
  DateBoxes(s, "txtPerB2", "lblPerB2", 5280, 2280);
  s.push_back({Kind::OptionButton, "optRep", 4, "№ на БЛ:", 120, 2760, 1050, 495, "Frame1"});
  Boxes(s, "txtKelv", 12, 1200, 2880);
  s.push_back({Kind::CommandButton, "cmdSpravka", -1, "Справка", 120, 3480, 1815, 420, "Frame1"});
  s.push_back({Kind::CommandButton, "cmdExit", -1, "Отказ", 5280, 3480, 1815, 420, "Frame1"});
  return s;
}

// A date row as the report takes it: year, month and day joined by "-".
QString RowDate(const ControlArray<TextBox>& row) {
  // Joins the boxes from one index to another, both included. A row typed as 0 5 0 3 2 0 2 4 gives
  // "2024", "03" and "05", so the date is "2024-03-05". Nothing is checked here: an empty row
  // gives "--".
  auto part = [&row](int from, int to) {
    QString s;
    for (int i = from; i <= to; ++i) s += row[i]->Text();
    return s;
  };
  return part(4, 7) + QLatin1Char('-') + part(2, 3) + QLatin1Char('-') + part(0, 1);
}

}  // namespace

// Binds the members by the names used in Layout, then gives rows that behave alike their handlers
// in loops. The lambdas keep a copy of the row pointer, which points to a member of this form and
// so stays valid as long as the form does.
frmSpravki::frmSpravki() : FormBase(QStringLiteral("frmSpravki")) {
  setCaption(QStringLiteral("Справки - версия 2.0"));
  const std::vector<ControlSpec> specs = Layout();
  build(specs.data(), specs.size());
  setWidth(7800);
  setHeight(4700);
  bind(Frame1, "Frame1");
  bind(optRep, "optRep");
  bind(txtPer1, "txtPer1");
  bind(txtPer2, "txtPer2");
  bind(txtEGN, "txtEGN");
  bind(txtPerB1, "txtPerB1");
  bind(txtPerB2, "txtPerB2");
  bind(txtKelv, "txtKelv");
  bind(txtEGNIme1, "txtEGNIme1");
  bind(txtEGNIme2, "txtEGNIme2");
  bind(txtEGNIme3, "txtEGNIme3");
  bind(cmdSpravka, "cmdSpravka");
  bind(cmdExit, "cmdExit");

  optRep.Click = [this](int i) { optRep_Click(i); };
  for (ControlArray<TextBox>* row : {&txtPer1, &txtPer2, &txtEGN, &txtPerB1, &txtPerB2, &txtKelv})
    row->GotFocus = [](int) { BLNullRows::SelectOnEntry(); };
  // txtKelv is left out because its number begins with a letter; it gets its own key handlers
  // below.
  for (ControlArray<TextBox>* row : {&txtPer1, &txtPer2, &txtEGN, &txtPerB1, &txtPerB2})
    row->KeyPress = [this, row](int i, int& k) { digitRow_KeyPress(*row, i, k); };
  // The incapacity-period rows have no arrow keys.
  for (ControlArray<TextBox>* row : {&txtPer1, &txtPer2, &txtEGN})
    row->KeyUp = [row](int i, int& k, int) { BLNullRows::DigitKeyUp(*row, i, k); };
  txtKelv.KeyPress = [this](int i, int& k) { txtKelv_KeyPress(i, k); };
  txtKelv.KeyUp = [this](int i, int& k, int s) { txtKelv_KeyUp(i, k, s); };
  cmdSpravka->Click = [this] { cmdSpravka_Click(); };
  cmdExit->Click = [this] { cmdExit_Click(); };
}

// Selects by kind, so new text boxes are covered too. Labels, option buttons and command buttons
// stay usable, and another report can still be chosen.
void frmSpravki::DisableControls() {
  for (Control* c : Controls())
    if (c->kind() == Kind::TextBox || c->kind() == Kind::CheckBox) c->setEnabled(false);
}

void frmSpravki::optRep_Click(int index) {
  // Only the option that is now set goes on; a click event from one that is not set must not
  // change the boxes.
  if (!optRep[index]->Value()) return;
  // First everything is closed, then the chosen boxes are opened, and the focus comes last,
  // because a disabled box cannot take it.
  DisableControls();
  auto enable = [](const ControlArray<TextBox>& row) {
    for (int i = 0; i < row.count(); ++i) row[i]->setEnabled(true);
  };
  switch (index) {
    case 0:
      enable(txtPer1);
      enable(txtPer2);
      txtPer1[0]->setFocus();
      break;
    case 1:
      enable(txtEGN);
      txtEGN[0]->setFocus();
      break;
    case 2:
      for (TextBox* t : {txtEGNIme1, txtEGNIme2, txtEGNIme3}) t->setEnabled(true);
      txtEGNIme1->setFocus();
      break;
    case 3:
      enable(txtPerB1);
      enable(txtPerB2);
      txtPerB1[0]->setFocus();
      break;
    case 4:
      enable(txtKelv);
      txtKelv[0]->setFocus();
      break;
  }
}

void frmSpravki::cmdSpravka_Click() {
  int chosen = -1;
  // The index stays at -1 when no option is set, which the next test turns into a message.
  for (int i = 0; i < optRep.count(); ++i)
    if (optRep[i]->Value()) chosen = i;
  if (chosen < 0) {
    MsgBox(QStringLiteral("Не е избрана справка!"), vbOKOnly);
    return;
  }
  // Values that a report kind does not use stay empty.
  QString kind, v1, v2, v3;
  switch (chosen) {
    case 0:
      kind = QStringLiteral("DateIssued");
      v1 = RowDate(txtPer1);
      v2 = RowDate(txtPer2);
      break;
    case 1:
      // This kind differs from the "Insured" of the next case only in its first letter: the small
      // one searches by identifier, the capital one by the three names. The case must be kept.
      kind = QStringLiteral("insured");
      v1 = NumberRow::Joined(txtEGN, false);
      break;
    case 2:
      kind = QStringLiteral("Insured");
      v1 = txtEGNIme1->Text();
      v2 = txtEGNIme2->Text();
      v3 = txtEGNIme3->Text();
      break;
    case 3:
      kind = QStringLiteral("SickLeaveStartDate");
      v1 = RowDate(txtPerB1);
      v2 = RowDate(txtPerB2);
      break;
    case 4: {
      kind = QStringLiteral("KelvatchNumber");
      const QString n = NumberRow::Joined(txtKelv, false);
      // Only the first character, the series letter, is converted, and the digits follow
      // unchanged. An empty number is passed on as it is, so ConvSeria is not called without a
      // character.
      v1 = n.isEmpty() ? n : ConvSeria(n.left(1), 0) + n.mid(1);
      break;
    }
  }
  const QString result = MakeSpravka(kind, v1, v2, v3);
  // "0" and "2" end quietly here. With other results, the text after the first character is the
  // message for the user.
  if (result != QLatin1String("0") && result != QLatin1String("2")) MsgBox(result.mid(1), vbOKOnly);
}

void frmSpravki::cmdExit_Click() {
  Hide();
  Unload();
}

// One handler serves the five digit rows; the row comes as a parameter because the index alone
// does not tell which of them was typed in.
void frmSpravki::digitRow_KeyPress(ControlArray<TextBox>& row, int index, int& keyAscii) {
  BLNullRows::DigitKeyPress(row, index, keyAscii);
}

void frmSpravki::txtKelv_KeyPress(int, int& keyAscii) {
  keyAscii = KeyAllowed(keyAscii, QStringLiteral("E~0~1~2~3~4~5~6~7~8~9~"));
}

void frmSpravki::txtKelv_KeyUp(int index, int& keyCode, int) {
  // Digit keys, letter keys and the multiply key count as input for a number box; NumberRow::KeyUp
  // does the rest.
  NumberRow::KeyUp(txtKelv, index, keyCode, [](int k) {
    return NumberRow::DigitKey(k) || NumberRow::LetterKey(k) || k == NumberRow::kMultiply;
  });
}
