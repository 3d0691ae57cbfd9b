// The upload and version-check windows, the settings they take their
// addresses from, and the hooks that open them.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "platform/ui/app.h"
#include "portal/core/portalsettings.h"
#include "portal/exchange.h"
#include "portal/frmBLZKF.h"
#include "registration/frmMainMenu.h"
#include "registration/frmRegistr.h"
#include "registration/menuhooks.h"
#include "sickleave/forms/blhooks.h"
#include "fakebrowser.h"
#include "support/fixture.h"
#include "support/qtprint.h"

// Drives the upload and version-check windows with no user present. A test queues a handler with
// ModalSeam::onNextModal, then calls a menu hook; the handler plays the user while the modal
// window is open, and the checks after the call see what the window left behind. The handler has
// to be queued first, because it is what closes the window. Addresses the windows request collect
// in FakeBrowser::navigated, so no real page is needed.
class WindowsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    FakeBrowser::install();
    InstallPortalHooks();
  }
  void TearDown() override {
    FakeBrowser::uninstall();
    AppTest::TearDown();
  }
};

TEST_F(WindowsTest, SettingsHaveDefaultsAndAreReadFromTheIni) {
  PortalSettings s = PortalSettings::load();
  EXPECT_EQ(s.checkPage(), QStringLiteral("https://portal.zkf.bg/InsideAppForParamService/WebForm2.aspx"));
  EXPECT_EQ(s.submissionPage(), QStringLiteral("https://portal.zkf.bg/InsideAppForParamService/webform1.aspx"));
  EXPECT_EQ(s.uploadPage(), QStringLiteral("https://portal.zkf.bg/yovralkkuploaddata"));
  EXPECT_EQ(s.eRegisterPage(), QStringLiteral("http://www.zkf.bg/eservicesbg/eregister"));
  EXPECT_TRUE(s.clientCertificate.isEmpty());
  // The ini names hosts only: "test.local:8443" keeps its port and gains the https scheme and the
  // fixed path, while the ERegister host stays on plain http.
  writeFile(QStringLiteral("Yovra/ServiceFolder/YovraPortal.ini"),
            "[Portal]\nHost=test.local:8443\nUploadHost=up.local\n[Site]\nERegister=site.local\n"
            "[Certificate]\nPkcs12File=/home/doc/cert.p12\n");
  s = PortalSettings::load();
  EXPECT_EQ(s.checkPage(), QStringLiteral("https://test.local:8443/InsideAppForParamService/WebForm2.aspx"));
  EXPECT_EQ(s.uploadPage(), QStringLiteral("https://up.local/yovralkkuploaddata"));
  EXPECT_EQ(s.eRegisterPage(), QStringLiteral("http://site.local/eservicesbg/eregister"));
  EXPECT_EQ(s.clientCertificate, QStringLiteral("/home/doc/cert.p12"));
}

TEST_F(WindowsTest, UploadWindowOpensTheUploadPageAndGoesBackToTheMenu) {
  // The static_cast is unchecked, so the next modal window must really be frmBLZKF.
  ModalSeam::onNextModal([](Form& f) {
    EXPECT_EQ(f.Caption(), QStringLiteral("Подаване на файл"));
    EXPECT_EQ(FakeBrowser::navigated, QStringList({"https://portal.zkf.bg/yovralkkuploaddata"}));
    static_cast<frmBLZKF&>(f).mnuBack->trigger();
  });
  MenuHooks::openUpload();
  // Going back unloads the window but leaves the program running, unlike mnuExit in the next test.
  EXPECT_FALSE(frmBLZKF::isLoaded());
  EXPECT_FALSE(ProgramEnding());
}

TEST_F(WindowsTest, UploadWindowCanEndTheProgram) {
  ModalSeam::onNextModal([](Form& f) { static_cast<frmBLZKF&>(f).mnuExit->trigger(); });
  MenuHooks::openUpload();
  EXPECT_TRUE(ProgramEnding());
}

TEST_F(WindowsTest, VersionCheckRequestsTheERegisterAfterABlankPageEachTime) {
  // The second pass shows that a reopened window requests its page again; each pass queues its own
  // handler, as one serves a single window.
  for (int i = 0; i < 2; ++i) {
    ModalSeam::onNextModal([](Form& f) {
      EXPECT_EQ(f.Caption(), QStringLiteral("Проверка за актуална версия на ПП в www.zkf.bg (в момента работите с "
                                            "версия 2.0)"));
      static_cast<frmSiteZKF&>(f).mnuExit->trigger();
    });
    MenuHooks::openVersionCheck();
    EXPECT_FALSE(frmSiteZKF::isLoaded());
  }
  const QString blank = QStringLiteral("about:blank");
  const QString page = QStringLiteral("http://www.zkf.bg/eservicesbg/eregister");
  // The list is not cleared between passes, so two openings give four entries, blank page first in
  // each pair.
  EXPECT_EQ(FakeBrowser::navigated, QStringList({blank, page, blank, page}));
}

// The program's start plugs the exchange into the forms and the menus.
TEST_F(WindowsTest, StartOfTheProgramWiresTheMenusToTheWindows) {
  BLHooks::reset();
  // SetUp has already installed the portal hooks; without clearing them the test could pass even
  // if StartProgram connected nothing.
  MenuHooks::openUpload = MenuHooks::openVersionCheck = nullptr;
  StartProgram();
  EXPECT_TRUE(BLHooks::CheckBL_ZKF);
  EXPECT_TRUE(BLHooks::ShowSaveZKF);
  QStringList opened;
  // Both handlers are queued before the clicks and used in turn, one per window; they write to the
  // local list by reference, so both windows must open within this test.
  for (int i = 0; i < 2; ++i)
    ModalSeam::onNextModal([&](Form& f) {
      opened << f.formName();
      f.Hide();
      f.Unload();
    });
  frmMainMenu::instance().Command1->click();  // "Подаване на файл към ЗКФ"
  frmRegistr::instance().mnuInet->trigger();  // "Проверка за актуална версия ..."
  // The order of the names ties each menu item to its own window.
  EXPECT_EQ(opened, QStringList({"frmBLZKF", "frmSiteZKF"}));
  // Hooks set by StartProgram would otherwise outlast this test, as they are not members of the
  // fixture.
  BLHooks::reset();
}
