#pragma once
// Keys typed as a person types them: each key goes to the widget that has the
// focus, and its release to the widget that has the focus then.
#include <QApplication>
#include <QString>

#include "platform/ui/controls.h"

namespace Typing {

inline QWidget* focused() { return QApplication::focusWidget(); }
// One key: press to the focused widget, release to the widget focused afterwards.
void key(Qt::Key k, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier);
// Types each character of the text as its key (digits, letters of both
// alphabets, blanks and the usual signs).
void type(const QString& text);
void focusOn(QWidget* w);
// A click of the left mouse button into a box.
void click(QWidget* w);
// The boxes' texts joined with "|".
QString row(const ControlArray<TextBox>& r);

}  // namespace Typing
