#pragma once
// The print look and the screen look of a window printed as a picture.
#include <QColor>

class Form;

inline const QColor kWhite{255, 255, 255};
inline const QColor kLightOrange{255, 224, 192};
inline const QColor kLightRed{255, 192, 192};
inline const QColor kLightYellow{255, 255, 192};
QColor ButtonFaceColor();
QColor WindowBackgroundColor();

struct ScreenLook {
  QColor window, control, box, frame;
};

// White window and controls, flat boxes, frames without border, buttons hidden.
void ApplyPrintLook(Form& form);
// Back to the screen: backgrounds, 3-D boxes in the box colour, framed frames, buttons shown.
void ApplyScreenLook(Form& form, const ScreenLook& look);
