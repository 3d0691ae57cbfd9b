// The registration stage from the keyboard: the focus never lands in a hidden
// box, each window opens with the focus on its first control, and the main
// menu sets the work modes whether or not the window it opens is there.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/startup.h"
#include "common/core/shared.h"
#include "registration/frmBigForm.h"
#include "registration/frmMainMenu.h"
#include "registration/frmNomera.h"
#include "registration/frmRegistr.h"
#include "registration/menuhooks.h"
#include "regtest.h"

namespace {

// These tests drive the windows by keys and button clicks and check where the focus lands and
// which global modes are set. SetUp clears four of the menu hooks, so in the tests that press menu
// buttons those buttons have no window to open. The keyboard tests read the application's focus
// widget after the events are processed, because a selection or a Show may move the focus only
// then. BLMode and MenuAction are shared globals, so the mode test sets them back before each
// click.
class ReachTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    MenuHooks::openIssue = MenuHooks::openCorrection = nullptr;
    MenuHooks::openAnnulment = MenuHooks::openExport = nullptr;
  }
};

TEST_F(ReachTest, TenthInstitutionDigitInTheNewUserLayoutMovesOnToAControlThatCanTakeIt) {
  StartProgram();
  frmRegistr& f = frmRegistr::instance();
  pickNewUser(f);
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f.txtBul[0]));
  typeText(QStringLiteral("1212121218"));  // ten digits: an ЕГН as БУЛСТАТ
  // Ten digits do not fill the thirteen boxes of this row, so the focus has not left it by itself
  // and must be moved by hand.
  f.txtBolnicaNom[0]->setFocus();
  typeText(QStringLiteral("0101222222"));
  QWidget* w = QApplication::focusWidget();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible() && w->isEnabled()) << w->objectName().toStdString();
  // Visible and enabled is not enough: the control must also belong to the registration form, not
  // to some other window.
  EXPECT_TRUE(f.isAncestorOf(w));
  // The doctor's next keystrokes never go into the hidden identifier row.
  typeText(QStringLiteral("12"));
  EXPECT_EQ(f.txtEGN.joined(), QString());
}

TEST_F(ReachTest, WindowsOpenWithTheFocusOnTheirFirstControl) {
  Forms::setMdiHost([]() -> MdiFrame& { return frmBigForm::instance(); });
  ClientMedInsRegNumber = QStringLiteral("0101222222");
  frmNomera& n = frmNomera::instance();
  n.Show();
  QApplication::processEvents();
  EXPECT_EQ(n.focusWidget(), static_cast<QWidget*>(n.txtNum1[0])) << "the first digits typed are kept";
  typeText(QStringLiteral("20"));
  EXPECT_EQ(n.txtNum1.joined(), QStringLiteral("20"));

  frmMainMenu& m = frmMainMenu::instance();
  m.Show();
  QApplication::processEvents();
  EXPECT_EQ(m.focusWidget(), static_cast<QWidget*>(m.cmdBLOK));
}

TEST_F(ReachTest, EnterOnAMenuButtonPressesIt) {
  Forms::setMdiHost([]() -> MdiFrame& { return frmBigForm::instance(); });
  ClientMedInsRegNumber = QStringLiteral("0101222222");
  frmMainMenu& m = frmMainMenu::instance();
  m.Show();
  m.activateWindow();
  QApplication::processEvents();
  m.Command4->setFocus();
  typeKey(Qt::Key_Return);
  EXPECT_TRUE(frmNomera::isLoaded() && frmNomera::instance().visibleFlag());
}

TEST_F(ReachTest, MainMenuSetsTheModesBeforeLookingForTheWindowItOpens) {
  frmMainMenu& m = frmMainMenu::instance();
  struct Case {
    const char* button;
    std::function<void()> click;
    int blMode, menuAction;
  };
  // A value of -1 means that the mode is not checked for that button. The issue button leaves
  // BLMode open here, because it is set only once a free number has been handed over.
  const Case cases[] = {
      {"issue", [&] { m.cmdBLOK->click(); }, -1, 1},
      {"correction", [&] { m.cmdBLDel->click(); }, 2, 2},
      {"annulment", [&] { m.Command3->click(); }, 3, -1},
      {"export", [&] { m.cmdBLExport->click(); }, 4, -1},
  };
  for (const Case& c : cases) {
    // Both modes start from 0, so a value left by the previous button cannot pass for this one's.
    BLMode = 0;
    MenuAction = 0;
    c.click();
    if (c.blMode >= 0) {
      EXPECT_EQ(BLMode, c.blMode) << c.button;
    }
    if (c.menuAction >= 0) {
      EXPECT_EQ(MenuAction, c.menuAction) << c.button;
    }
  }
}

}  // namespace

namespace {

TEST_F(ReachTest, TabInTheNewUserLayoutPassesOverTheRowsNotYetShown) {
  StartProgram();
  frmRegistr& f = frmRegistr::instance();
  pickNewUser(f);
  QApplication::processEvents();
  // Eighty presses are meant to take the focus well round the form, so a hidden row late in the
  // tab order is noticed too. The check comes before each Tab, so the starting control is tested
  // as well.
  for (int i = 0; i < 80; ++i) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(f.frameEGN1->isAncestorOf(w)) << "Tab reached " << w->objectName().toStdString();
    typeKey(Qt::Key_Tab);
  }
}

}  // namespace
