#include "registration/frmBigForm.h"

#include "common/core/shared.h"
#include "registration/frmMainMenu.h"

namespace {
frmBigForm* g_inst = nullptr;
}

frmBigForm::frmBigForm() : MdiFrame(QStringLiteral("frmBigForm")) {
  setCaption(QString::fromUtf8("Вирко/ Тамбра"));
}

frmBigForm& frmBigForm::instance() {
  if (!g_inst) {
    g_inst = new frmBigForm();
    g_inst->setUnloadHook([] { g_inst = nullptr; });
    Forms::registerForm(g_inst);
    g_inst->Form_Load();
  }
  return *g_inst;
}

bool frmBigForm::isLoaded() { return g_inst != nullptr; }

void frmBigForm::unload() {
  if (g_inst) g_inst->Unload();
}

void frmBigForm::Form_Unload(int& cancel) {
  MdiFrame::Form_Unload(cancel);
  if (!cancel && MenuAction == 100) frmMainMenu::instance().Show();
}
