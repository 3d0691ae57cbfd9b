// The browser tests: a private HOME with the test certificates, the embedded
// browser engine, then the tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>

#include "platform/web/webbrowser.h"
#include "standin.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  bool listing = false;
  for (int i = 1; i < argc; ++i) listing = listing || QByteArray(argv[i]).startsWith("--gtest_list_tests");
  if (!listing && !TestPki::Prepare()) {
    fprintf(stderr, "The test certificates could not be made (openssl, certutil, pk12util).\n");
    return 1;
  }
  WebBrowser::PrepareBeforeApplication();
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  app.setQuitOnLastWindowClosed(false);
  WebBrowser::Install();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
