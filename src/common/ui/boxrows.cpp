/*
 * Moves the focus along a row of one-character boxes as keys are typed. Digit rows move on the key
 * press, after KeyDigitBox has filtered the key and named the action; character rows and the
 * arrows move on the release. A move only sets the focus; selecting the content is left to
 * SelectOnEntry and the click filter.
 */
#include "common/ui/boxrows.h"

#include <QEvent>
#include <QObject>

#include "common/ui/keyfilters.h"
#include "platform/ui/app.h"

namespace BoxRows {

namespace {
constexpr int kLeft = 37, kRight = 39, kKeypadStar = 106;
bool IsDigitKey(int k) { return (k >= 48 && k <= 57) || (k >= 96 && k <= 105); }
bool IsLetterKey(int k) { return k >= 65 && k <= 90; }
// An index with no box in the row leaves the focus where it is.
void Focus(ControlArray<TextBox>& row, int i) {
  if (row.exists(i)) row[i]->Control::setFocus();
}

// A click into a box that has the focus already brings no focus event: the
// release of the mouse button selects the content instead.
class ClickSelects : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonRelease) SelectOnEntry();
    // The release is not consumed, so the box still handles it.
    return false;
  }
};
}  // namespace

void DigitKeyPress(ControlArray<TextBox>& row, int index, int& keyAscii, Control* afterPoint) {
  double action = 0;
  keyAscii = KeyDigitBox(keyAscii, action);
  const int last = row.ubound();
  if (action == 9 || action == 1) {
    // In the last box a digit stays put; only a point goes on to afterPoint.
    if (index < last)
      Focus(row, index + 1);
    else if (action == 1 && afterPoint)
      afterPoint->setFocus();
  } else if (action == 2 && index > 0) {
    Focus(row, index - 1);
  }
}

void DigitKeyUp(ControlArray<TextBox>& row, int index, int keyCode) {
  if (keyCode == kLeft && index > 0)
    Focus(row, index - 1);
  else if (keyCode == kRight && index < row.ubound())
    Focus(row, index + 1);
}

void CharKeyUp(ControlArray<TextBox>& row, int index, int keyCode, const std::function<void()>& afterLast) {
  const int last = row.ubound();
  if (IsDigitKey(keyCode) || IsLetterKey(keyCode) || keyCode == kKeypadStar) {
    if (index < last)
      Focus(row, index + 1);
    else if (afterLast)
      afterLast();
  } else if (keyCode == kLeft && index > 0) {
    Focus(row, index - 1);
  } else if (keyCode == kRight && index < last) {
    Focus(row, index + 1);
  }
}

void SelectOnEntry() { SendKeys(QStringLiteral("{Home}+{End}")); }

void SelectOnClick(ControlArray<TextBox>& row) {
  for (TextBox* b : row.items())
    if (b) b->installEventFilter(new ClickSelects(b));
}

void PairClick(CheckBox* clicked, CheckBox* partner) {
  // Unticking leaves the partner alone, so both may be empty.
  if (clicked->Value() == 1) partner->setValue(0);
}

QStringList Texts(const ControlArray<TextBox>& row) {
  QStringList texts;
  for (int i = 0; i < row.count(); ++i) texts << (row[i] ? row[i]->Text().trimmed() : QString());
  return texts;
}

}  // namespace BoxRows
