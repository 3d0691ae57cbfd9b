/*
 * Switches a window between a flat white look for printing and its coloured screen look, in one
 * pass over the controls that branches on their kind. The way back sets fixed values and restores
 * nothing saved, so the caller supplies the colours.
 */
#include "common/ui/formlooks.h"

#include <QApplication>
#include <QPalette>

#include "platform/ui/form.h"

QColor ButtonFaceColor() { return QApplication::palette().color(QPalette::Button); }
QColor WindowBackgroundColor() { return QApplication::palette().color(QPalette::Base); }

void ApplyPrintLook(Form& form) {
  form.setBackColor(kWhite);
  for (Control* c : form.Controls()) {
    c->setBackColor(kWhite);
    switch (c->kind()) {
      case Kind::TextBox: c->setThreeD(false); break;
      case Kind::Frame: c->setThreeD(false); break;
      case Kind::CommandButton: c->setVisible(false); break;
      default: break;
    }
  }
}

void ApplyScreenLook(Form& form, const ScreenLook& look) {
  for (Control* c : form.Controls()) {
    switch (c->kind()) {
      case Kind::TextBox:
        c->setThreeD(true);
        c->setBackColor(look.box);
        break;
      case Kind::Frame:
        c->setBackColor(look.frame);
        c->setThreeD(true);
        break;
      case Kind::CommandButton:
        c->setBackColor(look.control);
        // Each button is shown, even one that was already hidden before the print look.
        c->setVisible(true);
        break;
      default: c->setBackColor(look.control); break;
    }
  }
  form.setBackColor(look.window);
}
