// The print view of a stored decision: the search, the reader as a table of
// stored records and what the view shows of them, and printing.
#include <QFile>

#include "lkk/forms/frmPrintReshLKK.h"
#include "lkk/forms/frmMainMenuLKK.h"
#include "lkkfixture.h"
#include "platform/ui/printing.h"

namespace {

// Each test starts with its own copy of the stored decisions and reaches the view through the main
// menu. A test that needs a damaged or missing store overwrites or removes the copy after SetUp.
class PrintViewTest : public LKKTest {
 protected:
  void SetUp() override {
    LKKTest::SetUp();
    copyFixture(QStringLiteral("lkk/eLKK_DB.xml"), QStringLiteral("Yovra/DB/eLKK_DB.xml"));
  }
  frmPrintReshLKK& openView() {
    frmMainMenuLKK::instance().Show();
    frmMainMenuLKK::instance().Command2_Click();
    frmPrintReshLKK& v = frmPrintReshLKK::instance();
    activate(v);
    return v;
  }
  // Sets the boxes directly instead of typing. The date is a string with one character for each
  // box, so "10032026" stands for 10.03.2026. The message log is cleared after the boxes are
  // filled and just before the click, so that texts() afterwards holds only what this search has
  // shown.
  static void search(frmPrintReshLKK& v, const QString& number, const QString& date) {
    v.txtReshNom->setText(number);
    SpreadOverRow(v.txtPer1, date);
    MsgBoxSeam::clearShown();
    v.cmdFindLKK_Click();
  }
};

TEST_F(PrintViewTest, OpensWithItsDesignContentsAndPrintingWithdrawn) {
  frmPrintReshLKK& v = openView();
  EXPECT_FALSE(v.mnuPrint->enabled());
  EXPECT_FALSE(v.Frame1->isEnabled());
  // Until something is searched, the date rows hold the letters of the date pattern, one to a box,
  // and the labels below still hold their design captions.
  EXPECT_EQ(row(v.txtPer1), QStringLiteral("д|д|м|м|г|г|г|г"));
  EXPECT_EQ(row(v.txtStartSick1), QStringLiteral("д|д|м|м|г|г|г|г"));
  EXPECT_EQ(v.lblBukvata->Caption(), QStringLiteral("bukwata"));
  EXPECT_EQ(v.lblReshenieto->Caption(), QStringLiteral("reshenieto"));
}

TEST_F(PrintViewTest, AStoredDecisionFillsEveryBoxAndLabel) {
  frmPrintReshLKK& v = openView();
  // The blanks around the number do not hinder the search: the decision is found as 125, while the
  // box itself keeps " 125 ", as the last check of this test shows.
  search(v, QStringLiteral(" 125 "), QStringLiteral("10032026"));
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty());
  EXPECT_TRUE(v.mnuPrint->enabled());
  EXPECT_EQ(v.row_num_print, 1);
  // The expected contents by control name. A row of boxes is written with a bar between the boxes,
  // so "3|0|" is a row of three whose last box is empty, and "M|5|4|.|5" gives the point of the
  // code a box of its own.
  const struct {
    const char* control;
    const char* shown;
  } cases[] = {
      {"txtLZIme", "МБАЛ Света Анна - Варна АД"},
      {"txtBolnicaNom", "0|3|0|2|2|1|1|0|0|1"},
      {"txtMedOblast", "ВАРНА"},
      {"txtBolAddress", "БУЛ. ЦАР ОСВОБОДИТЕЛ 100"},
      {"txtVidLKK", "СПЕЦИАЛИЗИРАНА ПО ВЪТРЕШНИ БОЛЕСТИ"},
      {"txtPerB1", "1|0|0|3|2|0|2|6"},
      {"txtZasedNom", "14"},
      {"txtLekar1Fam", "ГЕОРГИЕВ"},
      {"txtLekar2Spec", "КАРДИОЛОГИЯ"},
      {"txtUIN1", "2|2|2|2|2|2|2|2|2|2"},
      {"txtUIN2", "3|3|3|3|3|3|3|3|3|3"},
      {"txtJalbaNom", "345"},
      {"txtPer2", "0|2|0|3|2|0|2|6"},
      {"txtJalbaOt", "ЗКФ"},
      {"lblBukvata", "ал. 1, т. 1"},
      {"txtKelv", "E|2|0|2|6|0|0|0|1|2|3|4"},
      {"txtLZOt", "АИПСМП Д-Р ИВАНОВ"},
      {"txtBolnicaNomOt", "0|3|0|1|1|1|1|0|0|1"},
      {"txtLZObl", "ВАРНА"},
      {"txtBolAddress1", "УЛ. ПРИМОРСКА 12"},
      {"txtSickDays", "3|0|"},
      {"txtStartSick", "0|1|0|2|2|0|2|6"},
      {"txtStartWork1", "0|2|0|3|2|0|2|6"},
      {"lblOsiguren",
       "Имена: Мария Петрова Иванова; ЕГН 8505104567\r\nАдрес: Област: ВАРНА; Нас. място: ВАРНА; Адрес: УЛ. ОСМИ "
       "ПРИМОРСКИ ПОЛК 3\r\nМесторабота: Варна Пласт ООД\r\nАдрес: Област: ВАРНА; Нас. място: ДЕВНЯ; Адрес: УЛ. ХИМИК 1"},
      {"txtDiagnoza", "Болка в долната част на гърба"},
      {"txtDiagMKB", "M|5|4|.|5"},
      {"txtDocs", "ЯМР на лумбален отдел, епикриза"},
      {"lblReshenieto", "потвърждава частично"},
      {"lblKelv", "E20260001234"},
      {"txtSickDays1", "2|0|"},
      {"txtStartWork11", "2|0|0|2|2|0|2|6"},
      {"txtMotivi", "Състоянието позволява възстановяване на работа от 21.02.2026 г."},
      {"txtKopie", "3"},
  };
  for (const auto& c : cases) {
    const QString name = QString::fromLatin1(c.control);
    QString shown;
    // The text sits in a different place for each kind of control, so a row of boxes is tried
    // first, then a label with its caption, and anything else gives its valueText. The last branch
    // uses the found control directly, so every name in the table has to exist on the view.
    if (ControlArray<TextBox>* r = v.row(name))
      shown = row(*r);
    else if (auto* l = v.control<Label>(name))
      shown = l->Caption();
    else
      shown = v.findControl(name)->valueText();
    EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.control;
  }
  // The search boxes keep what was typed.
  EXPECT_EQ(v.txtReshNom->Text(), QStringLiteral(" 125 "));
}

// Which stored record the view shows for a search, and what it says.
TEST_F(PrintViewTest, OnlyTheDecisionWithTheNumberAndTheDateIsShown) {
  // Number and date have to match the same record: 125 is stored under two dates and each date
  // brings its own reasons, while 126 is found under 11.03.2026 but not under 12.03.2026. An
  // annulled decision is still shown, with its reasons, but cannot be printed. A null message
  // means that no message box may appear.
  const struct {
    const char* what;
    const char* number;
    const char* date;
    bool printable;
    const char* motivi;  // what the reasons box shows
    const char* message;
  } cases[] = {
      {"the decision with the date, though another with its number is stored later", "125", "10032026", true,
       "Състоянието позволява възстановяване на работа от 21.02.2026 г.", nullptr},
      {"the later decision under its own date", "125", "01022025", true, "Друго решение със същия номер", nullptr},
      {"a number stored with another date only", "126", "12032026", false, "", "Липсва издадено решение на ЛКК с номер 126."},
      {"an annulled decision", "126", "11032026", false,
       "Състоянието позволява възстановяване на работа от 21.02.2026 г.",
       "Решение на ЛКК с номер 126 е анулирано и не може да бъде отпечатано."},
      {"a number typed in lower case, a day stored as 5", "a7", "05032026", true,
       "Състоянието позволява възстановяване на работа от 21.02.2026 г.", nullptr},
      {"a year stored with two digits", "200", "12032026", false, "", "Липсва издадено решение на ЛКК с номер 200."},
      {"no such number", "999", "10032026", false, "", "Липсва издадено решение на ЛКК с номер 999."},
  };
  for (const auto& c : cases) {
    frmPrintReshLKK& v = openView();
    search(v, QString::fromUtf8(c.number), QString::fromUtf8(c.date));
    EXPECT_EQ(v.mnuPrint->enabled(), c.printable) << c.what;
    EXPECT_EQ(v.txtMotivi->Text(), QString::fromUtf8(c.motivi)) << c.what;
    EXPECT_EQ(MsgBoxSeam::texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList()) << c.what;
    // The view is left after every case, and the next case opens it again from the main menu.
    v.mnuExit_Click();
  }
}

TEST_F(PrintViewTest, ShortLongAndMissingElements) {
  frmPrintReshLKK& v = openView();
  search(v, QStringLiteral("A7"), QStringLiteral("05032026"));
  // A short number empties the remaining boxes; a two-digit year empties boxes 6 and 7.
  EXPECT_EQ(row(v.txtKelv), QStringLiteral("E|2|0|2|6|||||||"));
  EXPECT_EQ(row(v.txtPerB1), QStringLiteral("1|0|0|3|2|6||"));
  // A code of three characters leaves the last two of the five boxes empty, the one for the point
  // included.
  EXPECT_EQ(row(v.txtDiagMKB), QStringLiteral("J|0|0||"));
  EXPECT_EQ(v.lblBukvata->Caption(), QString());  // ground 3 names none
  // A record without the insured person shows the employer's lines alone, not an earlier person.
  EXPECT_EQ(v.lblOsiguren->Caption(), QStringLiteral("\r\nМесторабота: Варна Пласт ООД\r\nАдрес: Област: ВАРНА; Нас. "
                                                     "място: ДЕВНЯ; Адрес: УЛ. ХИМИК 1"));
  search(v, QStringLiteral("300"), QStringLiteral("13032026"));
  // In this record the identifier follows the names without the "ЕГН" that decision 125 shows
  // before its number.
  EXPECT_TRUE(v.lblOsiguren->Caption().startsWith(QStringLiteral("Имена: Иван Петров Колев; 1234567890\r\n")));
}

TEST_F(PrintViewTest, AFailedSearchEmptiesTheViewAndWithdrawsPrinting) {
  frmPrintReshLKK& v = openView();
  search(v, QStringLiteral("125"), QStringLiteral("10032026"));
  // The failed search below proves something only if the view was filled and printable before it,
  // so the test stops here otherwise.
  ASSERT_TRUE(v.mnuPrint->enabled());
  search(v, QStringLiteral("999"), QStringLiteral("10032026"));
  EXPECT_FALSE(v.mnuPrint->enabled());
  EXPECT_EQ(v.txtLZIme->Text(), QString());
  EXPECT_EQ(v.txtKelv.joined(), QString());
  EXPECT_EQ(v.lblOsiguren->Caption(), QString());
  // row_num_print goes back to 0 together with the boxes; after a successful search for decision
  // 125 it is 1.
  EXPECT_EQ(v.row_num_print, 0);
}

// The cases name decision 125, which is in the store, so a message about the number or the date
// shows that the boxes were judged before any lookup. The dates fail in different ways: letters of
// the pattern left in the day, a year one digit short so that the last box stays empty, 31 April,
// and 30 February, which does not exist even in the leap year 2024.
TEST_F(PrintViewTest, SearchBoxesAreCheckedBeforeTheStore) {
  frmPrintReshLKK& v = openView();
  const QString badDate = QStringLiteral("Не е попълнена или некоректна дата от книгата за решения на ЛКК.");
  const struct {
    const char* number;
    const char* date;
    QString message;
  } cases[] = {
      {"  ", "10032026", QStringLiteral("Не е въведен номер на решение на ЛКК.")},
      {"125", "дд032026", badDate},
      {"125", "1003202", badDate},
      {"125", "31042026", badDate},
      {"125", "30022024", badDate},
  };
  for (const auto& c : cases) {
    search(v, QString::fromUtf8(c.number), QString::fromUtf8(c.date));
    EXPECT_EQ(MsgBoxSeam::texts(), QStringList{c.message}) << c.date;
  }
  // 29.02.2024 is a real day, so it passes the check of the boxes and the search gets as far as
  // the store, where no decision 125 has that date.
  search(v, QStringLiteral("125"), QStringLiteral("29022024"));
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{"Липсва издадено решение на ЛКК с номер 125."});
}

TEST_F(PrintViewTest, ADamagedStoreIsReportedNotTakenForEmpty) {
  // Replaces the good copy that SetUp has put in the same place; this has to happen before the
  // search reads it.
  copyFixture(QStringLiteral("lkk/eLKK_DB_damaged.xml"), QStringLiteral("Yovra/DB/eLKK_DB.xml"));
  frmPrintReshLKK& v = openView();
  search(v, QStringLiteral("125"), QStringLiteral("10032026"));
  // The size is asserted because the next line takes the first message by index.
  ASSERT_EQ(MsgBoxSeam::texts().size(), 1);
  EXPECT_TRUE(MsgBoxSeam::texts()[0].startsWith(QStringLiteral("Хранилището на решенията на ЛКК не може да бъде прочетено")));
  EXPECT_FALSE(v.mnuPrint->enabled());
}

// Unlike a damaged store, a store file that does not exist counts as one without decisions and
// gives the ordinary message of a number not found.
TEST_F(PrintViewTest, AMissingStoreFindsNothing) {
  QFile::remove(appPath() + QStringLiteral("/Yovra/DB/eLKK_DB.xml"));
  frmPrintReshLKK& v = openView();
  search(v, QStringLiteral("125"), QStringLiteral("10032026"));
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{"Липсва издадено решение на ЛКК с номер 125."});
}

TEST_F(PrintViewTest, KeysOfTheSearchRowAndPrinting) {
  frmPrintReshLKK& v = openView();
  // Enter leads from the number to the first date box, and each typed digit moves on by one box.
  // After the eighth digit the focus stays in the last box, index 7, so another Enter is needed to
  // reach the search button, which Space then presses.
  focusOn(v.txtReshNom);
  type(QStringLiteral("125"));
  key(Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_EQ(focused(), v.txtPer1[0]);
  type(QStringLiteral("10032026"));
  EXPECT_EQ(focused(), v.txtPer1[7]);
  key(Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_EQ(focused(), v.cmdFindLKK);
  key(Qt::Key_Space, QStringLiteral(" "));
  EXPECT_TRUE(v.mnuPrint->enabled());
  // The counter is compared with its value before the click, so prints made earlier in the same
  // run do not matter.
  const int printed = PrintSeam::printCount();
  v.mnuPrint_Click();
  EXPECT_EQ(PrintSeam::printCount(), printed + 1);
  // The screen look is back after the print.
  EXPECT_TRUE(v.cmdFindLKK->visible());
  EXPECT_EQ(v.cmdFindLKK->backColor(), QColor(255, 192, 192));
}

}  // namespace
