#include "registration/startup.h"

#include "registration/frmBigForm.h"
#include "registration/frmRegistr.h"
#include "sickleave/forms/menuinstall.h"
#include "sickleave/store/blstore.h"

void StartProgram() {
  InstallSickLeaveMenuHooks();
  InstallBLStoreHooks();
  Forms::setMdiHost([]() -> MdiFrame& { return frmBigForm::instance(); });
  // The registration window is a child of the frame: showing it opens the frame.
  frmRegistr::instance().Show();
}
