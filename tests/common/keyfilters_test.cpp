// Key filters of the one-character boxes: what passes, and where Enter moves the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "common/ui/keyfilters.h"
#include "platform/core/cp1251.h"

namespace {

// Keys are passed to the filters as character codes, so these two stand beside literals such as
// '5' in the tables.
constexpr int kBackspace = 8;
constexpr int kEnter = 13;

// Gives a Cyrillic letter its one-byte Windows-1251 code; a plain character literal of a UTF-8
// source would hold more than one byte. Only the first character of the text counts.
int Code(const char* utf8) { return cp1251::code(QString::fromUtf8(utf8).at(0)); }

// Items are separated by "~". The point is not listed, yet KeyAllowed is expected to let it
// through with this list.
const char* const kSeriesList = "E~P~0~1~2~3~4~5~6~7~8~9~";
const char* const kNotesList = "I~X~V~.~-~ ~;~/~:~1~2~3~4~5~6~7~8~9~0~,~?~%";

// Two boxes in a window, the first focused: a "{Tab}" sent by a filter moves
// the focus to the second once the pending events are processed.
class KeyFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    // Creation order matters: Qt's default tab order follows it, so Tab leads from the first box
    // to the second.
    first_ = new QLineEdit(window_.get());
    second_ = new QLineEdit(window_.get());
    layout->addWidget(first_);
    layout->addWidget(second_);
    window_->show();
    // A widget gets the keyboard focus only in the active window, so the window is shown and
    // activated before the focus is set and the events are processed.
    window_->activateWindow();
    QApplication::setActiveWindow(window_.get());
    first_->setFocus();
    QApplication::processEvents();
    // Stops the test at once where the focus could not be had, since every later check of its
    // movement would mean nothing.
    ASSERT_EQ(QApplication::focusWidget(), first_);
  }
  // Deletes the boxes and the layout along with the window that owns them; first_ and second_ must
  // not be used after this.
  void TearDown() override { window_.reset(); }

  // Whether the filter call moved the focus on.
  template <class F>
  bool MovesFocus(F&& filterCall) {
    // Each call starts from the first box again, because an earlier Enter has left the focus on
    // the second.
    first_->setFocus();
    QApplication::processEvents();
    filterCall();
    QApplication::processEvents();
    return QApplication::focusWidget() == second_;
  }

  std::unique_ptr<QWidget> window_;
  QLineEdit* first_ = nullptr;
  QLineEdit* second_ = nullptr;
};

}  // namespace

// A key that passes comes back as its own code and a refused one as 0. The action tells the kinds
// apart: 9 for a digit, 1 for the point, 2 for Backspace, 3 for Enter and 0 for a refused key.
// Enter both passes and moves the focus.
TEST_F(KeyFilterTest, KeyDigitBox) {
  const struct {
    int key, passes;
    double action;
    bool tab;
  } cases[] = {
      {'5', '5', 9, false},
      {'0', '0', 9, false},
      {'9', '9', 9, false},
      {'.', '.', 1, false},
      {kBackspace, kBackspace, 2, false},
      {kEnter, kEnter, 3, true},
      {'a', 0, 0, false},
      {'-', 0, 0, false},
      {Code("Ж"), 0, 0, false},
      {' ', 0, 0, false},
  };
  for (const auto& c : cases) {
    // Starts at -1, which no row expects, so a filter that leaves the action unset fails the
    // check.
    double action = -1;
    int result = -1;
    EXPECT_EQ(MovesFocus([&] { result = KeyDigitBox(c.key, action); }), c.tab) << c.key;
    EXPECT_EQ(result, c.passes) << c.key;
    EXPECT_EQ(action, c.action) << c.key;
  }
}

TEST_F(KeyFilterTest, KeyDigits) {
  const struct {
    int key, passes;
    bool tab;
  } cases[] = {{'7', '7', false},      {'.', '.', false}, {kBackspace, kBackspace, false},
               {kEnter, kEnter, true}, {'x', 0, false},   {Code("я"), 0, false}};
  for (const auto& c : cases) {
    int result = -1;
    EXPECT_EQ(MovesFocus([&] { result = KeyDigits(c.key); }), c.tab) << c.key;
    EXPECT_EQ(result, c.passes) << c.key;
  }
}

// A listed capital admits its small letter too, and the key comes back in the case it was typed
// in. Digits, Backspace and Enter need no place on the list. Latin and Cyrillic letters that look
// the same are different keys, as their codes differ.
TEST_F(KeyFilterTest, KeyAllowed) {
  const QString icd = "*~A~B~C~D~E~F~G~H~I~J~K~L~M~N~O~P~Q~R~S~T~U~V~W~X~Y~Z~0~1~2~3~4~5~6~7~8~9~.~";
  const struct {
    const char* list;
    int key, passes;
    bool tab;
  } cases[] = {
      {kSeriesList, 'E', 'E', false},
      {kSeriesList, 'e', 'e', false},  // the case is kept
      {kSeriesList, 'p', 'p', false},
      {kSeriesList, 'P', 'P', false},
      {kSeriesList, 'Q', 0, false},
      {kSeriesList, '3', '3', false},
      {kSeriesList, '.', '.', false},
      {kSeriesList, kBackspace, kBackspace, false},
      {kSeriesList, kEnter, kEnter, true},
      {kSeriesList, Code("Е"), 0, false},  // Cyrillic Е is not the Latin E
      {"", '7', '7', false},               // digits always pass
      {"", 'A', 0, false},
      {"Е~", Code("е"), Code("е"), false},  // Cyrillic case too
      {"Е~", Code("Е"), Code("Е"), false},
      {"E~P", 'p', 'p', false},  // the item after the last "~" counts
  };
  for (const auto& c : cases) {
    int result = -1;
    // The filter runs inside this check, so result holds its answer only afterwards and has to be
    // compared second.
    EXPECT_EQ(MovesFocus([&] { result = KeyAllowed(c.key, QString::fromUtf8(c.list)); }), c.tab)
        << c.list << " " << c.key;
    EXPECT_EQ(result, c.passes) << c.list << " " << c.key;
  }
  // Only the returned code matters for these, so they are called without watching the focus.
  EXPECT_EQ(KeyAllowed('*', icd), '*');
  EXPECT_EQ(KeyAllowed('j', icd), 'j');
  EXPECT_EQ(KeyAllowed('-', icd), 0);
}

// Cyrillic letters pass without being listed, except Ё, while Latin ones need an item: 'v' and 'i'
// pass through V and I, and 'a' is refused. The digit 5 passes only because this list names it.
TEST_F(KeyFilterTest, KeyCyrAllowedOnTheNotesList) {
  const struct {
    int key, passes;
    bool tab;
  } cases[] = {
      {'%', '%', false},
      {'?', '?', false},
      {'Q', 0, false},
      {Code("Ж"), Code("Ж"), false},
      {Code("ж"), Code("ж"), false},
      {'v', 'v', false},
      {'V', 'V', false},
      {'i', 'i', false},
      {'a', 0, false},
      {'5', '5', false},
      {' ', ' ', false},
      {',', ',', false},
      {'.', '.', false},
      {kBackspace, kBackspace, false},
      {kEnter, kEnter, true},
      {Code("Ё"), 0, false},
      {'!', 0, false},
  };
  for (const auto& c : cases) {
    int result = -1;
    EXPECT_EQ(MovesFocus([&] { result = KeyCyrAllowed(c.key, QString::fromUtf8(kNotesList)); }), c.tab) << c.key;
    EXPECT_EQ(result, c.passes) << c.key;
  }
  // Digits are not fixed here: unlisted, they are cancelled.
  EXPECT_EQ(KeyCyrAllowed('5', "I~X~V~"), 0);
  // An item admits its lower case, not its upper case.
  EXPECT_EQ(KeyCyrAllowed('V', "v~"), 0);
}

// Enter is swallowed here: the focus moves and 0 comes back, whereas the filters above return 13
// for it. Other keys come back unchanged, whatever they are in these rows.
TEST_F(KeyFilterTest, KeyEnterTab) {
  const struct {
    int key, passes;
    bool tab;
  } cases[] = {{'a', 'a', false},
               {'5', '5', false},
               {Code("Ю"), Code("Ю"), false},
               {kBackspace, kBackspace, false},
               {kEnter, 0, true}};
  for (const auto& c : cases) {
    int result = -1;
    EXPECT_EQ(MovesFocus([&] { result = KeyEnterTab(c.key); }), c.tab) << c.key;
    EXPECT_EQ(result, c.passes) << c.key;
  }
}

// Makes a box read-only for typing: each key tried returns 0, Backspace included, and Enter
// differs only in moving the focus.
TEST_F(KeyFilterTest, KeyEnterOnly) {
  for (int key : {int('a'), int('5'), int('.'), kBackspace, int(' '), Code("Ж"), kEnter}) {
    int result = -1;
    EXPECT_EQ(MovesFocus([&] { result = KeyEnterOnly(key); }), key == kEnter) << key;
    EXPECT_EQ(result, 0) << key;
  }
}
