/*
 * Gives each entry form test the same starting state and the means to drive the form by keyboard.
 * SetUp() clears the hooks, writes a small diagnosis list and fills the global registration
 * values, all before a test can call open(). open() sets the global modes first, then shows the
 * form and handles pending events, so typing starts on a settled window. The keyboard helpers pass
 * straight on to Typing.
 */
#include "entryfixture.h"

#include "support/typing.h"

#include "platform/ui/app.h"
#include "platform/ui/form.h"
#include "registration/menuhooks.h"
#include "sickleave/forms/blstorehooks.h"
#include "sickleave/forms/menuinstall.h"

void EntryFormTest::SetUp() {
  AppTest::SetUp();
  BLHooks::reset();
  BLHooks::resetStoreHooks();
  writeMKB();
  registerDoctor();
}

// Tests put lambdas into the hooks that capture their own locals by reference. Those locals are
// gone by now, so the hooks are cleared before the base class tears down.
void EntryFormTest::TearDown() {
  BLHooks::reset();
  BLHooks::resetStoreHooks();
  AppTest::TearDown();
}

void EntryFormTest::registerDoctor() {
  ClientMedInsRegNumber = QStringLiteral("2201111001");
  HospNames = QStringLiteral("  АИПСМП Д-Р ИВАНОВ  ");
  HospOblast = QStringLiteral("Варна");
  HospCity = QStringLiteral("ВАРНА");
  HospAddress = QStringLiteral("УЛ. ПРИМОРСКА 12");
  ClientUIN = QStringLiteral("1234567890");
  ClientNames_Name = QStringLiteral("ИВАН");
  ClientNames_Family = QStringLiteral("ИВАНОВ");
  LKKDivision = QStringLiteral("ВЪТРЕШНО");
  FlagLekarLKK = 1;
}

// Adds the second and third doctor to what registerDoctor() set; the first stays as it was.
// LKKType remains "обща" whatever typeCode is passed.
void EntryFormTest::registerCommission(const QString& typeCode) {
  ClientUIN1 = QStringLiteral("2222222222");
  ClientUIN2 = QStringLiteral("3333333333");
  ClientNames1_Family = QStringLiteral("ПЕТРОВ");
  ClientNames2_Family = QStringLiteral("ГЕОРГИЕВА");
  LKKType = QStringLiteral("обща");
  LKKTypeCode = typeCode;
  FlagLekarLKK = 2;
}

frmTarvelist2014& EntryFormTest::open(const QString& number) {
  BLMode = 1;
  MenuAction = 1;
  frmTarvelist2014::Open(number, 1);
  frmTarvelist2014& f = frmTarvelist2014::instance();
  f.activateWindow();
  QApplication::processEvents();
  return f;
}

void EntryFormTest::writeMKB() {
  const QString lines = QStringLiteral(
      "A00.0^Холера, причинена от Vibrio cholerae 01, биовар cholerae\r\n"
      "J00^Остър назофарингит (хрема)\r\n"
      "M54.5^Болка в долната част на гърба\r\n");
  writeFile(QStringLiteral("Yovra/Nomen/Nomen_MKB.txt"), cp1251::encode(lines));
}

// The registration number is read at the time of the call, so a test that changes it must do so
// first. toLatin1() fits the declared encoding only while the arguments are plain ASCII.
void EntryFormTest::writeRanges(const QString& from, const QString& to, const QString& lastUsed) {
  const QString xml = QStringLiteral(
                          "<?xml version=\"1.0\" encoding=\"windows-1251\"?><root><YovraNumbers><DiapNum>1</DiapNum>"
                          "<FromNum>%1</FromNum><ToNum>%2</ToNum><Letter>E</Letter><RegMedInsNumber>%3"
                          "</RegMedInsNumber><DateSaved>2026-01-05</DateSaved><LastUsedNum>%4</LastUsedNum>"
                          "</YovraNumbers></root>")
                          .arg(from, to, ClientMedInsRegNumber, lastUsed);
  writeFile(QStringLiteral("Yovra/ServiceFolder/YovraNumbers.xml"), xml.toLatin1());
}

void EntryFormTest::key(Qt::Key k, const QString& text, Qt::KeyboardModifiers mods) { Typing::key(k, text, mods); }
void EntryFormTest::type(const QString& text) { Typing::type(text); }
void EntryFormTest::focusOn(QWidget* w) { Typing::focusOn(w); }
QString EntryFormTest::row(const ControlArray<TextBox>& r) { return Typing::row(r); }

// Sets the texts directly, with no key events, so the key filters and focus moves are bypassed.
// Boxes past the end of the text are emptied: "0104" in a six-box row gives 0|1|0|4||.
void EntryFormTest::fillRow(const ControlArray<TextBox>& r, const QString& text) {
  for (int i = 0; i < r.count(); ++i) r[i]->setText(i < text.size() ? text.mid(i, 1) : QString());
}

void EntryFormTest::allowIssueAndPrint(frmTarvelist2014& f) {
  f.mnuGo->setEnabled(true);
  f.mnuPrint->setEnabled(true);
}
