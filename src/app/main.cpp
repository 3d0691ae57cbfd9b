#include <QApplication>

#include "app/startup.h"
#include "platform/core/xmlstream.h"
#include "platform/ui/app.h"
#include "platform/ui/firstpaint.h"
#include "platform/ui/guard.h"
#include "platform/web/webbrowser.h"

int main(int argc, char** argv) {
  WebBrowser::PrepareBeforeApplication();
  GuardedApplication app(argc, argv);
  // One look on every desktop: the forms are drawn like the paper forms, not like the theme.
  QApplication::setStyle(QStringLiteral("Fusion"));
  app.setApplicationName(QStringLiteral("Yovra"));
  app.setQuitOnLastWindowClosed(false);
  InstallQtTranslations();
  InstallWidgetMessageBoxes();
  WebBrowser::Install();
  AfterFirstWindowPainted(PrepareStoreStreams);
  StartProgram();
  return app.exec();
}
