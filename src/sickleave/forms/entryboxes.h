#pragma once
// Writing a text into a row of one-character boxes.
#include <QString>

#include "platform/ui/controls.h"

// Character i of a text, or the empty text beyond its end.
inline QString CharAt(const QString& s, int i) { return i < s.size() ? s.mid(i, 1) : QString(); }

// One character per box; boxes beyond the text's end are emptied.
inline void SpreadOverRow(const ControlArray<TextBox>& row, const QString& s) {
  for (int i = 0; i < row.count(); ++i)
    if (row[i]) row[i]->setText(CharAt(s, i));
}
