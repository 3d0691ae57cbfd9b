/*
 * Looks up one stored sick leave by its number and state, shows a summary of it and exports it
 * again. cmdGo_Click asks GetBLInfoText for the summary and the record's number, keeps the latter
 * in found_ and unfolds the window. cmdExp_Click then passes found_ to ExportBL2 with the number
 * and state read from the controls at that moment. Command1_Click folds the window for the next
 * search. A successful search disables "Търсене" until Command1_Click enables it again, and an
 * export disables "Експорт" until the next successful search.
 */
#include "reports/frmExport2.h"

#include "common/core/shared.h"
#include "common/ui/keyfilters.h"
#include "platform/core/msgbox.h"
#include "reports/core/blinfo.h"
#include "reports/exports.h"
#include "reports/numberrow.h"
#include "sickleave/forms/blnullrows.h"

namespace {

// The search row ends at 1200 + 375 = 1575 and the export row at 4800 + 375 = 5175, so each height
// closes a little below its own row of buttons.
constexpr int kCollapsed = 2010, kExpanded = 5655;

std::vector<ControlSpec> Layout() {
  std::vector<ControlSpec> s;
  s.push_back({Kind::Frame, "Frame1", -1, "", 120, 0, 5295, 1095});
  s.push_back({Kind::Label, "Label1", -1, "№ на болничен лист:", 120, 240, 1935, 255, "Frame1"});
  // The boxes are 255 wide but 240 apart, so neighbours overlap by 15 and read as one strip. The
  // twelfth starts at 2040 + 240 * 11 = 4680 and ends at 4935, inside the frame's 5295.
  for (int i = 0; i < 12; ++i)
    s.push_back({Kind::TextBox, "txtKelv", i, "", 2040 + 240 * i, 240, 255, 285, "Frame1", -1, kOneChar});
  s.push_back({Kind::Label, "Label2", -1, "Болничният лист е:", 120, 600, 1815, 255, "Frame1"});
  s.push_back({Kind::CheckBox, "chkIzdaden", -1, "издаване", 1920, 600, 1095, 255, "Frame1"});
  s.push_back({Kind::CheckBox, "chkAnuliran", -1, "анулиране", 3240, 600, 1215, 255, "Frame1"});
  s.push_back({Kind::CommandButton, "cmdExp", -1, "Експорт", 120, 4800, 1695, 375});
  s.push_back({Kind::CommandButton, "cmdExit", -1, "Изход", 4080, 4800, 1335, 375});
  s.push_back({Kind::CommandButton, "cmdGo", -1, "Търсене", 120, 1200, 1815, 375});
  // Ends short of "Изход", which joins this row while the window is collapsed.
  s.push_back({Kind::CommandButton, "Command1", -1, "Ново търсене", 2040, 1200, 2010, 375});
  s.push_back({Kind::Frame, "Frame2", -1, "Информация за БЛ", 120, 1680, 5295, 3015});
  s.push_back({Kind::Label, "lblData", -1, "", 120, 240, 5055, 2655, "Frame2"});
  return s;
}

}  // namespace

frmExport2::frmExport2() : FormBase(QStringLiteral("frmExport2")) {
  setCaption(QStringLiteral("Повторен експорт на БЛ"));
  const std::vector<ControlSpec> specs = Layout();
  build(specs.data(), specs.size());
  setWidth(5660);
  setHeight(kExpanded);
  // Each bind finds its control by the name given in Layout, so a renamed row there needs the same
  // change here, and build must have run before.
  bind(Frame1, "Frame1");
  bind(Frame2, "Frame2");
  bind(Label1, "Label1");
  bind(Label2, "Label2");
  bind(lblData, "lblData");
  bind(txtKelv, "txtKelv");
  bind(chkIzdaden, "chkIzdaden");
  bind(chkAnuliran, "chkAnuliran");
  bind(cmdGo, "cmdGo");
  bind(Command1, "Command1");
  bind(cmdExp, "cmdExp");
  bind(cmdExit, "cmdExit");
  lblData->setWordWrap(true);
  lblData->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  txtKelv.GotFocus = [this](int i) { txtKelv_GotFocus(i); };
  txtKelv.KeyPress = [this](int i, int& k) { txtKelv_KeyPress(i, k); };
  txtKelv.KeyUp = [this](int i, int& k, int s) { txtKelv_KeyUp(i, k, s); };
  chkIzdaden->Click = [this] { chkIzdaden_Click(); };
  chkAnuliran->Click = [this] { chkAnuliran_Click(); };
  cmdGo->Click = [this] { cmdGo_Click(); };
  cmdExp->Click = [this] { cmdExp_Click(); };
  Command1->Click = [this] { Command1_Click(); };
  cmdExit->Click = [this] { cmdExit_Click(); };
}

void frmExport2::Form_Load() { Collapse(); }

void frmExport2::Collapse() {
  // Only the number, the state and the search row show; "Изход" joins that row.
  setHeight(kCollapsed);
  // "Изход" normally stands beside "Експорт" at 4800, which the collapsed window cuts off. It
  // moves up to 1200 so that the window can still be left, and cmdGo_Click moves it back.
  cmdExit->setTop(cmdGo->top());
}

void frmExport2::chkIzdaden_Click() { BLNullRows::PairClick(chkIzdaden, chkAnuliran); }
void frmExport2::chkAnuliran_Click() { BLNullRows::PairClick(chkAnuliran, chkIzdaden); }

// The result is the state code that GetBLInfoText and ExportBL2 take. Callers must stop on a
// negative value without a message of their own, as the user has already been told.
int frmExport2::ChosenState() {
  if (chkIzdaden->Value() == 1) return 0;
  if (chkAnuliran->Value() == 1) return 1;
  MsgBox(QStringLiteral("Изберете състояние на БЛ - издаден или анулиран!"), vbOKOnly);
  return -1;
}

void frmExport2::cmdGo_Click() {
  const QString number = NumberRow::Joined(txtKelv, false);
  const int state = ChosenState();
  if (state < 0) return;
  int recordNumber = 0;
  QString summary;
  const QString status = GetBLInfoText(QStringLiteral("KelvatchNumber"), number.toUpper(), state,
                                       ClientMedInsRegNumber, recordNumber, summary);
  // The first character of the status decides: "0" goes on, "2" means no such record, and
  // otherwise the text after that character is the message. On failure the method returns before
  // found_, the summary or the window's size is touched.
  if (!status.startsWith(QLatin1Char('0'))) {
    MsgBox(status.startsWith(QLatin1Char('2')) ? QStringLiteral("Липсва издаден болничен лист с номер ") + number.toUpper()
                                               : status.mid(1),
           vbOKOnly);
    return;
  }
  // The label breaks its lines at a bare "\n", so the "\r" is dropped, in a copy made for display.
  lblData->setCaption(QString(summary).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  setHeight(kExpanded);
  cmdExit->setTop(cmdExp->top());
  found_ = recordNumber;
  cmdGo->setEnabled(false);
  cmdExp->setEnabled(true);
}

void frmExport2::cmdExp_Click() {
  const int state = ChosenState();
  if (state < 0) return;
  ExportBL2(NumberRow::Joined(txtKelv, false), found_, state);
  // This happens whatever the outcome was: ExportBL2 returns nothing and reports to the user
  // itself.
  cmdExp->setEnabled(false);
}

// Only the search button and the window's size change here. The typed number, the ticks and found_
// stay, so the next search can start from the previous number.
void frmExport2::Command1_Click() {
  cmdGo->setEnabled(true);
  Collapse();
}

void frmExport2::cmdExit_Click() {
  Hide();
  Unload();
}

void frmExport2::txtKelv_GotFocus(int) { BLNullRows::SelectOnEntry(); }

void frmExport2::txtKelv_KeyPress(int index, int& keyAscii) {
  // The series letter is E or P; the digits' boxes take any character.
  if (index == 0) keyAscii = KeyAllowed(keyAscii, QStringLiteral("E~P~0~1~2~3~4~5~6~7~8~9~"));
}

// The lambda tells NumberRow::KeyUp which keys count as input for a box: the digit keys and the
// keys E, P and H, compared as upper-case key codes.
void frmExport2::txtKelv_KeyUp(int index, int& keyCode, int) {
  NumberRow::KeyUp(txtKelv, index, keyCode,
                   [](int k) { return NumberRow::DigitKey(k) || k == 'E' || k == 'P' || k == 'H'; });
}
