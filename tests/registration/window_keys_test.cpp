// The program's windows from the keyboard, each key to the widget that has the
// focus: every option group entered by Tab on its chosen button and chosen with
// the arrows, the tick boxes of the print view ticked with Space, the focus
// after the institution's number, the print view's menu bar, and Escape and
// Enter in the help window and the report preview.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "app/startup.h"
#include "common/core/shared.h"
#include "lkk/store/frmSaveZKFLKK.h"
#include "portal/frmSaveZKF.h"
#include "registration/frmBigForm.h"
#include "registration/frmMainMenu.h"
#include "registration/frmOper.h"
#include "registration/menuhooks.h"
#include "regtest.h"
#include "reports/frmPrintYovra.h"
#include "reports/rptBigReport.h"
#include "sickleave/forms/frmNotes.h"
#include "sickleave/forms/frmTarvelist2014.h"
#include "support/typing.h"

namespace {

using Typing::focused;
using Typing::key;

std::string nameOf(const QWidget* w) { return w ? w->objectName().toStdString() : "(none)"; }
std::string focus() { return nameOf(focused()); }
void tab() { key(Qt::Key_Tab); }
void backtab() { key(Qt::Key_Backtab, QString(), Qt::ShiftModifier); }

// A key that closes the window it is typed in: press and release where the focus is.
void closingKey(Form& f, Qt::Key k, const QString& text = QString()) {
  QWidget* target = focused() && f.isAncestorOf(focused()) ? focused() : &f;
  QTest::sendKeyEvent(QTest::Click, target, k, text, Qt::NoModifier);
  QApplication::processEvents();
}

class WindowKeysTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Forms::setMdiHost([]() -> MdiFrame& { return frmBigForm::instance(); });
  }
  void TearDown() override {
    MenuHooks::openLKKMenu = nullptr;
    Forms::setMdiHost(nullptr);
    AppTest::TearDown();
  }
  static void activate(Form& f) {
    QWidget* top = f.outerWindow()->window();
    top->activateWindow();
    QApplication::setActiveWindow(top);
    QApplication::processEvents();
  }
};

// An option group of a window: how the window is opened and its two buttons,
// upper (or left) first.
struct Group {
  const char* name;
  std::function<Form&()> open;
  std::function<std::pair<OptionButton*, OptionButton*>()> buttons;
  // The choice's own handler runs (its effects are looked at below); otherwise
  // only noted, since it would leave the window (submit, open a menu).
  bool realClick;
};

void PrintTo(const Group& g, std::ostream* os) { *os << g.name; }

frmRegistr& newUser() {
  StartProgram();
  frmRegistr& f = frmRegistr::instance();
  pickNewUser(f);
  return f;
}

const Group kGroups[] = {
    {"registration Лекар/ЛКК", [] () -> Form& { return newUser(); },
     [] { return std::pair(frmRegistr::instance().optLekar, frmRegistr::instance().optLKK); }, true},
    {"operation choice", [] () -> Form& { frmOper::instance().Show(); return frmOper::instance(); },
     [] { return std::pair(frmOper::instance().optBL_LKK[0], frmOper::instance().optBL_LKK[1]); }, false},
    {"sick-leave issue", [] () -> Form& { frmSaveZKF::instance().Show(); return frmSaveZKF::instance(); },
     [] { return std::pair(frmSaveZKF::instance().optSaveBLLate, frmSaveZKF::instance().optSaveBLZKF); }, false},
    {"entry form's ЛКК kind", [] () -> Form& { frmTarvelist2014::instance().Show(); return frmTarvelist2014::instance(); },
     [] { return std::pair(frmTarvelist2014::instance().optLkkVid[0], frmTarvelist2014::instance().optLkkVid[1]); },
     true},
    {"ЛКК decision issue", [] () -> Form& { frmSaveZKFLKK::instance().Show(); return frmSaveZKFLKK::instance(); },
     [] { return std::pair(frmSaveZKFLKK::instance().optSaveBLLate, frmSaveZKFLKK::instance().optSaveBLZKF); },
     false},
};

class OptionGroupKeys : public WindowKeysTest, public ::testing::WithParamInterface<Group> {};

TEST_P(OptionGroupKeys, TabEntersOnTheChosenButtonAndTheArrowsChoose) {
  const Group& g = GetParam();
  Form& f = g.open();
  activate(f);
  auto [first, second] = g.buttons();
  QStringList clicks;
  for (OptionButton* b : {first, second}) {
    auto own = b->Click;
    b->Click = [&clicks, b, own, real = g.realClick] {
      clicks << b->Caption();
      if (real && own) own();
    };
  }
  // From the control before the group in tab order, Tab lands on the first
  // button (none is chosen yet), and the next Tab leaves the group.
  QWidget* before = first->previousInFocusChain();
  while (!canTakeFocus(before) || !f.isAncestorOf(before)) before = before->previousInFocusChain();
  Typing::focusOn(before);
  tab();
  ASSERT_EQ(focus(), nameOf(first));
  EXPECT_TRUE(clicks.isEmpty()) << "Tab chooses nothing";
  tab();
  EXPECT_NE(focused(), static_cast<QWidget*>(second)) << "the other button is no Tab stop";
  // The arrow chooses the other button; its Click runs.
  Typing::focusOn(first);
  key(Qt::Key_Down);
  EXPECT_EQ(focus(), nameOf(second));
  EXPECT_TRUE(second->Value());
  EXPECT_FALSE(first->Value());
  // Tab leaves and Shift+Tab comes back on the chosen button.
  tab();
  EXPECT_NE(focused(), static_cast<QWidget*>(first));
  backtab();
  EXPECT_EQ(focus(), nameOf(second));
  key(Qt::Key_Up);
  EXPECT_EQ(focus(), nameOf(first));
  EXPECT_TRUE(first->Value());
  EXPECT_EQ(clicks, QStringList({second->Caption(), first->Caption()}));
}

INSTANTIATE_TEST_SUITE_P(Windows, OptionGroupKeys, ::testing::ValuesIn(kGroups));

TEST_F(WindowKeysTest, TheKindChosenWithTheArrowsLaysOutTheRegistration) {
  frmRegistr& f = newUser();
  activate(f);
  Typing::focusOn(f.txtBolAddress);
  tab();
  ASSERT_EQ(focus(), "optLekar");
  key(Qt::Key_Right);
  EXPECT_EQ(FlagLekarLKK, 2);
  EXPECT_EQ(f.Height(), 10425) << "the ЛКК layout";
  tab();
  EXPECT_EQ(focus(), "txtLKKName") << "the commission's name follows the kind";
  backtab();
  key(Qt::Key_Left);
  EXPECT_EQ(FlagLekarLKK, 1);
  EXPECT_EQ(f.Height(), 6465) << "the doctor's layout";
}

TEST_F(WindowKeysTest, AfterTheInstitutionsTenthDigitTheNextBoxToTypeInHasTheFocus) {
  frmRegistr& f = newUser();
  activate(f);
  ASSERT_EQ(focus(), "txtBul(0)");
  typeText(QStringLiteral("1212121218"));
  f.txtBolnicaNom[0]->setFocus();
  QApplication::processEvents();
  typeText(QStringLiteral("0101222222"));
  QApplication::processEvents();
  // No kind is chosen yet, so the doctor's identifier row is not shown: the
  // name of the institution comes next, never "Изход от програмата".
  EXPECT_EQ(focus(), "txtLZIme");
  EXPECT_EQ(f.txtBolnicaNom.joined(), QStringLiteral("0101222222"));
  // Once the kind is chosen, the number leads into the identifier row.
  f.optLekar->setValue(true);
  f.txtBolnicaNom[9]->setFocus();
  QApplication::processEvents();
  typeText(QStringLiteral("2"));
  QApplication::processEvents();
  EXPECT_EQ(focus(), "txtEGN(0)");
}

TEST_F(WindowKeysTest, TheOperationChosenWithTheArrowsOpensItsMenu) {
  int lkkMenus = 0;
  MenuHooks::openLKKMenu = [&] { ++lkkMenus; };
  frmOper& o = frmOper::instance();
  o.Show();
  activate(o);
  ASSERT_EQ(focus(), "optBL_LKK(0)") << "the first option when none is chosen";
  closingKey(o, Qt::Key_Down);
  EXPECT_EQ(lkkMenus, 1) << "\"Решение на ЛКК\"";
  EXPECT_FALSE(o.isVisible());
}

TEST_F(WindowKeysTest, ThePrintViewsTickBoxesAreTickedWithSpace) {
  frmPrintYovra& f = frmPrintYovra::instance();
  f.Show();
  activate(f);
  ASSERT_EQ(focus(), "txtKelv(0)");
  Typing::type(QStringLiteral("E20260000123"));
  EXPECT_EQ(focus(), "cmdFindKelv") << "\"Търсене\" follows the last box";
  tab();
  EXPECT_EQ(focus(), "chkIzdavane");
  key(Qt::Key_Space, QStringLiteral(" "));
  EXPECT_EQ(f.chkIzdavane->Value(), 1);
  // The arrows stay in the pair and tick nothing; Space there unticks the partner.
  key(Qt::Key_Right);
  EXPECT_EQ(focus(), "chkAnulirane");
  EXPECT_EQ(f.chkAnulirane->Value(), 0);
  key(Qt::Key_Right);
  EXPECT_EQ(focus(), "chkAnulirane");
  key(Qt::Key_Space, QStringLiteral(" "));
  EXPECT_EQ(f.chkAnulirane->Value(), 1);
  EXPECT_EQ(f.chkIzdavane->Value(), 0);
  key(Qt::Key_Left);
  EXPECT_EQ(focus(), "chkIzdavane");
  backtab();
  EXPECT_EQ(focus(), "cmdFindKelv");
  // "Печат" is withdrawn: F10 marks "Изход", and Enter leaves for the main menu.
  key(Qt::Key_F10);
  closingKey(f, Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_FALSE(frmPrintYovra::isLoaded());
  EXPECT_TRUE(frmMainMenu::instance().isVisible());
}

TEST_F(WindowKeysTest, EscapeClosesTheHelpWindow) {
  bool closed = false;
  ModalSeam::onNextModal([&](Form& f) {
    activate(f);
    closingKey(f, Qt::Key_Escape);
    closed = !frmHelp::isLoaded();
  });
  frmHelp::instance().Show(vbModal);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(ModalSeam::unhandled().isEmpty());
}

TEST_F(WindowKeysTest, EnterPressesThePreviewsFocusedButtonAndEscapeClosesIt) {
  for (const bool escape : {false, true}) {
    bool closed = false;
    ModalSeam::onNextModal([&](Form& f) {
      activate(f);
      if (!escape) f.findChild<QPushButton*>(QStringLiteral("cmdExit"))->setFocus();
      closingKey(f, escape ? Qt::Key_Escape : Qt::Key_Return, escape ? QString() : QStringLiteral("\r"));
      closed = !rptBigReport::isLoaded();
    });
    rptBigReport::instance().Show(vbModal);
    EXPECT_TRUE(closed) << (escape ? "Escape" : "Enter on \"Изход\"");
  }
  EXPECT_TRUE(ModalSeam::unhandled().isEmpty());
}

}  // namespace
