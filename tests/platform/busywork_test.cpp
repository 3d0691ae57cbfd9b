// Work done on a thread of its own keeps the windows alive under the busy
// pointer, and hands back what it throws.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "platform/ui/busywork.h"

namespace {

TEST(BusyWorkTest, TheEventLoopRunsWhileTheWorkIsDone) {
  std::atomic<bool> fired = false;
  bool busyPointer = false;
  QTimer::singleShot(0, qApp, [&] {
    const QCursor* c = QApplication::overrideCursor();
    busyPointer = c && c->shape() == Qt::WaitCursor;
    fired = true;
  });
  bool finished = false;
  // The work ends only once the timer has fired on the windows' thread.
  RunBusy([&] {
    for (long spins = 0; !fired && spins < 100'000'000; ++spins) std::this_thread::yield();
    finished = fired;
  });
  EXPECT_TRUE(finished);
  EXPECT_TRUE(busyPointer);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(BusyWorkTest, WhatTheWorkThrowsComesOut) {
  EXPECT_THROW(RunBusy([] { throw std::runtime_error("unreadable"); }), std::runtime_error);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
