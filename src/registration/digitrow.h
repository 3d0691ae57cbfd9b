#pragma once
// Rows of one-digit boxes as the registration and the ranges windows use them.
#include <QString>

#include "platform/ui/controls.h"

// Wires a row: each key goes through the digit filter; a digit or a point moves
// to the next box, Backspace to the previous one, the arrow keys along the row.
// A digit in the last box moves to afterLast (nullptr: the focus stays). With
// selectOnEntry, entering a box selects its content so that a digit replaces it.
void WireDigitRow(ControlArray<TextBox>& row, Control* afterLast, bool selectOnEntry);

// Box i gets character i of text (empty where the text is shorter), for the
// first count boxes (all when count is negative).
void FillDigitRow(ControlArray<TextBox>& row, const QString& text, int count = -1);
