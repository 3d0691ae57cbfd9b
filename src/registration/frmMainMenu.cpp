/*
 * Builds the main menu from a layout table and turns its buttons into calls of the functions held
 * in MenuHooks; the ranges window and the program's end are reached directly. Issue and correction
 * first obtain a number through takeNextNumber and hand it on with a leading E and the number of
 * its range. Several handlers leave the chosen operation in the shared BLMode or MenuAction before
 * the hook runs. A hook that is not set opens no window.
 */
#include "registration/frmMainMenu.h"

#include "common/core/shared.h"
#include "platform/core/msgbox.h"
#include "platform/ui/app.h"
#include "registration/frmBigForm.h"
#include "registration/frmNomera.h"
#include "registration/menuhooks.h"
#include "registration/numbersstore.h"

namespace {

// The step exceeds the button height by 60, which is the gap between buttons: button 2 starts at
// 300 + 2 * 510 = 1320 and ends at 1770, button 3 starts at 1830.
constexpr int kButtonW = 6000, kButtonH = 450, kButtonStep = 510;

// Positions are relative to the parent named last. The exit button has no parent, so its left of
// 300 equals the frame's 120 plus the 180 of the buttons inside it. The frame ends at 120 + 5010 =
// 5130 and the exit button starts at 5250.
const ControlSpec kLayout[] = {
    {Kind::Frame, "Frame1", -1, "Операция", 120, 120, 6360, 300 + 9 * kButtonStep + 120},
    {Kind::CommandButton, "cmdBLOK", -1, "Издаване на БЛ", 180, 300 + 0 * kButtonStep, kButtonW, kButtonH, "Frame1"},
    {Kind::CommandButton, "cmdBLDel", -1, "Корекция на БЛ", 180, 300 + 1 * kButtonStep, kButtonW, kButtonH, "Frame1"},
    {Kind::CommandButton, "Command3", -1, "Анулиране на БЛ", 180, 300 + 2 * kButtonStep, kButtonW, kButtonH, "Frame1"},
    {Kind::CommandButton, "cmdBLExport", -1, "Експорт на БЛ", 180, 300 + 3 * kButtonStep, kButtonW, kButtonH, "Frame1"},
    {Kind::CommandButton, "cmdExport2", -1, "Повторен експорт на БЛ", 180, 300 + 4 * kButtonStep, kButtonW, kButtonH,
     "Frame1"},
    {Kind::CommandButton, "Command1", -1, "Подаване на файл към ЗКФ", 180, 300 + 5 * kButtonStep, kButtonW, kButtonH,
     "Frame1"},
    {Kind::CommandButton, "Command2", -1, "Отпечатване на БЛ", 180, 300 + 6 * kButtonStep, kButtonW, kButtonH,
     "Frame1"},
    {Kind::CommandButton, "Command4", -1, "Въвеждане на диапазони от номера на болнични листове", 180,
     300 + 7 * kButtonStep, kButtonW, kButtonH, "Frame1"},
    {Kind::CommandButton, "Command5", -1, "Справки", 180, 300 + 8 * kButtonStep, kButtonW, kButtonH, "Frame1"},
    {Kind::CommandButton, "cmdExit", -1, "Изход от програмата", 300, 300 + 9 * kButtonStep + 360, kButtonW, kButtonH},
};

// The next free number for a new sick leave, or an empty text when the user
// cannot go on: no open range, or fewer than ten free numbers and the answer
// was not Yes. The two buttons word the question apart by one blank.
QString takeNextNumber(int& diapNum, const QString& questionTail) {
  // diapNum travels by reference through here to the caller, which passes it to the hook together
  // with the number.
  const QString next = GetNextNum(diapNum);
  if (next.isEmpty()) {
    MsgBox(QStringLiteral("Не е въведен диапазон със свободни номера на БЛ!"), vbOKOnly);
    return QString();
  }
  int freeCount = 0;
  CountFreeNums(freeCount);  // the count decides, a failure only lowers it
  // With 10 free numbers nothing is asked; with 9 the question appears, and an answer other than
  // Yes ends in the same empty text as a missing range.
  if (freeCount <= 9 &&
      MsgBox(QStringLiteral("Остават ") + QString::number(freeCount) + questionTail, vbYesNo | vbCritical) != vbYes)
    return QString();
  return next;
}

// Calling an empty std::function throws std::bad_function_call, hence the test.
void run(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace

frmMainMenu::frmMainMenu() : FormBase(QStringLiteral("frmMainMenu")) {
  setCaption(QStringLiteral("Вирк - версия 2.0"));
  setWidth(6720);
  setHeight(6600);
  build(kLayout);
  bind(Frame1, "Frame1");
  bind(cmdBLOK, "cmdBLOK");
  bind(cmdBLDel, "cmdBLDel");
  bind(Command3, "Command3");
  bind(cmdBLExport, "cmdBLExport");
  bind(cmdExport2, "cmdExport2");
  bind(Command1, "Command1");
  bind(Command2, "Command2");
  bind(Command4, "Command4");
  bind(Command5, "Command5");
  bind(cmdExit, "cmdExit");
  cmdBLOK->Click = [this] { cmdBLOK_Click(); };
  cmdBLDel->Click = [this] { cmdBLDel_Click(); };
  Command3->Click = [this] { Command3_Click(); };
  cmdBLExport->Click = [this] { cmdBLExport_Click(); };
  cmdExport2->Click = [this] { cmdExport2_Click(); };
  Command1->Click = [this] { Command1_Click(); };
  Command2->Click = [this] { Command2_Click(); };
  Command4->Click = [this] { Command4_Click(); };
  Command5->Click = [this] { Command5_Click(); };
  cmdExit->Click = [this] { cmdExit_Click(); };
}

void frmMainMenu::cmdBLOK_Click() {
  // Set even when no window can be opened, while BLMode changes only once a number has been
  // obtained.
  MenuAction = 1;
  if (!MenuHooks::openIssue) return;
  try {
    int diapNum = 0;
    const QString next = takeNextNumber(diapNum, QStringLiteral("  уникални номера. Ще продължите ли?"));
    if (next.isEmpty()) return;
    BLMode = 1;
    // Hidden before the entry form opens, so the catch branch has to bring the menu back.
    Hide();
    MenuHooks::openIssue(QStringLiteral("E") + next, diapNum);
  } catch (const std::exception& e) {
    // No number is handed out (the ranges could not be read) or the entry form
    // failed to open: the user stays with the menu.
    MsgBox(QStringLiteral("Възникна грешка: ") + QString::fromUtf8(e.what()), vbOKOnly);
    Show();
  }
}

void frmMainMenu::cmdBLDel_Click() {
  BLMode = 2;
  MenuAction = 2;
  if (!MenuHooks::openCorrection) return;
  try {
    // The hourglass is switched off on each way out: no number, success and exception.
    SetHourglass(true);
    int diapNum = 0;
    const QString next = takeNextNumber(diapNum, QStringLiteral(" уникални номера. Ще продължите ли?"));
    if (next.isEmpty()) {
      SetHourglass(false);
      return;
    }
    MenuHooks::openCorrection(QStringLiteral("E") + next, diapNum);
    // The frame is renamed after the hook has returned, so a failed opening leaves its old
    // caption.
    frmBigForm::instance().setCaption(QStringLiteral("Корекция на БЛ"));
    SetHourglass(false);
  } catch (const std::exception& e) {
    SetHourglass(false);
    MsgBox(QStringLiteral("Възникна грешка: ") + QString::fromUtf8(e.what()), vbOKOnly);
  }
}

void frmMainMenu::Command3_Click() {
  BLMode = 3;
  if (!MenuHooks::openAnnulment) return;
  MenuHooks::openAnnulment();
}

void frmMainMenu::cmdBLExport_Click() {
  BLMode = 4;
  if (!MenuHooks::openExport) return;
  MenuHooks::openExport();
}

void frmMainMenu::cmdExport2_Click() { run(MenuHooks::openRepeatExport); }

void frmMainMenu::Command1_Click() { run(MenuHooks::openUpload); }

void frmMainMenu::Command2_Click() {
  if (!MenuHooks::openPrint) return;
  MenuHooks::openPrint();
  // Hidden after the hook: if opening the print window throws, the menu is still on the screen.
  Hide();
  frmBigForm::instance().setCaption(QStringLiteral("Отпечатване на БЛ"));
}

void frmMainMenu::Command4_Click() { frmNomera::instance().Show(); }

void frmMainMenu::Command5_Click() { run(MenuHooks::openReports); }

void frmMainMenu::cmdExit_Click() { EndProgram(); }
