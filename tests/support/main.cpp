#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

int main(int argc, char** argv) {
  // Widget tests run on the offscreen platform unless told otherwise.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A desktop screen that holds every window at its laid-out size (the small
  // laptop screen is the screens tests' own).
  QTemporaryDir dir;
  if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
    const QString config = dir.path() + QStringLiteral("/screen.json");
    QFile f(config);
    if (f.open(QIODevice::WriteOnly)) {
      f.write(R"({"windowFrameMargins": true, "screens": [{"name": "desktop", "x": 0, "y": 0,
                 "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
      f.close();
      qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    }
  }
  QApplication app(argc, argv);
  // One look on every desktop: the forms are drawn like the paper forms, not like the theme.
  QApplication::setStyle(QStringLiteral("Fusion"));
  app.setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
