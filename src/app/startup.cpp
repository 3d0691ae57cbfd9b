#include "app/startup.h"

#include "lkk/forms/lkkinstall.h"
#include "lkk/store/lkkstore.h"
#include "portal/exchange.h"
#include "registration/frmBigForm.h"
#include "registration/frmRegistr.h"
#include "reports/core/exportfile.h"
#include "reports/reportsinstall.h"
#include "sickleave/control/checkbl.h"
#include "sickleave/forms/menuinstall.h"
#include "sickleave/store/blstore.h"

void StartProgram() {
  // What an export killed midway left, and marks of submissions kept for later.
  SettleExportsAtStart();
  InstallSickLeaveMenuHooks();
  InstallBLStoreHooks();
  InstallFormalControl();
  InstallLKKMenuHooks();
  InstallLKKStoreHooks();
  InstallReportsHooks();
  // Last: the portal exchange wraps the control's and the store's hooks.
  InstallPortalHooks();
  Forms::setMdiHost([]() -> MdiFrame& { return frmBigForm::instance(); });
  // The registration window is a child of the frame: showing it opens the frame.
  frmRegistr::instance().Show();
}
