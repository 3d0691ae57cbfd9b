/*
 * Fills the menu hooks with the export functions and with lambdas that fetch each window's
 * instance when called.
 */
#include "reports/reportsinstall.h"

#include "lkk/forms/lkkhooks.h"
#include "registration/menuhooks.h"
#include "reports/exports.h"
#include "reports/frmExport2.h"
#include "reports/frmPrintYovra.h"
#include "reports/frmSpravki.h"

void InstallReportsHooks() {
  MenuHooks::openExport = ExportBL;
  MenuHooks::openRepeatExport = [] { frmExport2::instance().Show(vbModal); };
  MenuHooks::openReports = [] { frmSpravki::instance().Show(vbModal); };
  // The print view alone opens without vbModal.
  MenuHooks::openPrint = [] { frmPrintYovra::instance().Show(); };
  LKKHooks::ExportLKK = ExportLKK;
}
