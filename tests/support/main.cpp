#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/ui/guard.h"

int main(int argc, char** argv) {
  // Widget tests run on the offscreen platform unless told otherwise.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  GuardedApplication app(argc, argv);
  // One look on every desktop: the forms are drawn like the paper forms, not like the theme.
  QApplication::setStyle(QStringLiteral("Fusion"));
  app.setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
