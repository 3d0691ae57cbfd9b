#pragma once
// Typing like a person: every key goes to the widget that has the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/ui/form.h"

namespace DialogKeys {

inline QWidget* focused() { return QApplication::focusWidget(); }

inline void key(Qt::Key k, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* w = focused();
  ASSERT_NE(w, nullptr) << "no widget has the focus";
  QTest::sendKeyEvent(QTest::KeyAction::Click, w, k, text, mods);
  // Moves asked for on the release of a key follow when the program looks at its events.
  QApplication::processEvents();
}

// Digits, Latin and Cyrillic letters, blanks and points, one key each.
inline void type(const QString& text) {
  for (const QChar ch : text) {
    const QChar up = ch.toUpper();
    Qt::Key k = Qt::Key(up.unicode());
    if (ch == QLatin1Char(' ')) k = Qt::Key_Space;
    if (ch == QLatin1Char('.')) k = Qt::Key_Period;
    key(k, QString(ch));
  }
}

inline void tab() { key(Qt::Key_Tab); }
inline void enter() { key(Qt::Key_Return, QStringLiteral("\r")); }
inline void space() { key(Qt::Key_Space, QStringLiteral(" ")); }

// Shows a window modeless and makes it the active one, as a click on it would.
inline void showActive(Form& f) {
  f.Show();
  QWidget* top = f.outerWindow()->window();
  top->activateWindow();
  QApplication::setActiveWindow(top);
  QApplication::processEvents();
}

}  // namespace DialogKeys
