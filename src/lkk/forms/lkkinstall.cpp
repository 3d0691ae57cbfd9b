#include "lkk/forms/lkkinstall.h"

#include "lkk/forms/frmMainMenuLKK.h"
#include "registration/menuhooks.h"

void InstallLKKMenuHooks() {
  MenuHooks::openLKKMenu = [] { frmMainMenuLKK::instance().Show(); };
}
