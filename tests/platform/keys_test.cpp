// Option buttons, tick boxes, viewers and buttons from the keyboard, as on
// Windows: each key goes to the widget that has the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "platform/ui/form.h"
#include "platform/ui/textviewer.h"
#include "support/fixture.h"
#include "support/typing.h"

namespace {

using Typing::focused;
using Typing::key;

// A box, a group of three options in a row, a second group of one, two tick
// boxes in a row and one under them, a row of boxes whose last box sends the
// focus to a box not shown yet, and a button at the end.
const ControlSpec kLayout[] = {
    {Kind::TextBox, "txtFirst", -1, "", 120, 120, 2000, 315},
    {Kind::Frame, "Frame1", -1, "Вид", 120, 540, 6000, 600},
    {Kind::OptionButton, "optKind", 0, "Първа", 120, 240, 1500, 255, "Frame1"},
    {Kind::OptionButton, "optKind", 1, "Втора", 1800, 240, 1500, 255, "Frame1"},
    {Kind::OptionButton, "optKind", 2, "Трета", 3480, 240, 1500, 255, "Frame1"},
    {Kind::TextBox, "txtMiddle", -1, "", 120, 1260, 2000, 315},
    {Kind::Frame, "Frame2", -1, "Отметки", 120, 1680, 6000, 900},
    {Kind::CheckBox, "chkLeft", -1, "Издаване", 120, 240, 1500, 255, "Frame2"},
    {Kind::CheckBox, "chkRight", -1, "Анулиране", 1800, 240, 1500, 255, "Frame2"},
    {Kind::CheckBox, "chkBelow", -1, "Друго", 120, 540, 1500, 255, "Frame2"},
    {Kind::TextBox, "txtRow", 0, "", 120, 2700, 285, 315, "", -1, kOneChar},
    {Kind::TextBox, "txtRow", 1, "", 420, 2700, 285, 315, "", -1, kOneChar},
    {Kind::TextBox, "txtAfterRow", -1, "", 900, 2700, 2000, 315},
    {Kind::TextBox, "txtHidden", -1, "", 120, 3120, 2000, 315, "", -1, kHidden},
    {Kind::CommandButton, "cmdExit", -1, "Изход", 3360, 3120, 1500, 375},
};

class frmKeys : public FormBase<frmKeys> {
 public:
  frmKeys() : FormBase(QStringLiteral("frmKeys")) {
    build(kLayout);
    bind(txtFirst, "txtFirst");
    bind(optKind, "optKind");
    bind(txtMiddle, "txtMiddle");
    bind(chkLeft, "chkLeft");
    bind(chkRight, "chkRight");
    bind(chkBelow, "chkBelow");
    bind(txtRow, "txtRow");
    bind(txtAfterRow, "txtAfterRow");
    bind(txtHidden, "txtHidden");
    bind(cmdExit, "cmdExit");
    optKind.Click = [this](int i) { clicks.push_back(i); };
    // Plain commands on the menu bar, the first one withdrawn.
    addMenu(QStringLiteral("mnuPrint"), QStringLiteral("Печат"))->setEnabled(false);
    addMenu(QStringLiteral("mnuSave"), QStringLiteral("Запис"))->Click = [this] { commands << QStringLiteral("Запис"); };
    addMenu(QStringLiteral("mnuExit"), QStringLiteral("Изход"))->Click = [this] { commands << QStringLiteral("Изход"); };
    // The last box of the row leads to a box that is shown only later.
    txtRow.KeyPress = [this](int i, int&) { (i == 0 ? static_cast<Control*>(txtRow[1]) : txtHidden)->setFocus(); };
    setWidth(6600);
    setHeight(4500);
  }
  TextBox *txtFirst, *txtMiddle, *txtAfterRow, *txtHidden;
  ControlArray<OptionButton> optKind;
  ControlArray<TextBox> txtRow;
  CheckBox *chkLeft, *chkRight, *chkBelow;
  CommandButton* cmdExit;
  std::vector<int> clicks;
  QStringList commands;
};

class KeysTest : public AppTest {
 protected:
  frmKeys& shown() {
    frmKeys& f = frmKeys::instance();
    f.Show();
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
    return f;
  }
  static void tab() { key(Qt::Key_Tab); }
  static void backtab() { key(Qt::Key_Backtab, QString(), Qt::ShiftModifier); }
  // Widgets by name, so that a failure tells where the focus went.
  static std::string w(const QWidget* x) { return x ? x->objectName().toStdString() : "(none)"; }
  static std::string focus() { return w(focused()); }
  // A key that may close the window it was typed in: press and release to the focused widget.
  static void closingKey(Qt::Key k) {
    QWidget* target = focused();
    ASSERT_NE(target, nullptr);
    QTest::sendKeyEvent(QTest::Click, target, k, QString(), Qt::NoModifier);
    QApplication::processEvents();
  }
};

TEST_F(KeysTest, TabReachesAnOptionGroupOnlyOnItsChosenButton) {
  frmKeys& f = shown();
  Typing::focusOn(f.txtFirst);
  // None chosen: Tab enters on the first button and leaves the group with the next Tab.
  tab();
  EXPECT_EQ(focus(), w(f.optKind[0]));
  tab();
  EXPECT_EQ(focus(), w(f.txtMiddle));
  backtab();
  EXPECT_EQ(focus(), w(f.optKind[0]));
  EXPECT_TRUE(f.clicks.empty()) << "Tab chooses nothing";
  // Chosen by the program: Tab and Shift+Tab enter on the chosen one.
  f.optKind[2]->setValue(true);
  Typing::focusOn(f.txtFirst);
  tab();
  EXPECT_EQ(focus(), w(f.optKind[2]));
  Typing::focusOn(f.txtMiddle);
  backtab();
  EXPECT_EQ(focus(), w(f.optKind[2]));
  // A chosen button that cannot take the focus leaves the Tab stop to the first that can.
  f.optKind[2]->setEnabled(false);
  f.optKind[0]->setVisible(false);
  Typing::focusOn(f.txtFirst);
  tab();
  EXPECT_EQ(focus(), w(f.optKind[1]));
  // The program may still send the focus to any button of the group.
  f.optKind[2]->setEnabled(true);
  f.optKind[0]->setVisible(true);
  f.optKind[1]->setFocus();
  EXPECT_EQ(focus(), w(f.optKind[1]));
}

TEST_F(KeysTest, ArrowsMoveRoundTheGroupAndChooseWhereTheyLand) {
  frmKeys& f = shown();
  Typing::focusOn(f.txtFirst);
  tab();
  key(Qt::Key_Right);
  EXPECT_EQ(focus(), w(f.optKind[1]));
  EXPECT_TRUE(f.optKind[1]->Value());
  key(Qt::Key_Down);
  EXPECT_EQ(focus(), w(f.optKind[2]));
  EXPECT_TRUE(f.optKind[2]->Value());
  EXPECT_FALSE(f.optKind[1]->Value());
  key(Qt::Key_Down);  // round to the first
  EXPECT_EQ(focus(), w(f.optKind[0]));
  key(Qt::Key_Up);    // and back to the last
  EXPECT_EQ(focus(), w(f.optKind[2]));
  // A disabled button is passed over.
  f.optKind[0]->setEnabled(false);
  key(Qt::Key_Left);
  key(Qt::Key_Left);
  EXPECT_EQ(focus(), w(f.optKind[2]));
  EXPECT_EQ(f.clicks, (std::vector<int>{1, 2, 0, 2, 1, 2}));
  // Space chooses the focused button too.
  f.optKind[0]->setEnabled(true);
  f.optKind[0]->setValue(false);
  f.optKind[2]->setValue(false);
  f.optKind[0]->setFocus();
  key(Qt::Key_Space, QStringLiteral(" "));
  EXPECT_TRUE(f.optKind[0]->Value());
}

TEST_F(KeysTest, SpaceTicksATickBoxAndTheArrowsStayAmongTheTickBoxes) {
  frmKeys& f = shown();
  Typing::focusOn(f.txtMiddle);
  tab();
  ASSERT_EQ(focus(), w(f.chkLeft));
  key(Qt::Key_Space, QStringLiteral(" "));
  EXPECT_EQ(f.chkLeft->Value(), 1);
  key(Qt::Key_Space, QStringLiteral(" "));
  EXPECT_EQ(f.chkLeft->Value(), 0);
  // Each tick box is a Tab stop.
  tab();
  EXPECT_EQ(focus(), w(f.chkRight));
  // The arrows go to the tick box beside in their direction, ticking nothing,
  // and stay where no tick box lies that way.
  key(Qt::Key_Left);
  EXPECT_EQ(focus(), w(f.chkLeft));
  key(Qt::Key_Left);
  EXPECT_EQ(focus(), w(f.chkLeft));
  key(Qt::Key_Down);
  EXPECT_EQ(focus(), w(f.chkBelow));
  key(Qt::Key_Down);
  EXPECT_EQ(focus(), w(f.chkBelow));
  key(Qt::Key_Up);
  key(Qt::Key_Right);
  EXPECT_EQ(focus(), w(f.chkRight));
  EXPECT_EQ(f.chkLeft->Value() + f.chkRight->Value() + f.chkBelow->Value(), 0);
}

TEST_F(KeysTest, AKeySendingTheFocusToARowNotShownGoesOnAsTabNotToAButton) {
  frmKeys& f = shown();
  Typing::focusOn(f.txtRow[0]);
  Typing::type(QStringLiteral("12"));
  // After the hidden box only the button follows: the focus goes on from the
  // box typed in, to the next box to type in.
  EXPECT_EQ(focus(), w(f.txtAfterRow));
  // Once shown, the box takes it.
  f.txtHidden->setVisible(true);
  Typing::focusOn(f.txtRow[1]);
  Typing::type(QStringLiteral("3"));
  EXPECT_EQ(focus(), w(f.txtHidden));
}

TEST_F(KeysTest, F10MarksAPlainCommandOfTheBarTheArrowsMoveEnterChooses) {
  frmKeys& f = shown();
  Typing::focusOn(f.txtFirst);
  auto marked = [&f] { return f.menuBar()->activeAction() ? f.menuBar()->activeAction()->text() : QString(); };
  key(Qt::Key_F10);
  EXPECT_EQ(marked(), QStringLiteral("Запис")) << "the first command that can be chosen";
  key(Qt::Key_Right);
  EXPECT_EQ(marked(), QStringLiteral("Изход"));
  key(Qt::Key_Right);
  EXPECT_EQ(marked(), QStringLiteral("Запис")) << "round, past the withdrawn one";
  key(Qt::Key_Left);
  key(Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_EQ(f.commands, QStringList{QStringLiteral("Изход")});
  EXPECT_EQ(marked(), QString());
  // Escape leaves the bar, and the keys go to the box again.
  key(Qt::Key_F10);
  key(Qt::Key_Escape);
  EXPECT_EQ(marked(), QString());
  key(Qt::Key_A, QStringLiteral("a"));
  EXPECT_EQ(f.txtFirst->Text(), QStringLiteral("a"));
  // Alt alone marks it and takes it off again.
  QTest::sendKeyEvent(QTest::Press, focused(), Qt::Key_Alt, QString(), Qt::AltModifier);
  QTest::sendKeyEvent(QTest::Release, focused(), Qt::Key_Alt, QString(), Qt::NoModifier);
  EXPECT_EQ(marked(), QStringLiteral("Запис"));
  QTest::sendKeyEvent(QTest::Press, focused(), Qt::Key_Alt, QString(), Qt::AltModifier);
  QTest::sendKeyEvent(QTest::Release, focused(), Qt::Key_Alt, QString(), Qt::NoModifier);
  EXPECT_EQ(marked(), QString());
  EXPECT_EQ(f.commands.size(), 1);
}

// A window of raw Qt widgets, as a report preview is: Escape closes it when
// it is a viewer, Enter presses its focused button.
class frmViewer : public FormBase<frmViewer> {
 public:
  frmViewer() : FormBase(QStringLiteral("frmViewer")) {
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    print = new QPushButton(QStringLiteral("Печат"));
    exit = new QPushButton(QStringLiteral("Изход"));
    layout->addWidget(print);
    layout->addWidget(exit);
    setClientWidget(body);
    connect(print, &QPushButton::clicked, this, [this] { ++prints; });
  }
  QPushButton *print, *exit;
  int prints = 0;
};

TEST_F(KeysTest, EscapeClosesAViewerAndEnterPressesItsFocusedButton) {
  frmViewer& v = frmViewer::instance();
  v.setClosesOnEscape(true);
  v.Show();
  v.activateWindow();
  QApplication::setActiveWindow(&v);
  v.print->setFocus();
  key(Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_EQ(v.prints, 1);
  closingKey(Qt::Key_Escape);
  EXPECT_FALSE(frmViewer::isLoaded()) << "Escape unloads the viewer as Alt+F4 does";
  // Any other window keeps its Escape.
  frmKeys& f = shown();
  Typing::focusOn(f.txtFirst);
  key(Qt::Key_Escape);
  EXPECT_TRUE(frmKeys::isLoaded());
  EXPECT_TRUE(f.isVisible());
}

TEST_F(KeysTest, EscapeClosesTheTextViewer) {
  writeFile(QStringLiteral("check.txt"), QByteArray("\xcf\xf0\xee\xe2\xe5\xf0\xea\xe0"));  // "Проверка"
  TextViewerSeam::setTestMode(false);
  ShowTextFile(appPath() + QStringLiteral("/check.txt"));
  TextViewerSeam::setTestMode(true);
  QPointer<QPlainTextEdit> viewer;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* v = qobject_cast<QPlainTextEdit*>(top); v && v->isVisible()) viewer = v;
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->toPlainText(), QStringLiteral("Проверка"));
  viewer->activateWindow();
  QApplication::setActiveWindow(viewer);
  viewer->setFocus();
  closingKey(Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(!viewer || !viewer->isVisible());
}

}  // namespace
