#include "common/ui/formlooks.h"

#include <QApplication>
#include <QPalette>

#include "platform/ui/form.h"

QColor ButtonFaceColor() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }
QColor WindowBackgroundColor() { return QApplication::palette().color(QPalette::Active, QPalette::Base); }

namespace {

// Controls of other kinds (the browser, lines) keep their look on paper and on screen.
bool TakesTheLook(const Control* c) { return c->kind() != Kind::Other; }

}  // namespace

void ApplyPrintLook(Form& form) {
  form.setBackColor(kWhite);
  for (Control* c : form.Controls()) {
    if (!TakesTheLook(c)) continue;
    c->setBackColor(kWhite);
    switch (c->kind()) {
      case Kind::TextBox:
      case Kind::Frame:
        c->setThreeD(false);
        break;
      case Kind::CommandButton:
        c->setVisible(false);
        break;
      default:
        break;
    }
  }
}

void ApplyScreenLook(Form& form, const ScreenLook& look) {
  for (Control* c : form.Controls()) {
    if (!TakesTheLook(c)) continue;
    c->setBackColor(look.control);
    switch (c->kind()) {
      case Kind::TextBox:
        c->setThreeD(true);
        c->setBackColor(look.box);
        break;
      case Kind::Frame:
        c->setThreeD(true);
        c->setBackColor(look.frame);
        break;
      case Kind::CommandButton:
        c->setVisible(true);
        break;
      default:
        break;
    }
  }
  form.setBackColor(look.window);
}
