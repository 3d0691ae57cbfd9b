// The number ranges window: listing, closing and the refusals of a new range.
#include <gtest/gtest.h>

#include "common/core/shared.h"
#include "platform/core/msgbox.h"
#include "platform/core/xmldoc.h"
#include "registration/frmBigForm.h"
#include "registration/frmMainMenu.h"
#include "registration/frmNomera.h"
#include "registration/numbersstore.h"
#include "regtest.h"

namespace {

// Range 1 belongs to another institution, range 2 is used up to its middle and range 3 is
// untouched. Rows in the window count from 0, so range 2 is row 1. Tests also compare the stored
// file with these bytes to prove that nothing was written.
const QByteArray kTwoRanges =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>"
    "<YovraNumbers><DiapNum>1</DiapNum><FromNum>20140000001</FromNum><ToNum>20140000100</ToNum><Letter>E</Letter>"
    "<RegMedInsNumber>0301111111</RegMedInsNumber><DateSaved>2014-08-01</DateSaved><LastUsedNum/></YovraNumbers>"
    "<YovraNumbers><DiapNum>2</DiapNum><FromNum>20140000101</FromNum><ToNum>20140000200</ToNum><Letter>E</Letter>"
    "<RegMedInsNumber>0101222222</RegMedInsNumber><DateSaved>2014-08-01</DateSaved>"
    "<LastUsedNum>E20140000150</LastUsedNum></YovraNumbers>"
    "<YovraNumbers><DiapNum>3</DiapNum><FromNum>20150000001</FromNum><ToNum>20150000050</ToNum><Letter>E</Letter>"
    "<RegMedInsNumber>0101222222</RegMedInsNumber><DateSaved>2015-01-05</DateSaved><LastUsedNum/></YovraNumbers>"
    "</root>";

class NomeraTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Makes ranges 2 and 3 of kTwoRanges the user's own and range 1 foreign.
    ClientMedInsRegNumber = QStringLiteral("0101222222");
    Forms::setMdiHost([]() -> MdiFrame& { return frmBigForm::instance(); });
  }
  frmNomera& opened() {
    frmNomera& f = frmNomera::instance();
    f.Show();
    return f;
  }
  // Spreads each text over a row of eleven one-character boxes. A shorter text is allowed and is
  // how the tests produce a number of wrong length.
  void typeRange(frmNomera& f, const QString& first, const QString& last) {
    FillDigitRow(f.txtNum1, first);
    FillDigitRow(f.txtNum2, last);
  }
};

TEST_F(NomeraTest, ListsTheInstitutionsRangesBelowAnEmptyFirstRow) {
  writeFile(kNumStore, kTwoRanges);
  frmNomera& f = opened();
  EXPECT_EQ(f.Label1->Caption(), QStringLiteral("Списък на въведени диапазони от номера на БЛ."));
  EXPECT_EQ(f.lblNomera[0]->Caption(), QString()) << "the first record is another institution's";
  EXPECT_FALSE(f.chkEndNum[0]->visible());
  EXPECT_EQ(f.lblNomera[1]->Caption(),
            QStringLiteral("2. От номер 20140000101 до номер 20140000200; Дата на въвеждане: 2014-08-01 г.; "
                           "последен използван номер: E20140000150"));
  EXPECT_EQ(f.lblNomera[2]->Caption(),
            QStringLiteral("3. От номер 20150000001 до номер 20150000050; Дата на въвеждане: 2015-01-05 г.; "
                           "последен използван номер: "));
  // Rows stack without a gap, each starting where the one above ends.
  EXPECT_EQ(f.lblNomera[2]->top(), f.lblNomera[1]->top() + f.lblNomera[1]->height());
  EXPECT_EQ(f.Label5->Caption(), QStringLiteral("2"));
  // The empty first row still counts: the frame has room for three rows although only two show a
  // range. The checks below follow that height down to the window's own.
  EXPECT_EQ(f.Frame1->height(), 3 * f.lblNomera[0]->height() + 200);
  EXPECT_EQ(f.Frame3->top(), f.Frame1->top() + f.Frame1->height() + 50);
  EXPECT_EQ(f.Height(), f.Frame2->top() + f.Frame2->height() + 300);
}

// Unlike its neighbours this test writes no store before opening the window.
TEST_F(NomeraTest, NoStoreSaysSoAndHidesTheList) {
  frmNomera& f = opened();
  EXPECT_EQ(f.Label1->Caption(), QStringLiteral("Не са въвеждани диапазони от номера на БЛ."));
  EXPECT_FALSE(f.Frame1->visible());
}

TEST_F(NomeraTest, RefusedRangesStoreNothingAndCloseNothing) {
  struct Case {
    const char* first;
    const char* last;
    QString message;
  };
  // Wrong lengths come first, then right lengths with a bad value, then the order of the two
  // numbers, then overlaps. 20140000190 lies inside range 2 (101 to 200), so it is refused; 50 to
  // 60 lies inside the foreign range 1 and is accepted, which the message "0" marks.
  const Case cases[] = {
      {"", "", "Некоректна дължина на начален номер!"},
      {"2016000000", "20160000010", "Некоректна дължина на начален номер!"},
      {"20160000001", "2016000001", "Некоректна дължина на краен номер!"},
      {"2016000000.", "20160000010", "Некоректен начален номер!"},  // a point passes the digit filter
      {"20130000001", "20160000010", "Некоректен начален номер!"},
      {"20160000001", "2016000001.", "Некоректен краен номер!"},
      {"20160000001", "20130000010", "Некоректен краен номер!"},
      {"20160000010", "20160000009", "Некоректен диапазон!"},
      {"20140000190", "20140000250", "Припокриване на номера от диапазон №2"},
      {"20140000050", "20140000060", "0"},  // another institution's numbers may be taken again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    // Restores the store for each case, since the accepted one changes it.
    writeFile(kNumStore, kTwoRanges);
    frmNomera& f = opened();
    // Row 2 is range 3. With this tick pending, the unchanged file further down proves that a
    // refused range also keeps the ticked one from being closed.
    if (*c.first) f.chkEndNum[2]->setValue(1);  // with both rows empty a tick would only close ranges
    typeRange(f, c.first, c.last);
    MsgBoxSeam::clearShown();
    f.cmdSave->click();
    // Acceptance unloads the window itself, so this branch skips the unload at the end of the
    // loop.
    if (c.message == "0") {
      EXPECT_TRUE(MsgBoxSeam::texts().isEmpty());
      EXPECT_FALSE(frmNomera::isLoaded());
      EXPECT_FALSE(frmBigForm::isLoaded());
      continue;
    }
    EXPECT_EQ(MsgBoxSeam::texts(), QStringList{c.message});
    EXPECT_EQ(readFile(kNumStore), kTwoRanges);
    EXPECT_TRUE(frmNomera::isLoaded()) << "the window stays open with the typed numbers";
    EXPECT_EQ(f.txtNum1.joined(), QString::fromLatin1(c.first));
    // The form is a single shared instance; unloading it gives the next case a new window with
    // empty boxes and no tick.
    frmNomera::unload();
  }
}

// The smallest range allowed: first and last may be equal, while a last number one lower is
// refused above.
TEST_F(NomeraTest, RangeOfOneNumberIsStored) {
  frmNomera& f = opened();
  typeRange(f, "20160000001", "20160000001");
  f.cmdSave->click();
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty());
  int diap = 0;
  EXPECT_EQ(GetNextNum(diap), QStringLiteral("20160000001"));
}

TEST_F(NomeraTest, TickedRangeIsClosedAndShownClosedNextTime) {
  writeFile(kNumStore, kTwoRanges);
  frmNomera& f = opened();
  f.chkEndNum[1]->setValue(1);
  // Both digit rows are empty, so saving closes the ticked range without asking for a new one.
  f.cmdSave->click();
  EXPECT_FALSE(frmNomera::isLoaded());
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty());

  // Opened again after the unload, so what it shows comes from the store and not from the earlier
  // tick.
  frmNomera& g = opened();
  EXPECT_EQ(g.chkEndNum[1]->Value(), 1);
  EXPECT_FALSE(g.chkEndNum[1]->enabled());
  // Closing shows as the last used number moving from E20140000150 to the range's end,
  // E20140000200. Numbers 151 to 200 are given up, and the next free one comes from range 3.
  EXPECT_TRUE(g.lblNomera[1]->Caption().endsWith(QStringLiteral("E20140000200")));
  EXPECT_EQ(g.chkEndNum[2]->Value(), 0);
  EXPECT_TRUE(g.chkEndNum[2]->enabled());
  int diap = 0;
  EXPECT_EQ(GetNextNum(diap), QStringLiteral("20150000001"));
}

TEST_F(NomeraTest, ExitStoresNoTickAndShowsTheMainMenu) {
  writeFile(kNumStore, kTwoRanges);
  frmNomera& f = opened();
  // A tick and a valid new range are both pending, so the unchanged file shows that leaving drops
  // either kind of input.
  f.chkEndNum[1]->setValue(1);
  typeRange(f, "20160000001", "20160000010");
  f.cmdExit->click();
  EXPECT_EQ(readFile(kNumStore), kTwoRanges);
  EXPECT_FALSE(frmNomera::isLoaded());
  EXPECT_TRUE(frmMainMenu::instance().isVisible());
}

TEST_F(NomeraTest, RangeThatCannotBeClosedKeepsTheWindowOpen) {
  writeFile(kNumStore, kTwoRanges);
  frmNomera& f = opened();
  f.chkEndNum[1]->setValue(1);
  // Makes the store's next save fail; the old file must survive it byte for byte.
  XmlSaveSeam::failNextSaveAfter(10);
  f.cmdSave->click();
  ASSERT_EQ(MsgBoxSeam::texts().size(), 1);
  EXPECT_TRUE(MsgBoxSeam::texts()[0].startsWith(QStringLiteral("Диапазон № 2 не е приключен: ")));
  EXPECT_TRUE(frmNomera::isLoaded());
  EXPECT_EQ(readFile(kNumStore), kTwoRanges);
}

TEST_F(NomeraTest, DigitRowsTakeRealKeysAndStayWithinTheRow) {
  frmNomera& f = opened();
  // Qt reports a focus widget only within the active window, so activation has to come before the
  // focus checks.
  f.activateWindow();
  QApplication::setActiveWindow(f.outerWindow()->window());
  f.txtNum1[0]->setFocus();
  // Eleven characters fill boxes 0 to 10, the focus moving on after each. The last box keeps it,
  // so the letter typed next arrives there and is rejected, leaving the point in place.
  typeText("2016000000.");
  EXPECT_EQ(f.txtNum1.joined(), QStringLiteral("2016000000."));
  EXPECT_EQ(QApplication::focusWidget(), f.txtNum1[10]) << "the last box does not lead into the second row";
  typeText("x");
  EXPECT_EQ(f.txtNum1[10]->Text(), QStringLiteral("."));
  typeKey(Qt::Key_Left);
  EXPECT_EQ(QApplication::focusWidget(), f.txtNum1[9]);
}

}  // namespace
