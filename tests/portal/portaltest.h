#pragma once
// A browser test: the temporary data folder, the settings pointing the
// program at a stand-in portal, the doctor's registration and a filled sick leave.
#include <QElapsedTimer>
#include <QFile>

#include "common/core/shared.h"
#include "platform/core/clock.h"
#include "platform/ui/form.h"
#include "platform/ui/app.h"
#include "portal/core/portalsettings.h"
#include "portal/exchange.h"
#include "sickleave/forms/blhooks.h"
#include "sickleave/forms/blstorehooks.h"
#include "standin.h"
#include "support/fixture.h"
#include "support/qtprint.h"
#include "support/sickleavefill.h"

class PortalTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    FillRegistrationForPortal();
    BLMode = 1;
    BLHooks::CheckBL_ZKF = RunCheckBL_ZKF;
    sinceStart_.start();
    // A page that never comes must not hang the test program: after a long
    // real time the wait is let go (the test then fails on its result).
    WaitSeam::whileWaiting = [this] {
      if (sinceStart_.elapsed() > 90000) Clock::advance(60000);
    };
  }
  void TearDown() override {
    WaitSeam::whileWaiting = nullptr;
    BLHooks::reset();
    BLHooks::resetStoreHooks();
    AppTest::TearDown();
  }
  // The program's settings name this stand-in as the portal.
  void usePortal(const StandInPortal& portal) {
    writeFile(QStringLiteral("Yovra/ServiceFolder/YovraPortal.ini"),
              QStringLiteral("[Portal]\nHost=%1\nUploadHost=%1\n").arg(portal.host()).toUtf8());
  }
  // While the portal holds a request, the test clock runs once the request has arrived.
  void moveClockWhenHeld(const StandInPortal& portal) {
    const int before = portal.queries().size();
    WaitSeam::whileWaiting = [&portal, before, this] {
      if (portal.queries().size() > before || sinceStart_.elapsed() > 90000) Clock::advance(500);
    };
  }

 private:
  QElapsedTimer sinceStart_;
};
