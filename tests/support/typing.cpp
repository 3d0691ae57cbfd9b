/*
 * Drives the widgets with Qt test events and runs the event loop after each step, so that focus
 * changes and handlers have taken effect before the next one. type() goes through key() for every
 * character, so a long text follows the focus from box to box.
 */
#include "typing.h"

#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace Typing {

void key(Qt::Key k, const QString& text, Qt::KeyboardModifiers mods) {
  QWidget* w = focused();
  ASSERT_NE(w, nullptr) << "no widget has the focus";
  QTest::sendKeyEvent(QTest::Press, w, k, text, mods);
  QApplication::processEvents();
  // The press may have moved the focus, so the widget is looked up again and w is not used after
  // this.
  QWidget* after = focused();
  ASSERT_NE(after, nullptr);
  QTest::sendKeyEvent(QTest::Release, after, k, text, mods);
  QApplication::processEvents();
}

void type(const QString& text) {
  for (QChar c : text) {
    Qt::Key k;
    if (c.isDigit())
      k = Qt::Key(Qt::Key_0 + c.digitValue());
    else if (c == QLatin1Char('.'))
      k = Qt::Key_Period;
    else if (c == QLatin1Char('*'))
      k = Qt::Key_Asterisk;
    else if (c == QLatin1Char(' '))
      k = Qt::Key_Space;
    else if (c == QLatin1Char('-'))
      k = Qt::Key_Minus;
    else if (c == QLatin1Char('%'))
      k = Qt::Key_Percent;
    else if (c == QLatin1Char(','))
      k = Qt::Key_Comma;
    else if (c == QLatin1Char('/'))
      k = Qt::Key_Slash;
    else
      k = Qt::Key(c.toUpper().unicode());
    const bool shifted = c.isUpper() || c == QLatin1Char('*') || c == QLatin1Char('%');
    key(k, QString(c), shifted ? Qt::ShiftModifier : Qt::NoModifier);
  }
}

void focusOn(QWidget* w) {
  w->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
}

void click(QWidget* w) {
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->width() / 2, w->height() / 2));
  QApplication::processEvents();
}

// Empty boxes keep their place: "1" and "2" in a row of three give "1|2|".
QString row(const ControlArray<TextBox>& r) {
  QStringList parts;
  for (int i = 0; i < r.count(); ++i) parts << r[i]->Text();
  return parts.join(QLatin1Char('|'));
}

}  // namespace Typing
