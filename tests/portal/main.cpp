// The browser tests: a private HOME with the test certificates, the embedded
// browser engine with the portal's certificate file, then the tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>

#include "platform/ui/guard.h"
#include "platform/web/webbrowser.h"
#include "portal/exchange.h"
#include "standin.h"

#ifdef __SANITIZE_ADDRESS__
// Built with AddressSanitizer:
// - Chromium inside Qt WebEngine frees some of its own objects through a
//   pointer of another size (sized delete) when a page goes away, which
//   AddressSanitizer reports as new-delete-type-mismatch with a stack entirely
//   inside libQt6WebEngineCore. The check is a process-wide switch that
//   AddressSanitizer's suppressions cannot narrow (they cover interceptor
//   errors and ODR violations only, not this report), so it is off for this
//   program only; every other test program keeps it.
// - Allocation stacks keep their three innermost frames (the allocator, its
//   caller and the caller's caller): the leak suppressions
//   for Chromium (scripts/lsan-thirdparty.supp) then match only an allocation
//   made inside Chromium, never one made by this program's code called from
//   it, whose stack reaches into the library only further out.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0:malloc_context_size=3"; }
#endif

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  bool listing = false;
  for (int i = 1; i < argc; ++i) listing = listing || QByteArray(argv[i]).startsWith("--gtest_list_tests");
  if (!listing && !TestPki::Prepare()) {
    fprintf(stderr, "The test certificates could not be made (openssl, certutil, pk12util).\n");
    return 1;
  }
  WebBrowser::PrepareBeforeApplication();
  GuardedApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  app.setQuitOnLastWindowClosed(false);
  WebBrowser::Install();
  InstallPortalCertificate();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
