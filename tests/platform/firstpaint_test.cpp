// Work the first window does not need waits until that window is painted,
// and runs once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "platform/ui/firstpaint.h"

namespace {

TEST(FirstPaintTest, WorkRunsOnceAfterTheFirstWindowIsPainted) {
  int runs = 0;
  AfterFirstWindowPainted([&runs] { ++runs; });
  QApplication::processEvents();
  EXPECT_EQ(runs, 0) << "no window has been painted yet";
  QWidget window;
  window.resize(200, 100);
  window.show();
  for (int turn = 0; turn < 100 && runs == 0; ++turn) QApplication::processEvents();
  EXPECT_EQ(runs, 1);
  window.repaint();
  QApplication::processEvents();
  EXPECT_EQ(runs, 1) << "later paintings run it no more";
}

}  // namespace
