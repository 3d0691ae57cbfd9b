#include <QApplication>

#include "platform/ui/app.h"
#include "registration/startup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Yovra"));
  app.setQuitOnLastWindowClosed(false);
  InstallWidgetMessageBoxes();
  StartProgram();
  return app.exec();
}
