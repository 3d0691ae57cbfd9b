#include "registration/startup.h"

#include "registration/frmBigForm.h"

void StartProgram() {
  Forms::setMdiHost([]() -> MdiFrame& { return frmBigForm::instance(); });
  frmBigForm::instance().Show();
}
