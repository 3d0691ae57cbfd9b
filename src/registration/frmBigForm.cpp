#include "registration/frmBigForm.h"

#include "common/core/shared.h"
#include "registration/frmMainMenu.h"

frmBigForm::frmBigForm() : FormBase(QStringLiteral("frmBigForm")) {
  setCaption(QString::fromUtf8("Вирко/ Тамбра"));
  // Room for the widest child, the list of number ranges.
  setWidth(17400);
  setHeight(12600);
}

void frmBigForm::Form_Unload(int& cancel) {
  MdiFrame::Form_Unload(cancel);
  if (!cancel && MenuAction == 100) frmMainMenu::instance().Show();
}
