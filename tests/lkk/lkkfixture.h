#pragma once
// The ЛКК windows as a registered commission uses them, plugged in as at
// start-up, with the hooks of the ЛКК store, control and portal played by the test.
#include <QApplication>
#include <QString>

#include "common/core/shared.h"
#include "common/ui/boxrows.h"
#include "lkk/forms/frmReshLKK.h"
#include "lkk/forms/lkkhooks.h"
#include "platform/core/msgbox.h"
#include "support/fixture.h"
#include "support/typing.h"

using namespace Typing;

class LKKTest : public AppTest {
 public:
  void SetUp() override;
  void TearDown() override;

  // The commission of the registration: chairman and two members.
  static void registerCommission(const QString& typeCode = QStringLiteral("1"));
  void writeMKB();
  // Opens the decision form as the ЛКК main menu's first button does.
  frmReshLKK& open();
  // Shows a window and makes it the active one.
  static void activate(Form& f);
  // A check that passes (or finds errors) as the ЛКК control would.
  static void installCheck(bool passes);
};
