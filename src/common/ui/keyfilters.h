#pragma once
// Key filters of the boxes: each takes the windows-1251 code of a typed key and
// returns the code that passes (0 cancels the key). Enter sends "{Tab}".
#include <QString>

// Focus action: 9 digit, 1 point, 2 Backspace, 3 Enter, 0 anything else.
int KeyDigitBox(int keyAscii, double& action);
int KeyDigits(int keyAscii);
int KeyAllowed(int keyAscii, const QString& allowed);
int KeyCyrAllowed(int keyAscii, const QString& allowed);
int KeyEnterTab(int keyAscii);
int KeyEnterOnly(int keyAscii);
