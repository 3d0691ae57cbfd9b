// The portal exchange plugs into the forms, the menus and the browser at start-up.
#include "common/core/shared.h"
#include "platform/ui/browser.h"
#include "platform/ui/form.h"
#include "portal/core/portalsettings.h"
#include "portal/exchange.h"
#include "portal/frmBLZKF.h"
#include "portal/frmSaveZKF.h"
#include "registration/menuhooks.h"
#include "sickleave/forms/blhooks.h"

void InstallPortalCertificate() {
  BrowserSeam::setCertificateFile([] { return PortalSettings::load().clientCertificate; });
}

void InstallPortalHooks() {
  InstallPortalCertificate();
  BLHooks::CheckBL_ZKF = RunCheckBL_ZKF;
  BLHooks::ShowSaveZKF = [] {
    if (PortalExchange::running()) {
      PortalExchange::refuseWhileRunning();
      return;
    }
    frmSaveZKF::instance().Show(vbModal);
  };
  // A second check or a print mark while the portal is awaited would run
  // inside the first exchange: refused. (Installed after the control and the store.)
  if (auto check = BLHooks::CheckBL) {
    BLHooks::CheckBL = [check](double mode) {
      if (PortalExchange::running()) {
        PortalExchange::refuseWhileRunning();
        return;
      }
      check(mode);
    };
  }
  if (auto printed = BLHooks::SetBLPrinted) {
    BLHooks::SetBLPrinted = [printed](int number) -> QString {
      if (PortalExchange::running()) {
        PortalExchange::refuseWhileRunning();
        return QStringLiteral("1");
      }
      return printed(number);
    };
  }
  MenuHooks::openUpload = [] { frmBLZKF::instance().Show(vbModal); };
  MenuHooks::openVersionCheck = [] { frmSiteZKF::instance().Show(vbModal); };
}
