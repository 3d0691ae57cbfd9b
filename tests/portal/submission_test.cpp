// The submission dialog against the stand-in portal in the real browser.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QImage>

#include "platform/core/msgbox.h"
#include "portal/core/request.h"
#include "portal/frmSaveZKF.h"
#include "portal/paramquerybl.h"
#include "portaltest.h"
#include "sickleave/forms/frmTarvelist2014.h"
#include "support/fakestore.h"

namespace {

class SubmissionTest : public PortalTest {
 protected:
  void SetUp() override {
    PortalTest::SetUp();
    store.install();
    InstallPortalHooks();
    freshRanges();
    FillSickLeaveForPortal();
    MsgBoxSeam::clearShown();
  }
  // One untouched range, whose first number the sick leave bears.
  void freshRanges() {
    writeFile(QStringLiteral("Yovra/ServiceFolder/YovraNumbers.xml"),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?><root><YovraNumbers><DiapNum>1"
                             "</DiapNum><FromNum>20260000100</FromNum><ToNum>20260000199</ToNum><Letter>E</Letter>"
                             "<RegMedInsNumber>%1</RegMedInsNumber><DateSaved>2026-01-05</DateSaved><LastUsedNum>"
                             "</LastUsedNum></YovraNumbers></root>")
                  .arg(ClientMedInsRegNumber)
                  .toLatin1());
  }
  // "Издаване", then "БЛ ще бъде издаден и електронно представен в ЗКФ"; seen runs in the open dialog.
  void submit(const std::function<void(frmSaveZKF&)>& seen) {
    ModalSeam::onNextModal([&](Form& f) {
      auto& d = static_cast<frmSaveZKF&>(f);
      d.optSaveBLZKF->setValue(true);
      seen(d);
      d.Command1_Click();
    });
    frmTarvelist2014::instance().mnuGo->setEnabled(true);
    frmTarvelist2014::instance().mnuGo->trigger();
  }
  FakeBLStore store;
};

}  // namespace

TEST_F(SubmissionTest, ConfirmedByThePortal) {
  StandInPortal portal;
  ASSERT_TRUE(portal.running());
  usePortal(portal);
  portal.answer(QStringLiteral("webform1.aspx"), QStringLiteral("submit_confirmed.html"));
  submit([&](frmSaveZKF& d) {
    EXPECT_EQ(BLSaved, 2);
    EXPECT_TRUE(d.cmdGoOn->enabled());
    EXPECT_EQ(d.Frame1->height(), 2655);
    // The picture of the dialog with the portal's page, for a person to look at
    // (the engine paints only on a real display: run under xvfb-run with QT_QPA_PLATFORM=xcb).
    const QString shots = qEnvironmentVariable("YOVRA_SHOTS");
    if (!shots.isEmpty()) {
      d.show();
      d.wbSaveZKF->widget()->repaint();
      // The engine paints on its own time: give it a few turns before the picture.
      for (int i = 0; i < 150; ++i) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
      QDir().mkpath(shots);
      d.grab().save(shots + QStringLiteral("/submission_confirmed.png"));
    }
  });
  EXPECT_TRUE(OnlineSent);
  EXPECT_TRUE(store.calls.contains(QStringLiteral("SetBLExported 2 7")));
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty());
  ASSERT_EQ(portal.queries().size(), 1);
  const QString line = portal.queries().first();
  EXPECT_TRUE(line.startsWith(QStringLiteral("/InsideAppForParamService/webform1.aspx?1=E20260000123&")));
  const QMap<int, QString> got = DecodeRequestQuery(line.mid(line.indexOf(QLatin1Char('?'))));
  QStringList want = ParamValuesBL();
  want[92] = QStringLiteral(" 10: 0: 0");  // built before the blinking
  ASSERT_EQ(got.size(), 99);
  for (int i = 1; i <= 99; ++i) EXPECT_EQ(got[i], want[i - 1]) << "parameter " << i;
}

TEST_F(SubmissionTest, NotConfirmedForbiddenAndUnansweredAreToldAsStoredLocally) {
  const QString stored = QStringLiteral(
      "Болничният лист не е потвърден от портала на ЗКФ. Той е записан в локалната БД и ще бъде включен в "
      "следващия експорт.");
  {
    StandInPortal portal;
    usePortal(portal);
    portal.answer(QStringLiteral("webform1.aspx"), QStringLiteral("submit_split.html"));
    submit([](frmSaveZKF& d) { EXPECT_FALSE(d.cmdGoOn->enabled()); });
    EXPECT_EQ(MsgBoxSeam::texts(), QStringList({stored}));
    EXPECT_FALSE(OnlineSent);
    EXPECT_EQ(BLSaved, 0);
  }
  {
    StandInPortal portal(StandInPortal::NoClientCertificate);
    usePortal(portal);
    freshRanges();  // the sick leave is issued anew under the same number
    MsgBoxSeam::clearShown();
    submit([](frmSaveZKF&) {});
    EXPECT_EQ(MsgBoxSeam::texts(), QStringList({"1Липсва сертификат!", stored}));
    EXPECT_FALSE(OnlineSent);
  }
  {
    StandInPortal portal;
    usePortal(portal);
    portal.hold(true);
    const auto clockRuns = moveClockWhenHeld(portal);
    freshRanges();
    MsgBoxSeam::clearShown();
    submit([](frmSaveZKF&) {});
    EXPECT_EQ(MsgBoxSeam::texts(), QStringList({QStringLiteral("Няма отговор от портала на ЗКФ!\r\n") + stored}));
    EXPECT_FALSE(OnlineSent);
    EXPECT_EQ(BLSaved, 0);
    portal.hold(false);
  }
  {
    StandInPortal portal(StandInPortal::UntrustedServer);
    usePortal(portal);
    portal.answer(QStringLiteral("webform1.aspx"), QStringLiteral("submit_confirmed.html"));
    freshRanges();
    MsgBoxSeam::clearShown();
    submit([](frmSaveZKF&) {});
    EXPECT_EQ(MsgBoxSeam::texts(),
              QStringList({QStringLiteral("Сертификатът на сървъра на ЗКФ не е надежден - връзката е отказана!\r\n") +
                           stored}));
    EXPECT_TRUE(portal.queries().isEmpty());
    EXPECT_EQ(BLSaved, 0);
  }
}
