/*
 * Installs the keyboard handlers that move the focus along a row of boxes, and spreads a text over
 * such a row.
 */
#include "registration/digitrow.h"

#include "common/ui/keyfilters.h"
#include "platform/ui/app.h"

namespace {
constexpr int kKeyLeft = 37;
constexpr int kKeyRight = 39;
}  // namespace

void WireDigitRow(ControlArray<TextBox>& row, Control* afterLast, bool selectOnEntry) {
  // The handlers keep this pointer after the call returns, so the row must outlive them.
  ControlArray<TextBox>* r = &row;
  row.KeyPress = [r, afterLast](int i, int& keyAscii) {
    double action = 0;
    // The filter may replace the key and reports in action which move follows.
    keyAscii = KeyDigitBox(keyAscii, action);
    const int last = r->ubound();
    switch (int(action)) {
      case 9:  // a digit
        if (i < last)
          (*r)[i + 1]->setFocus();
        else if (afterLast)
          afterLast->setFocus();
        break;
      // Unlike a digit, a point in the last box does not move on to afterLast.
      case 1:  // a point
        if (i < last) (*r)[i + 1]->setFocus();
        break;
      case 2:  // Backspace
        if (i > 0) (*r)[i - 1]->setFocus();
        break;
      default:
        break;
    }
  };
  row.KeyUp = [r](int i, int& keyCode, int) {
    if (keyCode == kKeyLeft && i > 0) (*r)[i - 1]->setFocus();
    if (keyCode == kKeyRight && i < r->ubound()) (*r)[i + 1]->setFocus();
  };
  if (selectOnEntry) row.GotFocus = [](int) { SendKeys(QStringLiteral("{Home}+{End}")); };
}

void FillDigitRow(ControlArray<TextBox>& row, const QString& text, int count) {
  if (count < 0) count = row.count();
  // Text 12 over three boxes gives 1, 2 and an empty box; surplus characters are dropped.
  for (int i = 0; i < count && i < row.count(); ++i)
    if (row[i]) row[i]->setText(i < text.size() ? QString(text.at(i)) : QString());
}
