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

// The items of an allowed list, empty ones (after a final "~") dropped: they allow nothing.
QStringList AllowedItems(const QString& allowed) { return allowed.split(QLatin1Char('~'), Qt::SkipEmptyParts); }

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
  if (IsDigit(keyAscii) || keyAscii == kPoint || keyAscii == kBackspace) return keyAscii;
  if (keyAscii == kEnter) {
    Tab();
    return keyAscii;
  }
  for (const QString& item : AllowedItems(allowed)) {
    const int c = cp1251::code(item.at(0));
    if (c < 0) continue;
    if (keyAscii == cp1251::upper(c) || keyAscii == cp1251::lower(c)) return keyAscii;
  }
  return 0;
}

int KeyCyrAllowed(int keyAscii, const QString& allowed) {
  if (IsCyrillic(keyAscii) || keyAscii == kPoint || keyAscii == kBackspace) return keyAscii;
  if (keyAscii == kEnter) {
    Tab();
    return keyAscii;
  }
  // Digits too pass only when listed; an item admits itself and its lower case.
  for (const QString& item : AllowedItems(allowed)) {
    const int c = cp1251::code(item.at(0));
    if (c < 0) continue;
    if (keyAscii == c || keyAscii == cp1251::lower(c)) return keyAscii;
  }
  return 0;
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
