/*
 * Connects the ЛКК menu and ICD list to hooks; each window is fetched only when its hook runs.
 */
#include "lkk/forms/lkkinstall.h"

#include "lkk/forms/frmMainMenuLKK.h"
#include "lkk/forms/frmReshLKK.h"
#include "registration/menuhooks.h"
#include "sickleave/forms/blhooks.h"

void InstallLKKMenuHooks() {
  MenuHooks::openLKKMenu = [] { frmMainMenuLKK::instance().Show(); };
  BLHooks::LKKFormMKB = [] { return frmReshLKK::instance().cboMKBE; };
}
