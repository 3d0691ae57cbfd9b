/*
 * Lets the user choose between the sick-leave menu and the ЛКК menu, hiding itself before the
 * chosen window opens.
 */
#include "registration/frmOper.h"

#include "platform/ui/app.h"
#include "registration/frmMainMenu.h"
#include "registration/menuhooks.h"

namespace {
// The two option buttons form one control array; the index, 0 for sick leaves and 1 for ЛКК
// decisions, is what the click handler receives.
const ControlSpec kLayout[] = {
    {Kind::Frame, "Frame1", -1, "", 240, 120, 3600, 1080},
    {Kind::OptionButton, "optBL_LKK", 0, "Болничен лист", 360, 240, 3000, 300, "Frame1"},
    {Kind::OptionButton, "optBL_LKK", 1, "Решение на ЛКК", 360, 630, 3000, 300, "Frame1"},
    {Kind::CommandButton, "cmdBack", -1, "Изход", 1140, 1380, 1800, 420},
};
}  // namespace

frmOper::frmOper() : FormBase(QStringLiteral("frmOper")) {
  setCaption(QStringLiteral("Избор на действие"));
  setWidth(4200);
  setHeight(2700);
  build(kLayout);
  bind(Frame1, "Frame1");
  bind(optBL_LKK, "optBL_LKK");
  bind(cmdBack, "cmdBack");
  optBL_LKK.Click = [this](int i) { optBL_LKK_Click(i); };
  cmdBack->Click = [this] { cmdBack_Click(); };
}

void frmOper::optBL_LKK_Click(int index) {
  // Without the ЛКК windows the choice would leave no window open: stay here.
  if (index != 0 && !MenuHooks::openLKKMenu) return;
  // Reached only when the chosen target can be opened.
  Hide();
  if (index == 0)
    frmMainMenu::instance().Show();
  else
    MenuHooks::openLKKMenu();
}

void frmOper::cmdBack_Click() { EndProgram(); }
