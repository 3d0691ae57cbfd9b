/*
 * Builds the menu window from a layout table and connects each button to a handler that opens
 * another form, calls a hook or ends the program. The export and the upload run through hooks that
 * may be unset, and then the user is told that the part is not available. Entry and the print view
 * hide the menu, while the annulment opens as a modal window over it.
 */
#include "lkk/forms/frmMainMenuLKK.h"

#include "common/core/shared.h"
#include "lkk/forms/frmPrintReshLKK.h"
#include "lkk/forms/frmReshLKK.h"
#include "lkk/forms/frmReshLKK2014Osiguren.h"
#include "lkk/forms/frmReshenieLKKNullEnd.h"
#include "lkk/forms/lkkhooks.h"
#include "lkk/forms/lkkroutines.h"
#include "platform/ui/app.h"
#include "registration/frmBigForm.h"
#include "registration/menuhooks.h"

namespace {

// The step leaves 60 units between buttons 450 high. The fifth one starts at 300 + 4 * 510 = 2340
// and ends at 2790, inside the frame's height of 2970.
constexpr int kButtonW = 5400, kButtonH = 450, kButtonStep = 510;

const ControlSpec kLayout[] = {
    {Kind::Frame, "Frame1", -1, "Операция", 120, 120, 5760, 300 + 5 * kButtonStep + 120},
    {Kind::CommandButton, "cmdBLOK", -1, "Въвеждане на решение на ЛКК", 180, 300 + 0 * kButtonStep, kButtonW,
     kButtonH, "Frame1"},
    {Kind::CommandButton, "Command1", -1, "Заличаване на Решение на ЛКК", 180, 300 + 1 * kButtonStep, kButtonW,
     kButtonH, "Frame1"},
    {Kind::CommandButton, "cmdBLExport", -1, "Експорт на Решение на ЛКК", 180, 300 + 2 * kButtonStep, kButtonW,
     kButtonH, "Frame1"},
    {Kind::CommandButton, "Command2", -1, "Отпечатване на Решение на ЛКК", 180, 300 + 3 * kButtonStep, kButtonW,
     kButtonH, "Frame1"},
    {Kind::CommandButton, "Command3", -1, "Подаване на файл към ЗКФ", 180, 300 + 4 * kButtonStep, kButtonW, kButtonH,
     "Frame1"},
    {Kind::CommandButton, "cmdExit", -1, "Изход от програмата", 300, 300 + 5 * kButtonStep + 360, kButtonW, kButtonH},
};

}  // namespace

frmMainMenuLKK::frmMainMenuLKK() : FormBase(QStringLiteral("frmMainMenuLKK")) {
  setCaption(QStringLiteral("Тамбр-версия 2.0"));
  setWidth(6120);
  setHeight(4300);
  // The controls have to exist before bind() can find them by name, and the handlers below are set
  // through the bound pointers, so this order must stay.
  build(kLayout);
  bind(Frame1, "Frame1");
  bind(cmdBLOK, "cmdBLOK");
  bind(Command1, "Command1");
  bind(cmdBLExport, "cmdBLExport");
  bind(Command2, "Command2");
  bind(Command3, "Command3");
  bind(cmdExit, "cmdExit");
  cmdBLOK->Click = [this] { cmdBLOK_Click(); };
  Command1->Click = [this] { Command1_Click(); };
  cmdBLExport->Click = [this] { cmdBLExport_Click(); };
  Command2->Click = [this] { Command2_Click(); };
  Command3->Click = [this] { Command3_Click(); };
  cmdExit->Click = [this] { cmdExit_Click(); };
}

void frmMainMenuLKK::cmdBLOK_Click() {
  LKKMode = 0;
  Hide();
  frmReshLKK& f = frmReshLKK::instance();
  f.Show();
  // The decision opens at the frame's top left corner.
  f.setTop(0);
  f.setLeft(0);
}

void frmMainMenuLKK::Command1_Click() {
  // Each annulment starts from empty windows: whatever was typed is dropped.
  frmReshLKK::unload();
  frmBigForm::unload();
  frmReshenieLKKNullEnd::unload();
  frmReshLKK2014Osiguren::unload();
  LKKMode = 3;
  frmReshenieLKKNullEnd::instance().Show(vbModal);
}

void frmMainMenuLKK::cmdBLExport_Click() {
  // The mode is set before the hook is tested, so it stays 4 even when the export is not
  // available.
  LKKMode = 4;
  if (!LKKHooks::ExportLKK) {
    PartNotAvailable(cmdBLExport->Caption());
    return;
  }
  LKKHooks::ExportLKK();
}

void frmMainMenuLKK::Command2_Click() {
  // LKKMode is not touched on this path; the print view opens with whatever value it had.
  frmPrintReshLKK& v = frmPrintReshLKK::instance();
  v.Show();
  v.setTop(0);
  v.setLeft(0);
  Hide();
  frmBigForm::instance().setCaption(QStringLiteral("Отпечатване на решение на ЛКК"));
}

void frmMainMenuLKK::Command3_Click() {
  // The hook is tested at each click, so one that is set after this form was built is still found.
  if (!MenuHooks::openUpload) {
    PartNotAvailable(Command3->Caption());
    return;
  }
  MenuHooks::openUpload();
}

void frmMainMenuLKK::cmdExit_Click() { EndProgram(); }
