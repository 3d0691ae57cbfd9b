/*
 * Handles typing and layout for the rows of one-character boxes. NumberKeyPress filters the
 * character, NumberKeyUp then moves the focus, and AddBoxRow describes the boxes as layout
 * entries.
 */
#include "sickleave/forms/blnullrows.h"

#include "common/ui/keyfilters.h"
#include "platform/ui/app.h"

namespace BLNullRows {

namespace {
constexpr int kLeft = 37, kRight = 39;
// Key codes 48 to 57 are the top-row digits, 96 to 105 those of the numeric keypad.
bool IsDigitKey(int k) { return (k >= 48 && k <= 57) || (k >= 96 && k <= 105); }
bool IsLetterKey(int k) { return k >= 65 && k <= 90; }
void Focus(ControlArray<TextBox>& row, int i) {
  if (row.exists(i)) row[i]->Control::setFocus();
}
}  // namespace

int NumberKeyPress(int keyAscii) {
  return KeyAllowed(keyAscii, QStringLiteral("A~B~C~D~E~F~G~H~I~J~K~L~M~N~O~P~Q~R~S~T~U~V~W~X~Y~Z~0~1~2~3~4~5~6~7~8~9~"));
}

void NumberKeyUp(ControlArray<TextBox>& row, int index, int keyCode) {
  const int last = row.ubound();
  if (IsDigitKey(keyCode) || IsLetterKey(keyCode)) {
    if (index == last)
      SendKeys(QStringLiteral("{Tab}"));
    else
      Focus(row, index + 1);
  } else if (keyCode == kLeft && index > 0) {
    // The index tests keep the arrows inside the row; only a typed character leaves it, from the
    // last box.
    Focus(row, index - 1);
  } else if (keyCode == kRight && index < last) {
    Focus(row, index + 1);
  }
}

void AddBoxRow(std::vector<ControlSpec>& specs, const char* name, int count, int left, int top, int width,
               const char* parent) {
  // Boxes stand edge to edge: with left 100 and width 300, box 2 starts at 700.
  for (int i = 0; i < count; ++i)
    specs.push_back(ControlSpec{Kind::TextBox, name, i, "", left + i * width, top, width, 375, parent, -1, kOneChar});
}

}  // namespace BLNullRows
