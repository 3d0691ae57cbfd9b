#pragma once
// The sick-leave number row of the report, repeated-export and print windows:
// twelve one-character boxes that move on when a key is released.
#include <functional>

#include "platform/ui/controls.h"

namespace NumberRow {

// Windows key codes.
constexpr int kLeft = 37, kRight = 39, kMultiply = 106;
inline bool DigitKey(int k) { return (k >= 48 && k <= 57) || (k >= 96 && k <= 105); }
inline bool LetterKey(int k) { return k >= 65 && k <= 90; }

// A key for which movesOn holds moves to the next box, from the last box on
// as Tab; the left arrow moves to the previous box, the right arrow to the next.
void KeyUp(ControlArray<TextBox>& row, int index, int keyCode, const std::function<bool(int)>& movesOn);

// The boxes' texts joined, each trimmed or as they are.
QString Joined(const ControlArray<TextBox>& row, bool trimmed);

}  // namespace NumberRow
