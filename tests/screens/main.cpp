// The windows on the screen of a doctor's laptop: the offscreen platform is
// given one screen of 1366×768 pixels at 96 dpi, as the program meets it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "platform/ui/app.h"

int main(int argc, char** argv) {
  QTemporaryDir dir;
  const QString config = dir.path() + QStringLiteral("/screen.json");
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen") {
    QFile f(config);
    if (f.open(QIODevice::WriteOnly))
      f.write(R"({"windowFrameMargins": true, "screens": [{"name": "laptop", "x": 0, "y": 0,
                 "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
  }
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  app.setQuitOnLastWindowClosed(false);
  InstallQtTranslations();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
