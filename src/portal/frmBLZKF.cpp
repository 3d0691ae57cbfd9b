/*
 * Two windows that each show one web page under a menu bar: the portal's upload page and the
 * e-register page. The constructors build the menus and the browser, and Form_Load starts the
 * navigation with addresses from PortalSettings.
 */
#include "portal/frmBLZKF.h"

#include "platform/ui/app.h"
#include "portal/core/portalsettings.h"

namespace {
// A browser that fills the window below its menu bar.
Browser* placeBrowser(Form& f, int leftTw, int topTw, int widthTw, int heightTw) {
  // Positions and sizes arrive in twips and are converted to pixels here.
  Browser* b = BrowserSeam::create(f.client());
  b->widget()->setGeometry(twToPx(leftTw), twToPx(topTw), twToPx(widthTw), twToPx(heightTw));
  b->widget()->show();
  return b;
}
}  // namespace

frmBLZKF::frmBLZKF() : FormBase(QStringLiteral("frmBLZKF")) {
  setCaption(QStringLiteral("Подаване на файл"));
  mnuBack = addMenu(QStringLiteral("mnuBack"), QStringLiteral("Към менюто"));
  mnuExit = addMenu(QStringLiteral("mnuExit"), QStringLiteral("Изход от програмата"));
  mnuBack->Click = [this] { mnuBack_Click(); };
  mnuExit->Click = [this] { mnuExit_Click(); };
  // Leaves room for the browser placed below: 120 + 11175 = 11295 of 11520 twips across, 6975 of
  // 7440 down.
  client()->setMinimumSize(twToPx(11520), twToPx(7440));
  wbBLZKF = placeBrowser(*this, 120, 0, 11175, 6975);
}

// An https address, so with the WebEngine view this may ask for the certificate's password.
void frmBLZKF::Form_Load() { wbBLZKF->Navigate(PortalSettings::load().uploadPage()); }

void frmBLZKF::mnuBack_Click() {
  Hide();
  Unload();
}

void frmBLZKF::mnuExit_Click() {
  Hide();
  Unload();
  // Comes last, when this window is already hidden and unloaded.
  EndProgram();
}

frmSiteZKF::frmSiteZKF() : FormBase(QStringLiteral("frmSiteZKF")) {
  setCaption(QStringLiteral("Проверка за актуална версия на ПП в ") + PortalSettings::load().eRegisterSite +
             QStringLiteral(" (в момента работите с версия 2.0)"));
  mnuExit = addMenu(QStringLiteral("mnuExit"), QStringLiteral("Затвори"));
  mnuExit->Click = [this] { mnuExit_Click(); };
  client()->setMinimumSize(twToPx(9480), twToPx(7680));
  wbCheckVers = placeBrowser(*this, 120, 0, 9255, 7575);
}

void frmSiteZKF::Form_Load() {
  wbCheckVers->Navigate(QStringLiteral("about:blank"));
  // Replaces the blank page at once. Neither address is https, so the WebEngine view does not open
  // the certificate file for this window.
  wbCheckVers->Navigate(PortalSettings::load().eRegisterPage());
}

void frmSiteZKF::mnuExit_Click() {
  Hide();
  Unload();
}
