// The key filters in a window, typed with real keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "common/ui/keyfilters.h"
#include "platform/ui/form.h"
#include "support/fixture.h"

namespace {

// Sends key events to a small form and checks what the key filters let through and where the focus
// goes. The layout places the controls, and frmKeys binds them and gives each a KeyPress handler
// that changes the key by reference. Shown brings the form up as the active window, and Type then
// sends each key to whichever widget has the focus. A test therefore sets the focus first, and
// every later key depends on where the one before it left the focus.
const ControlSpec kLayout[] = {
    {Kind::TextBox, "txtDigit", 0, "", 120, 120, 285, 315, "", -1, kOneChar},
    {Kind::TextBox, "txtDigit", 1, "", 405, 120, 285, 315, "", -1, kOneChar},
    {Kind::TextBox, "txtDigit", 2, "", 690, 120, 285, 315, "", -1, kOneChar},
    {Kind::TextBox, "txtNote", -1, "", 120, 600, 3000, 315},
    {Kind::TextBox, "txtCity", -1, "", 120, 1080, 3000, 315},
    {Kind::CheckBox, "chkA", -1, "ЕГН", 120, 1560, 1200, 255},
};

class frmKeys : public FormBase<frmKeys> {
 public:
  frmKeys() : FormBase(QStringLiteral("frmKeys")) {
    build(kLayout);
    // The plain pointers have no value until they are bound, so this must come before the handlers
    // are set through them.
    bind(txtDigit, "txtDigit");
    bind(txtNote, "txtNote");
    bind(txtCity, "txtCity");
    bind(chkA, "chkA");
    txtDigit.KeyPress = [this](int i, int& k) { txtDigit_KeyPress(i, k); };
    // The allowed characters besides Cyrillic letters, separated by "~". The test gets a small v
    // through although only the capital is listed, while Q is dropped.
    txtNote->KeyPress = [](int& k) { k = KeyCyrAllowed(k, "I~X~V~.~-~ ~;~/~:~1~2~3~4~5~6~7~8~9~0~,~?~%"); };
    txtCity->KeyPress = [](int& k) { k = KeyEnterTab(k); };
    chkA->KeyPress = [](int& k) { k = KeyEnterOnly(k); };
    setWidth(4000);
    setHeight(2400);
  }

  // As the one-digit rows do: the filter's action moves the focus within the row.
  void txtDigit_KeyPress(int i, int& k) {
    double action = 0;
    k = KeyDigitBox(k, action);
    // The bounds keep the index inside the row. From box 2, the last one, no focus is set here,
    // yet Enter is still expected to lead on to txtNote.
    if ((action == 9 || action == 1) && i < txtDigit.ubound()) txtDigit[i + 1]->setFocus();
    if (action == 2 && i > 0) txtDigit[i - 1]->setFocus();
  }

  ControlArray<TextBox> txtDigit;
  TextBox* txtNote;
  TextBox* txtCity;
  CheckBox* chkA;
};

void Type(Qt::Key key, const QString& text = QString()) {
  QWidget* w = QApplication::focusWidget();
  // A failed ASSERT returns from this helper only, but it keeps the key from being sent to a null
  // widget.
  ASSERT_NE(w, nullptr);
  QTest::sendKeyEvent(QTest::KeyAction::Click, w, key, text, Qt::NoModifier);
  // Lets queued events run, so that the caller sees the final focus and text.
  QApplication::processEvents();
}

class TypingTest : public AppTest {
 protected:
  frmKeys& Shown() {
    frmKeys& f = frmKeys::instance();
    f.Show();
    f.activateWindow();
    // A widget gets the keyboard focus only in an active window; without this, focusWidget() could
    // be null.
    QApplication::setActiveWindow(&f);
    return f;
  }
};

}  // namespace

TEST_F(TypingTest, DigitRow) {
  frmKeys& f = Shown();
  f.txtDigit[0]->setFocus();
  Type(Qt::Key_A, "a");
  // A refused letter must neither be typed nor move the focus.
  EXPECT_EQ(f.txtDigit[0]->Text(), "");
  EXPECT_EQ(QApplication::focusWidget(), f.txtDigit[0]);
  Type(Qt::Key_5, "5");
  EXPECT_EQ(f.txtDigit[0]->Text(), "5");
  EXPECT_EQ(QApplication::focusWidget(), f.txtDigit[1]);
  // Box 1 is still empty, so Backspace steps back to box 0.
  Type(Qt::Key_Backspace);
  EXPECT_EQ(QApplication::focusWidget(), f.txtDigit[0]);
  f.txtDigit[2]->setFocus();
  Type(Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f.txtNote);
}

TEST_F(TypingTest, NotesCityAndCheckBox) {
  frmKeys& f = Shown();
  f.txtNote->setFocus();
  // Qt has no named key for this letter, so its Unicode value serves as the key code.
  Type(Qt::Key(0x0416), QString::fromUtf8("Ж"));
  Type(Qt::Key_Q, "Q");
  Type(Qt::Key_V, "v");
  Type(Qt::Key_Percent, "%");
  EXPECT_EQ(f.txtNote->Text(), QString::fromUtf8("Жv%"));
  Type(Qt::Key_Return);
  // Asserted, because the next key goes to whichever widget has the focus.
  ASSERT_EQ(QApplication::focusWidget(), f.txtCity);
  Type(Qt::Key_Return);  // moves on and types nothing
  EXPECT_EQ(f.txtCity->Text(), "");
  ASSERT_EQ(QApplication::focusWidget(), f.chkA);
  Type(Qt::Key_Return);  // Enter only moves on
  EXPECT_NE(QApplication::focusWidget(), f.chkA);
}
