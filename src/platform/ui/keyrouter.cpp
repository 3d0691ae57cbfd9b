/*
 * Turns key and focus events of the installed widgets into the KeyDown, KeyPress, KeyUp, GotFocus
 * and LostFocus handlers of their controls. A key press runs KeyDown, then KeyPress, then the
 * arrows of the option groups, and reaches the widget itself only if none of these used it up; a
 * handler does so by setting its code to 0. The filter makes that last delivery on its own and
 * marks the widget meanwhile, so that the second pass goes straight through.
 */
#include "platform/ui/keyrouter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "platform/core/cp1251.h"
#include "platform/ui/app_internal.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/optiongroups.h"

namespace {

// X11/evdev key codes of the letter and digit keys, by row, for layouts that
// give other characters on them (Bulgarian): the Windows code names the key.
int vkFromScanCode(quint32 sc) {
  if (sc >= 10 && sc <= 18) return '1' + int(sc - 10);
  if (sc == 19) return '0';
  static const char* row1 = "QWERTYUIOP";  // 24..33
  static const char* row2 = "ASDFGHJKL";   // 38..46
  static const char* row3 = "ZXCVBNM";     // 52..58
  // Each range is as long as its string, so the index stays inside it: 38 gives 'A' and 46 gives
  // 'L'.
  if (sc >= 24 && sc <= 33) return row1[sc - 24];
  if (sc >= 38 && sc <= 46) return row2[sc - 38];
  if (sc >= 52 && sc <= 58) return row3[sc - 52];
  switch (sc) {  // keypad digits
    case 90: return 96;
    case 87: return 97;
    case 88: return 98;
    case 89: return 99;
    case 83: return 100;
    case 84: return 101;
    case 85: return 102;
    case 79: return 103;
    case 80: return 104;
    case 81: return 105;
    // 0 means no match here and sends virtualKey on to the Qt key code.
    default: return 0;
  }
}

// Without scan codes (offscreen), Cyrillic letters are taken at their place on
// the phonetic Bulgarian layout.
int vkFromCyrillic(char32_t u) {
  static const struct {
    char16_t cyr;
    char lat;
  } map[] = {{u'А', 'A'}, {u'Б', 'B'}, {u'Ц', 'C'}, {u'Д', 'D'}, {u'Е', 'E'}, {u'Ф', 'F'}, {u'Г', 'G'},
             {u'Х', 'H'}, {u'И', 'I'}, {u'Й', 'J'}, {u'К', 'K'}, {u'Л', 'L'}, {u'М', 'M'}, {u'Н', 'N'},
             {u'О', 'O'}, {u'П', 'P'}, {u'Я', 'Q'}, {u'Р', 'R'}, {u'С', 'S'}, {u'Т', 'T'}, {u'У', 'U'},
             {u'Ж', 'V'}, {u'В', 'W'}, {u'Ь', 'X'}, {u'Ъ', 'Y'}, {u'З', 'Z'}};
  // The table holds capitals only, so the small and the capital letter give the same key.
  const char32_t up = QChar::toUpper(u);
  for (const auto& m : map)
    if (m.cyr == up) return m.lat;
  return 0;
}

// Gives 0 for a key it does not know, and for such a key neither KeyDown nor KeyUp is raised.
int keyFromQtKey(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;  // same codes
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;
  switch (key) {
    // Shifted digits of the US layout still name the digit key.
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    case Qt::Key_Slash: return 191;
    default:
      // The F keys run on from 112, so F5 gives 116.
      if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return 112 + (key - Qt::Key_F1);
      // Qt's codes for keys without a character start above 0xFFFF, so the upper bound keeps them
      // out of the letter lookup.
      if (key > 0x7F && key < 0x10000) return vkFromCyrillic(char32_t(key));
      return 0;
  }
}

class Router : public QObject {
 public:
  bool eventFilter(QObject* obj, QEvent* ev) override;
  QHash<QObject*, Control*> controls;
  // Widgets now receiving an event from the filter itself; their key and focus events pass
  // unfiltered, or each delivery would start the next one.
  QSet<QObject*> redelivering;
  // Key presses in progress, above 1 when a handler lets another press through before it returns.
  int depth = 0;
};

// Made on first use and never deleted, so widgets destroyed late in the program still find it.
Router& router() {
  static Router* r = new Router;
  return *r;
}

int shiftOf(const QKeyEvent* e) {
  int s = 0;
  if (e->modifiers() & Qt::ShiftModifier) s |= vbShiftMask;
  if (e->modifiers() & Qt::ControlModifier) s |= vbCtrlMask;
  if (e->modifiers() & Qt::AltModifier) s |= vbAltMask;
  return s;
}

bool Router::eventFilter(QObject* obj, QEvent* ev) {
  const QEvent::Type t = ev->type();
  if (t == QEvent::EnabledChange || t == QEvent::ShowToParent || t == QEvent::HideToParent) {
    // An option group's Tab stop is a button that can take the focus.
    if (Control* c = controls.value(obj); c && c->kind() == Kind::OptionButton)
      OptionGroups::refresh(static_cast<QWidget*>(obj));
    // The widget still needs this event, so it is only observed.
    return false;
  }
  if (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::FocusIn && t != QEvent::FocusOut)
    return false;
  if (redelivering.contains(obj)) return false;
  Control* c = controls.value(obj);
  if (!c) return false;

  if (t == QEvent::FocusIn || t == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(ev)->reason();
    // Switching windows or opening a popup does not count as a change of focus between controls.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    // Tab stops at what the user can see: a box lying outside its frame's
    // visible part is passed over in the direction of the key.
    if (t == QEvent::FocusIn && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
      auto* w = static_cast<QWidget*>(obj);
      if (!canTakeFocus(w)) {
        const bool forward = reason == Qt::TabFocusReason;
        // The walk ends when it comes back to w; if no other widget qualifies, w keeps the focus
        // and its GotFocus runs below.
        for (QWidget* n = forward ? w->nextInFocusChain() : w->previousInFocusChain(); n && n != w;
             n = forward ? n->nextInFocusChain() : n->previousInFocusChain())
          if (canTakeFocus(n) && (!c->form() || static_cast<QWidget*>(c->form())->isAncestorOf(n))) {
            n->setFocus(reason);
            // The event is dropped for the skipped box, whose GotFocus must not run; n gets a
            // focus event of its own.
            return true;
          }
      }
    }
    const auto& handler = t == QEvent::FocusIn ? c->GotFocus : c->LostFocus;
    if (handler) handler();
    return false;
  }

  auto* ke = static_cast<QKeyEvent*>(ev);
  if (t == QEvent::KeyRelease) {
    // A held key sends repeated releases; KeyUp runs only for the real one.
    if (ke->isAutoRepeat()) return false;
    int vk = KeyRouter::virtualKey(ke);
    if (c->KeyUp && vk) c->KeyUp(vk, shiftOf(ke));
    return false;
  }

  // Tab moves the focus as the window does; it is no typed key.
  if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) return false;

  // A handler may close the window and destroy the widget, so each later step asks target before
  // it uses obj.
  QPointer<QObject> target(obj);
  ++depth;
  bool consumed = false;
  int vk = KeyRouter::virtualKey(ke);
  if (c->KeyDown && vk) {
    c->KeyDown(vk, shiftOf(ke));
    // The handler gets vk itself and can change it, but only 0 has an effect: it also keeps
    // KeyPress from running.
    if (vk == 0) consumed = true;
  }
  const int ascii = KeyRouter::asciiOf(ke);
  if (!consumed && target && ascii > 0 && c->KeyPress) {
    int k = ascii;
    c->KeyPress(k);
    if (k == 0) {
      consumed = true;
    } else if (k != ascii && target) {
      // The handler replaced the character: the box receives the new one.
      const QChar ch = cp1251::toChar(k);
      int key = ke->key();
      // The key code must match the new character: when 'a' (97) becomes 65, the box gets key A
      // with text "A". Backspace and Enter work by key code and carry no text, and punctuation
      // keeps the code of the pressed key.
      if (k == 8) key = Qt::Key_Backspace;
      else if (k == 13) key = Qt::Key_Return;
      else if (ch.isLetterOrNumber()) key = ch.toUpper().unicode();
      QKeyEvent replaced(QEvent::KeyPress, key, ke->modifiers(),
                         (k == 8 || k == 13) ? QString() : QString(ch));
      redelivering.insert(obj);
      QCoreApplication::sendEvent(obj, &replaced);
      redelivering.remove(obj);
      consumed = true;
    }
  }
  // The arrows on option buttons and tick boxes move within their group.
  const bool plain = (ke->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  // The keypad flag is masked out above because arrow keys can carry it; with Shift, Ctrl or Alt
  // the key goes to the widget instead.
  if (!consumed && target && plain && OptionGroups::arrow(static_cast<QWidget*>(obj), ke->key())) consumed = true;
  if (!consumed && target) {
    redelivering.insert(obj);
    QCoreApplication::sendEvent(obj, ev);
    redelivering.remove(obj);
  }
  --depth;
  // Pending keys wait for the outermost press, so they do not cut into a handler that is still
  // running.
  if (depth == 0) AppInternal::flushPendingKeys();
  // The widget has already had the key if it was due, and false would deliver it a second time.
  return true;
}

}  // namespace

namespace KeyRouter {

void install(QWidget* w, Control* c) {
  Router& r = router();
  r.controls.insert(w, c);
  // The address serves only as a key here. Without the removal, a new object at the same address
  // would be taken for the old control.
  QObject::connect(w, &QObject::destroyed, &r, [w] { router().controls.remove(w); });
  w->installEventFilter(&r);
}

int virtualKey(const QKeyEvent* e) {
  // The scan code goes first because it names the key whatever the layout types on it.
  const int sc = vkFromScanCode(e->nativeScanCode());
  if (sc) return sc;
  if (e->modifiers() & Qt::KeypadModifier) {
    // Keypad digits have codes apart from the top row: keypad 5 gives 101, the other 5 gives 53.
    if (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9) return 96 + (e->key() - Qt::Key_0);
    if (e->key() == Qt::Key_Period || e->key() == Qt::Key_Comma) return 110;
  }
  return keyFromQtKey(e->key());
}

int asciiOf(const QKeyEvent* e) {
  // These keys are settled before the test for Ctrl and Alt, so Ctrl+Backspace still gives 8.
  switch (e->key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    default: break;
  }
  // Shortcuts type nothing, so they raise KeyDown but no KeyPress.
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return 0;
  const QString text = e->text();
  if (text.isEmpty()) return 0;
  const QChar ch = text.at(0);
  if (ch.unicode() < 32) return 0;
  const int code = cp1251::code(ch);
  // A character outside the code page still raises KeyPress, as a question mark (63).
  return code < 0 ? '?' : code;
}

bool handlingKey() { return router().depth > 0; }

}  // namespace KeyRouter
