// The window layer: windows loaded on first touch, controls with their events,
// keys with windows-1251 codes, keys sent by the program, modal windows and waits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "common/ui/formlooks.h"
#include "platform/core/clock.h"
#include "platform/core/msgbox.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/printing.h"
#include "platform/ui/textviewer.h"
#include "support/fixture.h"

namespace {

// Load and unload counts live outside the window because unloading discards the frmTest object.
// They must outlast it to show that a second load happened. FormsTest::SetUp sets both to zero
// before each test.
int g_loads = 0;
int g_unloads = 0;

// Positions and sizes are in twips, 15 to a pixel, measured from the parent named later in the
// row, or from the window when none is named. An index of -1 marks a single control, while 0 and
// up makes it an element of a control array. The order of the rows matters: the tests rely on it
// for walking the controls and for the tab order.
const ControlSpec kTestLayout[] = {
    {Kind::Frame, "Frame1", -1, "Данни", 120, 120, 6000, 2400},
    {Kind::TextBox, "txtBox", 0, "", 240, 360, 285, 315, "Frame1", -1, kOneChar},
    {Kind::TextBox, "txtBox", 1, "", 525, 360, 285, 315, "Frame1", -1, kOneChar},
    {Kind::TextBox, "txtBox", 2, "", 810, 360, 285, 315, "Frame1", -1, kOneChar},
    {Kind::TextBox, "txtName", -1, "проба", 240, 840, 3000, 315, "Frame1"},
    {Kind::CheckBox, "chkA", -1, "ЕГН", 240, 1320, 1200, 255, "Frame1"},
    {Kind::OptionButton, "optKind", 0, "Обща", 240, 1680, 1200, 255, "Frame1"},
    {Kind::OptionButton, "optKind", 1, "Специал.", 1560, 1680, 1200, 255, "Frame1"},
    {Kind::ComboBox, "cboList", -1, "", 3480, 840, 2400, 315, "Frame1"},
    {Kind::TextBox, "txtNote", -1, "", 3480, 1320, 2400, 600, "Frame1", -1, kMultiLine, 20},
    {Kind::Label, "lblInfo", -1, "Надпис", 120, 2640, 3000, 255},
    {Kind::CommandButton, "cmdOK", -1, "Потвърди", 3360, 2640, 1500, 375},
};

// The window most tests drive. Its constructor builds the controls from the table, ties the fields
// to them by name and attaches handlers that record what they receive, so a test can compare the
// events with what it did. The recorded values belong to the instance and start empty after a
// reload.
class frmTest : public FormBase<frmTest> {
 public:
  frmTest() : FormBase(QStringLiteral("frmTest")) {
    // The order is fixed: build makes the controls, bind finds them by name and sets the fields,
    // and only then can handlers be attached through those fields.
    build(kTestLayout);
    bind(Frame1, "Frame1");
    bind(txtBox, "txtBox");
    bind(txtName, "txtName");
    bind(chkA, "chkA");
    bind(optKind, "optKind");
    bind(cboList, "cboList");
    bind(lblInfo, "lblInfo");
    bind(txtNote, "txtNote");
    bind(cmdOK, "cmdOK");
    // A handler set on the array serves all its elements and gets the element's index first. A
    // handler of a single control has no index.
    txtBox.KeyPress = [this](int i, int& k) { txtBox_KeyPress(i, k); };
    txtBox.KeyUp = [this](int i, int& k, int s) { keyUps.push_back({i, k, s}); };
    txtName->KeyPress = [this](int& k) {
      // Recorded before the code is altered, so pressed holds what arrived, including keys that
      // are then cancelled.
      pressed.push_back(k);
      if (k == 'x') k = 0;                  // cancelled
      // Small letters from а to я have the windows-1251 codes 224 to 255, and their capitals lie
      // 32 lower: ж is 230 and becomes Ж, 198. Ё, at 168, is outside the range and passes
      // unchanged.
      if (k >= 224 && k <= 255) k -= 32;    // Cyrillic to upper case
    };
    txtName->Change = [this] { ++changes; };
    chkA->Click = [this] { ++clicks; };
    optKind.Click = [this](int i) { optClicks.push_back(i); };
    cboList->Click = [this] { ++clicks; };
    setHeight(4200);
    setWidth(6600);
  }
  void Form_Load() override { ++g_loads; }
  // Counts each request, also one it refuses. A cancel other than zero keeps the window loaded.
  void Form_Unload(int& cancel) override {
    ++g_unloads;
    cancel = cancelUnload ? 1 : 0;
  }

  // Digits move on, Backspace moves back, Enter acts as Tab; others are cancelled.
  void txtBox_KeyPress(int i, int& k) {
    if (k >= '0' && k <= '9') {
      // The focus moves while the key is still being handled, yet the digit must land in box i,
      // where it was typed. In the last box there is nowhere to go and the focus stays.
      if (i < txtBox.ubound()) txtBox[i + 1]->setFocus();
    } else if (k == 8) {
      if (i > 0) txtBox[i - 1]->setFocus();
    } else if (k == 13) {
      SendKeys(QStringLiteral("{Tab}"));
    } else {
      // A zero code cancels the key, so nothing reaches the box.
      k = 0;
    }
  }

  // The control pointers have no initial value; bind sets them in the constructor, and they must
  // not be used before that.
  Frame* Frame1;
  ControlArray<TextBox> txtBox;
  TextBox* txtName;
  CheckBox* chkA;
  ControlArray<OptionButton> optKind;
  ComboBox* cboList;
  Label* lblInfo;
  MultiTextBox* txtNote;
  CommandButton* cmdOK;
  std::vector<int> pressed;
  struct Up {
    int index, code, shift;
  };
  std::vector<Up> keyUps;
  std::vector<int> optClicks;
  int changes = 0;
  // Shared by chkA and cboList, so a test that uses both has to add their clicks together.
  int clicks = 0;
  bool cancelUnload = false;
};

// A window that opens inside the MDI frame instead of on its own; it has no controls because only
// its opening, height and unloading are tested.
class frmChild : public FormBase<frmChild> {
 public:
  frmChild() : FormBase(QStringLiteral("frmChild")) {
    setMdiChild(true);
    setHeight(3000);
  }
};

class frmHost : public MdiFrame {
 public:
  frmHost() : MdiFrame(QStringLiteral("frmHost")) {}
};

// Sends the key to whichever control has the focus at that moment, so successive calls follow the
// focus as handlers move it. The text is given separately because the key alone does not tell
// which character was typed. The assertion leaves only this helper: without a focused control the
// test is marked failed but goes on.
void typeKey(Qt::Key key, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* w = QApplication::focusWidget();
  ASSERT_NE(w, nullptr);
  QTest::sendKeyEvent(QTest::KeyAction::Click, w, key, text, mods);
}

class FormsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    g_loads = g_unloads = 0;
  }
  // Shows the window and makes it the active one, because QApplication::focusWidget, which typeKey
  // relies on, needs an active window.
  frmTest& shown() {
    frmTest& f = frmTest::instance();
    f.Show();
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    return f;
  }
};

TEST_F(FormsTest, WindowIsLoadedOnFirstTouchAndMadeAfreshAfterUnload) {
  EXPECT_FALSE(frmTest::isLoaded());
  frmTest::instance().txtName->setText(QStringLiteral("друго"));
  frmTest::instance().lblInfo->setCaption(QStringLiteral("x"));
  // Two touches, one load: the second call of instance found the window already there.
  EXPECT_EQ(g_loads, 1);
  EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmTest")));

  frmTest::instance().cancelUnload = true;
  frmTest::instance().Unload();
  EXPECT_TRUE(frmTest::isLoaded()) << "a cancelled unload keeps the window";
  frmTest::instance().cancelUnload = false;
  frmTest::unload();
  EXPECT_FALSE(frmTest::isLoaded());
  // The refused unload counts too, since Form_Unload adds to the counter before it answers.
  EXPECT_EQ(g_unloads, 2);

  // The earlier window is gone, so instance is called again here; a reference kept from before the
  // unload would be dangling.
  EXPECT_EQ(frmTest::instance().txtName->Text(), QStringLiteral("проба")) << "design-time contents again";
  EXPECT_EQ(frmTest::instance().lblInfo->Caption(), QStringLiteral("Надпис"));
  EXPECT_EQ(g_loads, 2);
}

TEST_F(FormsTest, GeometryIsKeptInTwips) {
  frmTest& f = frmTest::instance();
  EXPECT_EQ(f.Height(), 4200);
  // 580 twips are 38.67 pixels, so the widget stands at 39. Computed back from the pixels the
  // answer would be 585, hence the check that 580 itself is remembered.
  f.cmdOK->setTop(580);
  EXPECT_EQ(f.cmdOK->top(), 580) << "what was set reads back exactly";
  EXPECT_EQ(f.cmdOK->widget()->y(), 39);
  // The table's 525, 360, 285 and 315 twips divided by 15.
  EXPECT_EQ(f.txtBox[1]->widget()->geometry(), QRect(35, 24, 19, 21));
  EXPECT_EQ(f.txtBox[1]->widget()->parentWidget(), f.Frame1->widget()) << "positions are inside the frame";
}

TEST_F(FormsTest, ControlsAreWalkedByKindInCreationOrder) {
  frmTest& f = frmTest::instance();
  const auto boxes = f.ControlsOfKind(Kind::TextBox);
  // Three elements of txtBox, then txtName and txtNote: the multi-line box is of the TextBox kind
  // as well.
  ASSERT_EQ(boxes.size(), 5u);
  EXPECT_EQ(boxes[0]->name(), QStringLiteral("txtBox"));
  EXPECT_EQ(boxes[2]->index(), 2);
  EXPECT_EQ(boxes[3]->name(), QStringLiteral("txtName"));
  EXPECT_EQ(kindName(f.optKind[1]->kind()), QStringLiteral("OptionButton"));
  EXPECT_EQ(f.Controls().size(), std::size(kTestLayout));
}

TEST_F(FormsTest, NewArrayElementCopiesTheFirstAndSharesItsHandlers) {
  frmTest& f = shown();
  TextBox* b = f.loadElement(f.txtBox, 3);
  EXPECT_FALSE(b->visible()) << "a new element starts hidden";
  EXPECT_EQ(b->height(), f.txtBox[0]->height());
  EXPECT_EQ(f.txtBox.count(), 4);
  // It must be visible before it gets the focus, since focus sent to a hidden control goes to
  // another one.
  b->setVisible(true);
  b->setFocus();
  typeKey(Qt::Key_A, QStringLiteral("a"));
  EXPECT_EQ(b->Text(), QString()) << "the shared handler filtered the key";

  OptionButton* o = f.loadElement(f.optKind, 2);
  EXPECT_EQ(o->Caption(), QStringLiteral("Обща")) << "the caption is copied";
  EXPECT_EQ(o->widget()->parentWidget(), f.Frame1->widget());
}

TEST_F(FormsTest, RowOfOneCharacterBoxesTypedWithRealKeys) {
  frmTest& f = shown();
  f.txtBox[0]->setFocus();
  typeKey(Qt::Key_4, QStringLiteral("4"));
  EXPECT_EQ(f.txtBox[0]->Text(), QStringLiteral("4")) << "the key acts where it was typed";
  EXPECT_EQ(QApplication::focusWidget(), f.txtBox[1]) << "then the focus moves on";
  typeKey(Qt::Key_Q, QStringLiteral("q"));
  EXPECT_EQ(f.txtBox[1]->Text(), QString()) << "filtered out";
  typeKey(Qt::Key_7, QStringLiteral("7"));
  EXPECT_EQ(f.txtBox[1]->Text(), QStringLiteral("7"));
  // The third box is still empty and adds nothing.
  EXPECT_EQ(f.txtBox.joined(), QStringLiteral("47"));

  // Backspace in the empty third box goes back to the second.
  ASSERT_EQ(QApplication::focusWidget(), f.txtBox[2]);
  // The handler sees code 8 with index 2 and moves to box 1, which still holds its 7 for the next
  // step.
  typeKey(Qt::Key_Backspace);
  EXPECT_EQ(QApplication::focusWidget(), f.txtBox[1]);

  // A selected content is replaced by the typed character.
  f.txtBox[1]->selectAll();
  typeKey(Qt::Key_9, QStringLiteral("9"));
  EXPECT_EQ(f.txtBox[1]->Text(), QStringLiteral("9"));

  // Only one character fits.
  f.txtBox[0]->setFocus();
  // With the selection removed and the caret at the end, the 5 can only be added, not replace the
  // 4 as the 9 replaced the 7 above.
  f.txtBox[0]->deselect();
  f.txtBox[0]->end(false);
  typeKey(Qt::Key_5, QStringLiteral("5"));
  EXPECT_EQ(f.txtBox[0]->Text(), QStringLiteral("4"));

  // Enter sends Tab after the key has been handled: the focus moves on.
  f.txtBox[2]->setFocus();
  // Code 13 makes the handler send a Tab, and txtName follows the last box in the table.
  typeKey(Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f.txtName);
}

TEST_F(FormsTest, KeyPressGetsWindows1251CodesAndCanChangeOrCancelTheKey) {
  frmTest& f = shown();
  f.txtName->setText(QString());
  f.txtName->setFocus();
  typeKey(Qt::Key(0x0416), QStringLiteral("ж"));   // Cyrillic small zhe: 230
  typeKey(Qt::Key_X, QStringLiteral("x"));         // cancelled by the handler
  typeKey(Qt::Key_5, QStringLiteral("5"));
  typeKey(Qt::Key(0x0401), QStringLiteral("Ё"));   // 168, outside the letter range
  // The x is listed although it was cancelled, and 230 stands unchanged, because the handler
  // records first.
  EXPECT_EQ(f.pressed, (std::vector<int>{230, 'x', '5', 168}));
  EXPECT_EQ(f.txtName->Text(), QStringLiteral("Ж5Ё")) << "the handler's upper case reached the box";
}

TEST_F(FormsTest, KeyUpNamesThePhysicalKey) {
  frmTest& f = shown();
  f.txtBox[0]->setFocus();
  // Codes name keys, not characters: the asterisk typed with Shift gives 56, the code of the 8
  // key, and a Cyrillic letter gives the code of the Latin letter on its key.
  struct Case {
    Qt::Key key;
    QString text;
    Qt::KeyboardModifiers mods;
    int code;
    int shift;
  } cases[] = {
      {Qt::Key_E, "e", Qt::NoModifier, 69, 0},
      {Qt::Key_Asterisk, "*", Qt::ShiftModifier, 56, vbShiftMask},  // Shift+8
      {Qt::Key(0x0415), QStringLiteral("е"), Qt::NoModifier, 69, 0},  // Cyrillic Е on the E key
      {Qt::Key(0x041F), QStringLiteral("п"), Qt::NoModifier, 80, 0},  // П on P
      {Qt::Key(0x0425), QStringLiteral("х"), Qt::NoModifier, 72, 0},  // Х on H
      {Qt::Key_Right, "", Qt::NoModifier, 39, 0},
      {Qt::Key_3, "3", Qt::KeypadModifier, 99, 0},
  };
  for (const Case& c : cases) {
    f.keyUps.clear();
    QTest::sendKeyEvent(QTest::KeyAction::Release, f.txtBox[0], c.key, c.text, c.mods);
    ASSERT_GE(f.keyUps.size(), 1u) << c.text.toStdString();  // (a modifier's own key follows)
    // Only the first entry is compared, as a modifier's own release may add another.
    EXPECT_EQ(f.keyUps[0].code, c.code) << c.text.toStdString();
    EXPECT_EQ(f.keyUps[0].shift, c.shift);
  }
}

TEST_F(FormsTest, ChangeAndClickComeOnProgramWritesToo) {
  frmTest& f = frmTest::instance();
  f.changes = f.clicks = 0;
  f.txtName->setText(QStringLiteral("нов"));
  EXPECT_EQ(f.changes, 1);
  f.chkA->setValue(1);
  EXPECT_EQ(f.clicks, 1);
  f.chkA->setValue(1);
  EXPECT_EQ(f.clicks, 1) << "no change, no click";
  f.optKind[1]->setValue(true);
  f.optKind[0]->setValue(true);
  // One click for each option switched on. Option 1 going off when option 0 is chosen raises none.
  EXPECT_EQ(f.optClicks, (std::vector<int>{1, 0}));
  f.optKind[0]->setValue(false);
  EXPECT_FALSE(f.optKind[0]->Value());
  EXPECT_FALSE(f.optKind[1]->Value()) << "both options can be cleared";

  f.cboList->AddItem(QStringLiteral("обща"));
  f.cboList->setItemData(f.cboList->NewIndex(), 0);
  f.cboList->AddItem(QStringLiteral("специализирана"));
  f.cboList->setItemData(f.cboList->NewIndex(), 1);
  EXPECT_EQ(f.cboList->ListIndex(), -1) << "adding items selects nothing";
  // Still the check box's single click: filling the list raises no event.
  EXPECT_EQ(f.clicks, 1);
  f.cboList->setListIndex(1);
  EXPECT_EQ(f.clicks, 2);
  EXPECT_EQ(f.cboList->ItemData(f.cboList->ListIndex()), 1);
  // Setting the text to that of an entry selects the entry.
  f.cboList->setText(QStringLiteral("обща"));
  EXPECT_EQ(f.cboList->ListIndex(), 0);
  f.cboList->Clear();
  EXPECT_EQ(f.cboList->ListCount(), 0);
}

TEST_F(FormsTest, MultiLineBoxKeepsItsLimitAndTabLeavesIt) {
  frmTest& f = shown();
  f.txtNote->setFocus();
  for (int i = 0; i < 25; ++i) typeKey(Qt::Key_A, QStringLiteral("a"));
  // The limit of 20 comes from the last value of the txtNote row; the other five keys are dropped.
  EXPECT_EQ(f.txtNote->Text().size(), 20);
  typeKey(Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), f.txtNote);
  f.txtNote->setValueText(QString());
  EXPECT_EQ(f.txtNote->Text(), QString());
}

TEST_F(FormsTest, HomeEndSelectsTheFocusedBox) {
  frmTest& f = shown();
  f.txtName->setText(QStringLiteral("абв"));
  f.txtName->setFocus();
  f.txtName->deselect();
  // Home puts the caret at the start, and the plus sign holds Shift for End, which selects all
  // three letters. The keys take effect once events are processed.
  SendKeys(QStringLiteral("{Home}+{End}"));
  QCoreApplication::processEvents();
  EXPECT_EQ(f.txtName->selectedText(), QStringLiteral("абв"));
}

TEST_F(FormsTest, MessageBoxesAreScriptedAndRecorded) {
  // The scripted answer serves one box only; the next two get their default.
  MsgBoxSeam::answerNext(vbNo);
  EXPECT_EQ(MsgBox(QStringLiteral("Сигурни ли сте?"), vbYesNo + vbQuestion), vbNo);
  EXPECT_EQ(MsgBox(QStringLiteral("Готово")), vbOK);
  EXPECT_EQ(MsgBox(QStringLiteral("Да?"), vbYesNo + vbCritical), vbYes) << "unscripted: the first button";
  EXPECT_EQ(MsgBoxSeam::texts(),
            (QStringList{QStringLiteral("Сигурни ли сте?"), QStringLiteral("Готово"), QStringLiteral("Да?")}));
  EXPECT_EQ(MsgBoxSeam::shown()[0].style, vbYesNo + vbQuestion);
}

TEST_F(FormsTest, ModalWindowRunsTheTestsHookAndReturnsWhenHidden) {
  bool seen = false;
  ModalSeam::onNextModal([&](Form& f) {
    seen = true;
    EXPECT_TRUE(f.isShownModal());
    static_cast<frmTest&>(f).txtName->setText(QStringLiteral("в модален"));
    // Show(vbModal) returns only when the window is hidden. Hiding does not unload it, so the text
    // set here can be read afterwards.
    f.Hide();
  });
  frmTest::instance().Show(vbModal);
  EXPECT_TRUE(seen);
  EXPECT_EQ(frmTest::instance().txtName->Text(), QStringLiteral("в модален"));
  EXPECT_TRUE(ModalSeam::unhandled().isEmpty());

  frmTest::instance().Show(vbModal);  // no hook: closed at once and noted
  EXPECT_EQ(ModalSeam::unhandled(), QStringList{QStringLiteral("frmTest")});
}

TEST_F(FormsTest, WaitUsesTheProgramsClockAndEndsWithTheProgram) {
  const QDateTime start = Clock::now();
  Wait(15);
  EXPECT_GE(start.secsTo(Clock::now()), 15);

  // Across midnight the wait ends normally.
  Clock::setFake(QDateTime(QDate(2026, 3, 16), QTime(23, 59, 55)));
  Wait(10);
  EXPECT_EQ(Clock::now().date(), QDate(2026, 3, 17));

  frmTest::instance();
  // The timer can fire only while Wait runs the event loop, so this also shows that waiting keeps
  // events going.
  QTimer::singleShot(0, [] { EndProgram(); });
  const QDateTime before = Clock::now();
  Wait(3600);
  EXPECT_LT(before.secsTo(Clock::now()), 3600) << "the end of the program ends the wait";
  EXPECT_TRUE(ProgramEnding());
  EXPECT_FALSE(frmTest::isLoaded());
  EXPECT_EQ(g_unloads, 0) << "ending runs no unload handler";
}

TEST_F(FormsTest, ChildWindowsOpenInTheFrameAndGoWithIt) {
  Forms::setMdiHost([]() -> MdiFrame& {
    static frmHost* host = nullptr;
    // The static pointer outlives the frame it points to, so it is used only while the frame is
    // still registered as loaded; otherwise a new frame is made and registered.
    if (!host || !Forms::isLoaded(QStringLiteral("frmHost"))) {
      host = new frmHost;
      Forms::registerForm(host);
    }
    return *host;
  });
  frmChild::instance().Show();
  MdiFrame* host = Forms::mdiHost();
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(host->isVisible()) << "showing a child opens the frame";
  ASSERT_EQ(host->children().size(), 1u);
  EXPECT_EQ(frmChild::instance().Height(), 3000);
  host->Unload();
  EXPECT_FALSE(frmChild::isLoaded()) << "the frame unloads its children";
  // Drops the factory so that later tests do not open children in this frame.
  Forms::setMdiHost(nullptr);
}

TEST_F(FormsTest, PrintLookAndScreenLookAroundAPrintedPicture) {
  frmTest& f = shown();
  const ScreenLook look{kLightOrange, kLightOrange, kWhite, kLightOrange};
  ApplyScreenLook(f, look);
  ApplyPrintLook(f);
  EXPECT_EQ(f.backColor(), kWhite);
  EXPECT_FALSE(f.cmdOK->visible());
  EXPECT_FALSE(f.txtName->hasFrame());
  EXPECT_FALSE(f.Frame1->hasBorder());
  // The picture is taken of the window as it stands, so this has to come after the print look and
  // before the screen look is put back.
  ASSERT_TRUE(PrintWindowPicture(&f));
  EXPECT_TRUE(QFile::exists(PrintSeam::lastFile()));
  // Pixel 2,2 is the window's own background: Frame1 begins 120 twips, or 8 pixels, from the
  // edges.
  EXPECT_EQ(PrintSeam::lastPicture().pixelColor(2, 2), kWhite) << "printed in the print look";
  ApplyScreenLook(f, look);
  EXPECT_EQ(f.backColor(), kLightOrange);
  EXPECT_TRUE(f.cmdOK->visible());
  EXPECT_TRUE(f.txtName->hasFrame());
  EXPECT_TRUE(f.Frame1->hasBorder());
  EXPECT_EQ(f.txtName->backColor(), kWhite);
}

TEST_F(FormsTest, TextFilesOpenInTheViewer) {
  ShowTextFile(appPath() + "/report.err");
  EXPECT_EQ(TextViewerSeam::opened(), QStringList{appPath() + "/report.err"});
}

}  // namespace

namespace {

TEST_F(FormsTest, FocusSentToAHiddenOrDisabledControlGoesToTheNextInTabOrder) {
  frmTest& f = frmTest::instance();
  f.Show();
  QApplication::processEvents();
  EXPECT_EQ(f.focusWidget(), static_cast<QWidget*>(f.txtBox[0])) << "the first control in tab order";
  f.txtBox[1]->setEnabled(false);
  f.txtBox[1]->setFocus();
  EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f.txtBox[2]));
  f.txtBox[2]->setVisible(false);
  // Box 1 is disabled and box 2 hidden, so both are passed over.
  f.txtBox[1]->setFocus();
  EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f.txtName));
  // A control lying outside its frame's visible part is hidden as well.
  f.txtBox[2]->setVisible(true);
  // Tops are measured inside the frame, which is 2400 twips high, so 2600 lies below its edge
  // though the control's own visible setting is on.
  f.txtBox[2]->setTop(2600);
  f.txtBox[2]->setFocus();
  EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f.txtName));
  f.Unload();
}

TEST_F(FormsTest, EnterOnAFocusedButtonPressesItUnlessItsKeyPressTakesTheEnter) {
  frmTest& f = frmTest::instance();
  f.Show();
  int clicks = 0;
  f.cmdOK->Click = [&clicks] { ++clicks; };
  f.cmdOK->setFocus();
  QTest::keyClick(f.cmdOK, Qt::Key_Return);
  EXPECT_EQ(clicks, 1);
  // KeyPress runs before the button acts on Enter, so clearing code 13 there leaves the click
  // count at 1.
  f.cmdOK->KeyPress = [](int& k) {
    if (k == 13) k = 0;
  };
  QTest::keyClick(f.cmdOK, Qt::Key_Return);
  EXPECT_EQ(clicks, 1);
  f.Unload();
}

TEST_F(FormsTest, MessageBoxIsWideEnoughForItsTitle) {
  const QString title = QStringLiteral("Предварителен контрол на болничния лист в ЗКФ - резултат от проверката");
  // The text is kept short so that only the title can make the box wide.
  auto box = MakeMessageBox(QStringLiteral("OK"), vbOKOnly | vbInformation, title);
  box->show();
  QApplication::processEvents();
  // The title is measured in the bold title bar font, since a plain font would give a smaller
  // width and a weaker check.
  QFont bold = QApplication::font("QMdiSubWindowTitleBar");
  bold.setBold(true);
  EXPECT_GT(box->width(), QFontMetrics(bold).horizontalAdvance(title));
  EXPECT_EQ(box->windowTitle(), title);
  box->hide();
}

}  // namespace
