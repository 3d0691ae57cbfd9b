#pragma once
// Routes the key and focus events of every control to its handlers with the
// classic semantics; keys sent with SendKeys while a key is being handled are
// delivered once that key has reached its box.
#include <QObject>

class Control;
class QKeyEvent;

namespace KeyRouter {
void install(QWidget* w, Control* c);
// Windows key code of the physical key (for KeyDown/KeyUp).
int virtualKey(const QKeyEvent* e);
// windows-1251 character code of a key press, or 0 when the key has no KeyPress.
int asciiOf(const QKeyEvent* e);
bool handlingKey();
}  // namespace KeyRouter
