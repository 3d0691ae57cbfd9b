// The insured-person dialog: the age it computes, the person it holds and the
// summary it writes into the entry form.
#include <gtest/gtest.h>

#include "common/core/shared.h"
#include "platform/ui/app.h"
#include "sickleave/forms/frmBList2014Osiguren.h"
#include "sickleave/forms/frmTarvelist2014.h"
#include "support/fixture.h"
#include "dialogs_keys.h"

using namespace DialogKeys;

namespace {

const QString kBorn1980 = QStringLiteral("80052012340");  // ЕГН of 1980-05-20 and kind "0"
// In an ЕГН the month is raised by 40 for births from 2000 on, so 19 41 15 reads as year 2019,
// month 1, day 15.
const QString kBorn2019 = QStringLiteral("19411512340");  // 2019-01-15

class InsuredDialogTest : public AppTest {
 protected:
  // Both texts are static and outlive the dialog. Left from an earlier test, an identifier would
  // make the next HandOver() of the same one look like the same person again.
  void SetUp() override {
    AppTest::SetUp();
    BLMode = 1;
    frmBList2014Osiguren::tmp_egn.clear();
    frmBList2014Osiguren::data_izd.clear();
  }
  static frmBList2014Osiguren& dlg() { return frmBList2014Osiguren::instance(); }
  // Joins the tens and units boxes with a bar: 43 gives "4|3", and two empty boxes give "|". The
  // call goes through instance(), so it loads the dialog if it is not loaded yet.
  static QString age() { return dlg().txtAge[0]->Text() + "|" + dlg().txtAge[1]->Text(); }
};

TEST_F(InsuredDialogTest, LoadComputesTheAgeOfAnEGNAndFillsBothRegionLists) {
  frmBList2014Osiguren::HandOver(kBorn1980, QStringLiteral("2024-05-10"));
  // Must stand before age(), which would load the dialog.
  EXPECT_FALSE(frmBList2014Osiguren::isLoaded()) << "handing over does not load the dialog";
  // From 1980-05-20 to 2024-05-10 the birthday is still ten days away, so 44 calendar years count
  // as 43.
  EXPECT_EQ(age(), QStringLiteral("4|3"));
  EXPECT_EQ(dlg().cboEGNOblast->ListCount(), 28);
  EXPECT_EQ(dlg().cboFirmOblast->ListCount(), 28);
}

// The same ten digits as kBorn1980 with kind 2 in place of 0. No birth date is read from them, so
// no age may appear.
TEST_F(InsuredDialogTest, AnLNCHLeavesTheAgeBoxesEmpty) {
  frmBList2014Osiguren::HandOver(QStringLiteral("80052012342"), QStringLiteral("2024-05-10"));
  EXPECT_EQ(age(), QStringLiteral("|"));
}

// The dialog is closed and shown again between the steps, so an age kept from the first showing
// would be caught.
TEST_F(InsuredDialogTest, TheAgeIsComputedEachTimeTheDialogIsShown) {
  frmBList2014Osiguren::HandOver(kBorn1980, QStringLiteral("2024-05-10"));
  dlg().Show();
  EXPECT_EQ(age(), QStringLiteral("4|3"));
  dlg().cmdExit_Click();
  // Same person, a later issue date: the birthday has passed.
  frmBList2014Osiguren::HandOver(kBorn1980, QStringLiteral("2024-05-20"));
  // The issue date falls on the birthday itself, which already counts: 2024 - 1980 = 44.
  dlg().Show();
  EXPECT_EQ(age(), QStringLiteral("4|4"));
  dlg().cmdExit_Click();
  frmBList2014Osiguren::HandOver(kBorn2019, QStringLiteral("2024-07-01"));
  dlg().Show();
  // An age below ten is padded, so the units box holds the 5 and the tens box a 0.
  EXPECT_EQ(age(), QStringLiteral("0|5"));
}

// The identifier decides: handing over the same one keeps the typed data, and a different one
// empties them, although the dialog stays loaded throughout.
TEST_F(InsuredDialogTest, AnotherIdentifierLeavesNothingOfThePreviousPerson) {
  frmBList2014Osiguren::HandOver(kBorn1980, QStringLiteral("2024-05-10"));
  dlg().txtEGNIme1->setText(QStringLiteral("Иван"));
  dlg().txtFirmName->setText(QStringLiteral("Завод"));
  dlg().cboEGNOblast->setListIndex(3);

  // The same person again keeps what was typed for him.
  frmBList2014Osiguren::HandOver(kBorn1980, QStringLiteral("2024-05-10"));
  EXPECT_EQ(dlg().txtEGNIme1->Text(), QStringLiteral("Иван"));

  // A person the store does not know: nothing of Иван, no age until it is computed for her.
  frmBList2014Osiguren::HandOver(QStringLiteral("80052012342"), QStringLiteral("2024-05-10"));
  EXPECT_EQ(dlg().txtEGNIme1->Text(), QString());
  EXPECT_EQ(dlg().txtFirmName->Text(), QString());
  // The selection is dropped but not the 28 entries, so emptying the dialog must not empty its
  // lists.
  EXPECT_EQ(dlg().cboEGNOblast->ListIndex(), -1);
  EXPECT_EQ(dlg().cboEGNOblast->ListCount(), 28) << "the lists stay filled";
  EXPECT_EQ(age(), QStringLiteral("|"));
}

// Goes through the whole dialog in the order of its fields, moving on with Enter, then compares
// the summary in the entry form. The texts are typed with stray blanks and in lower case to show
// which fields are trimmed or upper-cased.
TEST_F(InsuredDialogTest, AcceptWritesTheSummaryTypedWithTheKeyboard) {
  frmTarvelist2014& entry = frmTarvelist2014::instance();
  entry.mnuGo->setEnabled(true);  // as after a passed check
  frmBList2014Osiguren::HandOver(kBorn1980, QStringLiteral("2024-05-10"));
  showActive(dlg());
  dlg().txtEGNIme1->setFocus();
  type(QStringLiteral("Иван"));
  enter();
  type(QStringLiteral("Петров"));
  enter();
  type(QStringLiteral("Иванов"));
  enter();
  EXPECT_EQ(focused(), dlg().txtAge[0]);
  // The age came with the handed-over ЕГН, so two Enters pass over its boxes without typing.
  enter();
  enter();
  EXPECT_EQ(focused(), dlg().cboEGNOblast);
  dlg().cboEGNOblast->setListIndex(21);  // picked from the list
  enter();
  type(QStringLiteral("софия"));
  enter();
  type(QStringLiteral("  ул. Роза 5"));
  enter();
  type(QStringLiteral("Завод"));
  enter();
  EXPECT_EQ(focused(), dlg().cboFirmOblast) << "Enter moves on";
  EXPECT_EQ(dlg().txtFirmName->Text(), QStringLiteral("Завод")) << "and types no line break";
  // Passes the employer's region without a choice, which is why nothing follows "Област" in its
  // address line.
  enter();
  type(QStringLiteral("перник"));
  enter();
  type(QStringLiteral("  бул. Витоша 1 "));
  enter();
  type(QStringLiteral(" шлосер"));
  enter();
  type(QStringLiteral("майстор"));
  enter();
  EXPECT_EQ(focused(), dlg().cmdOK);
  space();

  // Taken from the list as it stands, so the expected text does not depend on which region entry
  // 21 is.
  const QString region = dlg().cboEGNOblast->Text().toUpper();
  EXPECT_EQ(entry.lblImena->Caption(), QStringLiteral("Имена: Иван Петров Иванов; Възраст: 43"));
  // The person's address keeps its two typed blanks, which with the separator makes three in front
  // of "УЛ.", while the employer's address below is trimmed at both ends. Both are upper-cased;
  // the names and the occupation keep their case.
  EXPECT_EQ(entry.lblAdres->Caption(),
            QStringLiteral("Адрес: Област ") + region + QStringLiteral("; Нас. място: СОФИЯ; Адрес:   УЛ. РОЗА 5"));
  EXPECT_EQ(entry.lblRabota->Caption(), QStringLiteral("Месторабота: Завод"));
  EXPECT_EQ(entry.lblRabotaAdres->Caption(),
            QStringLiteral("Адрес: Област ; Нас. място: ПЕРНИК; Адрес: БУЛ. ВИТОША 1"));
  EXPECT_EQ(entry.lblProfes->Caption(), QStringLiteral("Професия: шлосер"));
  EXPECT_EQ(entry.lblAct->Caption(), QStringLiteral("Длъжност: майстор"));
  EXPECT_EQ(entry.frameEGN->height(), 2280);
  EXPECT_EQ(entry.frameMed->top(), entry.frameEGN->top() + 100 + 2280);
  // The entry form grows to fit three stacked frames: the bottom of frameBolnica, the summary of
  // 2280 and frameMed, with a gap of 100 after each.
  EXPECT_EQ(entry.Height(), entry.frameBolnica->top() + entry.frameBolnica->height() + 100 + 2280 + 100 +
                                entry.frameMed->height() + 100);
  EXPECT_FALSE(dlg().visibleFlag());
  EXPECT_TRUE(entry.mnuGo->enabled()) << "the dialog's data do not withdraw Издаване";
}

TEST_F(InsuredDialogTest, AcceptWithNothingTyped) {
  frmBList2014Osiguren::HandOver(QStringLiteral("80052012342"), QStringLiteral("2024-05-10"));
  dlg().cmdOK_Click();
  frmTarvelist2014& entry = frmTarvelist2014::instance();
  // Three blanks remain: the one after the colon and the two that separate the three empty names.
  EXPECT_EQ(entry.lblImena->Caption(), QStringLiteral("Имена:   ; Възраст: "));
  EXPECT_EQ(entry.lblRabota->Caption(), QStringLiteral("Месторабота: "));
  EXPECT_EQ(entry.frameEGN->height(), 2280);
}

// Uses an ЛНЧ so that both boxes start empty. A digit moves from the first box to the second, but
// in the second it stays, as there is no further age box.
TEST_F(InsuredDialogTest, AgeBoxesMoveWithDigitsBackspaceAndArrows) {
  frmBList2014Osiguren::HandOver(QStringLiteral("80052012342"), QStringLiteral("2024-05-10"));
  showActive(dlg());
  dlg().txtAge[0]->setFocus();
  type(QStringLiteral("x"));
  EXPECT_EQ(dlg().txtAge[0]->Text(), QString()) << "only digits";
  EXPECT_EQ(focused(), dlg().txtAge[0]);
  type(QStringLiteral("3"));
  EXPECT_EQ(focused(), dlg().txtAge[1]);
  type(QStringLiteral("7"));
  EXPECT_EQ(age(), QStringLiteral("3|7"));
  EXPECT_EQ(focused(), dlg().txtAge[1]) << "the last box keeps the focus";
  key(Qt::Key_Left);
  EXPECT_EQ(focused(), dlg().txtAge[0]);
  key(Qt::Key_Right);
  EXPECT_EQ(focused(), dlg().txtAge[1]);
  // Pressed in the second box, Backspace goes back to the first; what it leaves in the box is not
  // checked.
  key(Qt::Key_Backspace, QStringLiteral("\b"));
  EXPECT_EQ(focused(), dlg().txtAge[0]);
}

// Clearing must leave the lists full and unselected. The age stays empty too, although the ЕГН
// handed over is still held: it is not computed again by clearing.
TEST_F(InsuredDialogTest, ClearEmptiesTheDialogAndRefillsTheLists) {
  frmBList2014Osiguren::HandOver(kBorn1980, QStringLiteral("2024-05-10"));
  dlg().txtEGNIme3->setText(QStringLiteral("Иванов"));
  dlg().txtEGNAddress->setText(QStringLiteral("ул. Роза"));
  dlg().cboFirmOblast->setListIndex(2);
  dlg().cmdClear_Click();
  EXPECT_EQ(dlg().txtEGNIme3->Text(), QString());
  EXPECT_EQ(dlg().txtEGNAddress->Text(), QString());
  EXPECT_EQ(age(), QStringLiteral("|"));
  EXPECT_EQ(dlg().cboFirmOblast->ListCount(), 28);
  EXPECT_EQ(dlg().cboFirmOblast->ListIndex(), -1);
  EXPECT_EQ(frmBList2014Osiguren::tmp_egn, kBorn1980) << "the handed-over texts stay";
}

}  // namespace
