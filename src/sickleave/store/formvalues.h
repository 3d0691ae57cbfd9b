#pragma once
// Values of the form controls as the stores take them.
#include <QString>

#include "platform/ui/controls.h"

namespace StoreForms {

// The boxes of a row joined as they are, blanks included.
inline QString Boxes(const ControlArray<TextBox>& row) {
  QString s;
  for (int i = 0; i < row.count(); ++i)
    if (row[i]) s += row[i]->Text();
  return s;
}

// A control's text (a box of one line or several, a list) without leading and trailing blanks.
template <class Box>
QString Trimmed(const Box* box) {
  return box->Text().trimmed();
}

// The code of the ticked box of an exclusive pair, or the empty text.
inline QString Pair(const CheckBox* a, const char* codeA, const CheckBox* b, const char* codeB) {
  if (a->Value() == 1) return QString::fromLatin1(codeA);
  if (b->Value() == 1) return QString::fromLatin1(codeB);
  return QString();
}

}  // namespace StoreForms
