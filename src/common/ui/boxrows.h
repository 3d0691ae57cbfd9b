#pragma once
// Rows of one-character boxes, as every form types them: a digit or a point
// moves on, Backspace back, the arrows move on their release, and a box that
// is entered selects its content so that the next character replaces it.
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/ui/controls.h"

namespace BoxRows {

// KeyDigitBox with its moves. A point in the last box moves to afterPoint when given.
void DigitKeyPress(ControlArray<TextBox>& row, int index, int& keyAscii, Control* afterPoint = nullptr);
// The arrows move back and on within the row.
void DigitKeyUp(ControlArray<TextBox>& row, int index, int keyCode);
// A row of characters: the release of a digit or letter key (or the keypad's
// digits and "*") moves on, from the last box to afterLast; the arrows move
// back and on. The move does not depend on whether the key was taken.
void CharKeyUp(ControlArray<TextBox>& row, int index, int keyCode, const std::function<void()>& afterLast);
// The content of the box being entered is selected, so the next key replaces it.
void SelectOnEntry();
// The same when the box is clicked while it has the focus already.
void SelectOnClick(ControlArray<TextBox>& row);
// Ticking one box of an exclusive pair unticks the other.
void PairClick(CheckBox* clicked, CheckBox* partner);

// The trimmed texts of the boxes of a row.
QStringList Texts(const ControlArray<TextBox>& row);

}  // namespace BoxRows

// Character i of a text, or the empty text beyond its end.
inline QString CharAt(const QString& s, int i) { return i < s.size() ? s.mid(i, 1) : QString(); }

// One character per box; boxes beyond the text's end are emptied.
inline void SpreadOverRow(const ControlArray<TextBox>& row, const QString& s) {
  for (int i = 0; i < row.count(); ++i)
    if (row[i]) row[i]->setText(CharAt(s, i));
}
