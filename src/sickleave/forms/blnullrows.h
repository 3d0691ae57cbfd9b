#pragma once
// The box rows shared by the correction and the annulment form: the number row
// (letters and digits), the institution and identifier rows (digits) and the
// ЕГН/ЛНЧ pair.
#include <QString>
#include <QStringList>

#include "platform/ui/form.h"

namespace BLNullRows {

// Letters A-Z of either case and digits.
int NumberKeyPress(int keyAscii);
// A digit or letter key moves on (from the last box as Tab); the arrows move back and on.
void NumberKeyUp(ControlArray<TextBox>& row, int index, int keyCode);
// KeyDigitBox with its moves. A point in the last box moves to afterPoint when given.
void DigitKeyPress(ControlArray<TextBox>& row, int index, int& keyAscii, Control* afterPoint = nullptr);
// The arrows move back and on within the row.
void DigitKeyUp(ControlArray<TextBox>& row, int index, int keyCode);
// The content of the box being entered is selected, so the next key replaces it.
void SelectOnEntry();
// Ticking one box of an exclusive pair unticks the other.
void PairClick(CheckBox* clicked, CheckBox* partner);

// The trimmed texts of the boxes of a row.
QStringList Texts(const ControlArray<TextBox>& row);

// The layout rows of a box row: count boxes of the given width from left, top.
void AddBoxRow(std::vector<ControlSpec>& specs, const char* name, int count, int left, int top, int width,
               const char* parent = "Frame1");

}  // namespace BLNullRows
