/*
 * Brings the ЛКК windows into the state of a registered commission before each test and takes the
 * hooks and the frame provider away afterwards. SetUp runs the base fixture first, resets the
 * hooks before InstallLKKMenuHooks plugs the windows in, and ends with the diagnosis list and the
 * registration globals. Tests then reach the decision form through the main menu with open, and
 * installCheck can replace the formal control with a fixed verdict.
 */
#include "lkkfixture.h"

#include "lkk/forms/frmMainMenuLKK.h"
#include "lkk/forms/lkkinstall.h"
#include "platform/core/cp1251.h"
#include "registration/frmBigForm.h"
#include "registration/menuhooks.h"
#include "sickleave/forms/blhooks.h"

void LKKTest::SetUp() {
  AppTest::SetUp();
  // The work windows are children of the frame, as in the program.
  Forms::setMdiHost([]() -> MdiFrame& { return frmBigForm::instance(); });
  LKKHooks::reset();
  MenuHooks::openUpload = nullptr;
  InstallLKKMenuHooks();  // the ЛКК windows plugged in as at start-up
  writeMKB();
  registerCommission();
}

void LKKTest::TearDown() {
  LKKHooks::reset();
  MenuHooks::openUpload = MenuHooks::openLKKMenu = nullptr;
  BLHooks::LKKFormMKB = nullptr;
  AppTest::TearDown();
  Forms::setMdiHost(nullptr);
}

void LKKTest::registerCommission(const QString& typeCode) {
  ClientMedInsRegNumber = QStringLiteral("0302211001");
  HospNames = QStringLiteral("  МБАЛ СВЕТА АННА - ВАРНА АД  ");
  HospOblast = QStringLiteral("Варна");
  HospCity = QStringLiteral("Варна");
  HospAddress = QStringLiteral("бул. Цар Освободител 100");
  ClientUIN = QStringLiteral("1234567890");
  ClientUIN1 = QStringLiteral("2222222222");
  ClientUIN2 = QStringLiteral("3333333333");
  ClientNames_Name = QStringLiteral("Георги");
  ClientNames_Family = QStringLiteral("Георгиев");
  ClientNames1_Name = QStringLiteral("Петър");
  ClientNames1_Family = QStringLiteral("Петров");
  ClientNames2_Name = QStringLiteral("Деница");
  ClientNames2_Family = QStringLiteral("Димова");
  LKKType = QStringLiteral("специализирана по вътрешни болести");
  LKKTypeCode = typeCode;
  FlagLekarLKK = 2;
}

void LKKTest::writeMKB() {
  const QString lines = QStringLiteral(
      "A00.0^Холера, причинена от Vibrio cholerae 01, биовар cholerae\r\n"
      "J00^Остър назофарингит (хрема)\r\n"
      "M54.5^Болка в долната част на гърба\r\n");
  // The literal is Unicode, so it is encoded to CP1251 before it is written. Each line is a code,
  // a caret and the diagnosis text.
  writeFile(QStringLiteral("Yovra/Nomen/Nomen_MKB.txt"), cp1251::encode(lines));
}

frmReshLKK& LKKTest::open() {
  frmMainMenuLKK::instance().Show();
  frmMainMenuLKK::instance().cmdBLOK_Click();
  frmReshLKK& f = frmReshLKK::instance();
  activate(f);
  return f;
}

void LKKTest::activate(Form& f) {
  QWidget* top = f.outerWindow()->window();
  top->activateWindow();
  QApplication::setActiveWindow(top);
  QApplication::processEvents();
}

void LKKTest::installCheck(bool passes) {
  // The verdict is captured by value because the hook runs after installCheck has returned. It is
  // passed on through the global LKKCheckOK; the returned "0" is the same for both verdicts.
  LKKHooks::CheckLKK = [passes](double) {
    LKKCheckOK = passes;
    return QStringLiteral("0");
  };
}
