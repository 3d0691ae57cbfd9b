// Waits for the portal: measured on the monotonic clock.
#include <gtest/gtest.h>

#include <QTimer>

#include "platform/core/clock.h"
#include "platform/ui/app.h"
#include "portal/exchange.h"
#include "portal/frmSaveZKF.h"
#include "sickleave/forms/frmTarvelist2014.h"
#include "fakebrowser.h"
#include "support/fixture.h"
#include "support/qtprint.h"

using PauseTest = AppTest;

TEST_F(PauseTest, LastsItsFullLengthAcrossMidnightAndAClockChange) {
  // Started at 23:59:55: the wait ends fifteen seconds later, the next day.
  Clock::setFake(QDateTime(QDate(2026, 3, 16), QTime(23, 59, 55)));
  qint64 start = Clock::monotonicMs();
  frmTarvelist2014::instance().Pause(15);
  EXPECT_GE(Clock::monotonicMs() - start, 15000);
  EXPECT_LT(Clock::monotonicMs() - start, 15500);
  EXPECT_EQ(Clock::now().date(), QDate(2026, 3, 17));

  // The system time is set back an hour during the wait: the wait still lasts its length.
  start = Clock::monotonicMs();
  QTimer::singleShot(0, [] { Clock::setFake(Clock::now().addSecs(-3600)); });
  frmSaveZKF::instance().Pause(5);
  EXPECT_GE(Clock::monotonicMs() - start, 5000);
  EXPECT_LT(Clock::monotonicMs() - start, 5500);

  // Nothing to wait: returns at once.
  start = Clock::monotonicMs();
  frmTarvelist2014::instance().Pause(0);
  frmTarvelist2014::instance().Pause(-1);
  EXPECT_EQ(Clock::monotonicMs(), start);
}

TEST_F(PauseTest, WaitUntilEndsWhenDoneOrWhenTheTimeIsUp) {
  int turns = 0;
  EXPECT_TRUE(WaitUntil(15, [&] { return ++turns == 3; }));
  WaitSeam::whileWaiting = [] { Clock::advance(1000); };
  const qint64 start = Clock::monotonicMs();
  EXPECT_FALSE(WaitUntil(15, [] { return false; }));
  EXPECT_EQ(Clock::monotonicMs() - start, 15000);
  WaitSeam::whileWaiting = nullptr;
}

// The entry form is closed while its pre-check waits: no answer, and nothing read from a browser that is gone.
TEST_F(PauseTest, PreCheckWhoseFormIsClosedDuringTheWaitReportsNoAnswer) {
  FakeBrowser::install();
  FakeBrowser::arrives = false;
  frmTarvelist2014::instance();
  bool closed = false;
  WaitSeam::whileWaiting = [&] {
    if (!closed) frmTarvelist2014::unload();
    closed = true;
  };
  EXPECT_EQ(RunCheckBL_ZKF(),
            QStringLiteral("1Няма отговор от портала на ЗКФ! Грешки при формалния контрол в ЗКФ не са проверени."));
  EXPECT_TRUE(LastPreCheckFailed());
  WaitSeam::whileWaiting = nullptr;
  FakeBrowser::uninstall();
}
