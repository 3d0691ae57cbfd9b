#include "common/ui/keyfilters.h"

#include <QStringList>

#include "platform/core/cp1251.h"
#include "platform/ui/app.h"

namespace {

constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kPoint = 46;

bool IsDigit(int key) { return key >= '0' && key <= '9'; }
bool IsCyrillic(int key) { return key >= 192 && key <= 255; }

// Enter moves on to the next control once the key in hand has been handled.
void Tab() { SendKeys(QStringLiteral("{Tab}")); }

// Whether the key equals an item of an allowed list: the item's upper or lower
// case (`anyCase`), or the item as written or its lower case. Empty items (after
// a final "~") allow nothing.
bool Listed(int keyAscii, const QString& allowed, bool anyCase) {
  for (const QString& item : allowed.split(QLatin1Char('~'), Qt::SkipEmptyParts)) {
    const int c = cp1251::code(item.at(0));
    if (c < 0) continue;
    if (keyAscii == cp1251::lower(c) || keyAscii == (anyCase ? cp1251::upper(c) : c)) return true;
  }
  return false;
}

// The keys that pass whatever the list: "." and Backspace as they are, Enter after a Tab.
bool FixedKey(int keyAscii) {
  if (keyAscii == kEnter) Tab();
  return keyAscii == kEnter || keyAscii == kPoint || keyAscii == kBackspace;
}

}  // namespace

int KeyDigitBox(int keyAscii, double& action) {
  if (IsDigit(keyAscii)) {
    action = 9;
    return keyAscii;
  }
  switch (keyAscii) {
    case kPoint:
      action = 1;
      return keyAscii;
    case kBackspace:
      action = 2;
      return keyAscii;
    case kEnter:
      Tab();
      action = 3;
      return keyAscii;
    default:
      action = 0;
      return 0;
  }
}

int KeyDigits(int keyAscii) {
  double action = 0;
  return KeyDigitBox(keyAscii, action);
}

int KeyAllowed(int keyAscii, const QString& allowed) {
  if (IsDigit(keyAscii) || FixedKey(keyAscii)) return keyAscii;
  return Listed(keyAscii, allowed, true) ? keyAscii : 0;
}

// Digits are not fixed here: they pass only when listed.
int KeyCyrAllowed(int keyAscii, const QString& allowed) {
  if (IsCyrillic(keyAscii) || FixedKey(keyAscii)) return keyAscii;
  return Listed(keyAscii, allowed, false) ? keyAscii : 0;
}

int KeyEnterTab(int keyAscii) {
  if (keyAscii != kEnter) return keyAscii;
  Tab();
  return 0;
}

int KeyEnterOnly(int keyAscii) {
  if (keyAscii == kEnter) Tab();
  return 0;
}
