/*
 * Moves the focus along a row of one-character boxes as keys are released, and reads the row back
 * as one text.
 */
#include "reports/numberrow.h"

#include "platform/ui/app.h"

namespace NumberRow {

void KeyUp(ControlArray<TextBox>& row, int index, int keyCode, const std::function<bool(int)>& movesOn) {
  const int last = row.ubound();
  // The caller's test comes first, so a key it accepts never acts as an arrow.
  if (movesOn(keyCode)) {
    if (index == last)
      SendKeys(QStringLiteral("{Tab}"));
    else
      row[index + 1]->Control::setFocus();
  } else if (keyCode == kLeft && index > 0) {
    row[index - 1]->Control::setFocus();
  } else if (keyCode == kRight && index < last) {
    row[index + 1]->Control::setFocus();
  }
}

QString Joined(const ControlArray<TextBox>& row, bool trimmed) {
  QString s;
  for (int i = 0; i < row.count(); ++i)
    if (row[i]) s += trimmed ? row[i]->Text().trimmed() : row[i]->Text();
  return s;
}

}  // namespace NumberRow
