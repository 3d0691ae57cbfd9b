// The reports window: choosing a kind, typing its criterion and running the report.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/core/msgbox.h"
#include "reports/frmSpravki.h"
#include "reports/rptBigReport.h"
#include "reportstest.h"
#include "sickleave/dialogs_keys.h"

using namespace DialogKeys;

namespace {

// Drives the real window: open shows it, choose picks a kind, typing fills whichever box has the
// focus, and run presses the report button and reads the criterion from the report's caption.
class SpravkiFormTest : public ReportsTest {
 protected:
  static frmSpravki& form() { return frmSpravki::instance(); }
  void open() { showActive(form()); }
  void choose(int kind) {
    // Pending events are handled before anything is typed, so that the focus already stands in the
    // first box of the chosen kind.
    form().optRep[kind]->setValue(true);
    QApplication::processEvents();
  }
  // Runs the report and gives back its title, or "<none>" when no report was shown.
  QString run() {
    QString title = QStringLiteral("<none>");
    ModalSeam::onNextModal([&title](Form& f) {
      title = static_cast<rptBigReport&>(f).Label25Caption();
      f.Unload();
    });
    form().cmdSpravka->click();
    // When no report came up the handler is still waiting and refers to the local title, so it is
    // removed before this method returns.
    ModalSeam::clear();
    // Drops the designed title, which is the first line, and leaves the criterion.
    return title.contains(QStringLiteral("\r\n")) ? title.section(QStringLiteral("\r\n"), 1) : title;
  }
};

TEST_F(SpravkiFormTest, WithoutAKindThereIsNoReport) {
  open();
  form().txtEGN[0]->setFocus();
  QApplication::processEvents();
  type(QStringLiteral("85"));  // every box takes typing before a kind is chosen
  // The second digit landed in the second box, so the focus moved on after the first.
  EXPECT_EQ(form().txtEGN[1]->Text(), QStringLiteral("5"));
  EXPECT_EQ(run(), QStringLiteral("<none>"));
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Не е избрана справка!")});
}

// Goes from the identifier to the names and back. The ten digits typed at first must survive the
// time their boxes were disabled, and they feed the report at the end.
TEST_F(SpravkiFormTest, ChoosingAKindEnablesOnlyItsBoxesAndKeepsTheOthers) {
  open();
  choose(1);
  EXPECT_TRUE(QApplication::focusWidget() == form().txtEGN[0]);
  type(QStringLiteral("8502020000"));
  choose(2);
  EXPECT_FALSE(form().txtEGN[0]->isEnabled());
  EXPECT_TRUE(form().txtEGNIme1->isEnabled());
  EXPECT_FALSE(form().txtPer1[0]->isEnabled());
  choose(1);
  EXPECT_TRUE(form().txtEGN[9]->isEnabled());
  EXPECT_EQ(form().txtEGN[9]->Text(), QStringLiteral("0"));
  EXPECT_EQ(run(), QStringLiteral("Критерий: ЕГН/ ЛНЧ на лицето: 8502020000; Рег. № на ЛЗ:1234567890"));
}

TEST_F(SpravkiFormTest, PeriodBoxesGiveYearMonthDay) {
  open();
  choose(0);
  // Typed as day, month, year, one digit to a box; 01 03 2024 reaches the criterion as 2024-03-01.
  type(QStringLiteral("01032024"));
  EXPECT_TRUE(QApplication::focusWidget() == form().txtPer1[7]);  // the focus stays in the first group
  form().txtPer2[0]->setFocus();
  QApplication::processEvents();
  type(QStringLiteral("31032024"));
  EXPECT_EQ(run(), QStringLiteral("Критерий: дата на издаване/ анулиране на БЛ през периода от 2024-03-01 до "
                                  "2024-03-31; Рег. № на ЛЗ:1234567890"));
}

TEST_F(SpravkiFormTest, ACyrillicSeriesLetterIsPassedInLatin) {
  open();
  choose(4);
  // Puts one character into each of the twelve boxes: the Cyrillic letter, then eleven digits.
  for (int i = 0; i < 12; ++i) form().txtKelv[i]->setText(QStringLiteral("р20240000004").mid(i, 1));
  EXPECT_EQ(run(), QStringLiteral("Критерий: № на болничен лист: P20240000004; Рег. № на ЛЗ:1234567890"));
}

TEST_F(SpravkiFormTest, NumberBoxesMoveOnReleaseOfAnyLetterKey) {
  open();
  choose(4);
  type(QStringLiteral("X"));  // refused, yet the focus moves on
  EXPECT_EQ(form().txtKelv[0]->Text(), QString());
  EXPECT_TRUE(QApplication::focusWidget() == form().txtKelv[1]);
}

TEST_F(SpravkiFormTest, NamesAreTakenAsTyped) {
  open();
  choose(2);
  form().txtEGNIme3->setText(QStringLiteral("Петров"));
  EXPECT_EQ(run(), QStringLiteral("Критерий: Имена на лицето:   Петров; Рег. № на ЛЗ:1234567890"));
  form().cmdExit->click();
  // Leaving by the button unloads the window and does not merely hide it.
  EXPECT_FALSE(frmSpravki::isLoaded());
}

}  // namespace
