/*
 * Runs the life of the program's windows: a form builds its controls and menus, is shown as an
 * ordinary window, an MDI child or a modal dialog, and is later unloaded. Unload asks Form_Unload
 * first; discard then hides the form, takes it off the shared list of loaded forms and leaves its
 * deletion to the event loop. A modal Show holds its caller in a nested event loop that Hide ends,
 * or hands the form to queued hooks in test mode. When the list of loaded forms becomes empty
 * outside test mode, the application exits. MdiFrame hosts child forms in sub windows and scrolls
 * the focused box into view, and one key filter serves the menu bars of all forms.
 */
#include "platform/ui/form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScrollBar>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QQueue>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/app.h"
#include "platform/ui/mdiframe.h"

namespace {

// Space the window system adds around a window's client area, so that a
// window's Height in twips is its outer height as the windows were designed.
constexpr int kChromeHeightPx = 30;
constexpr int kChromeWidthPx = 8;

// The shared lists live in functions as local statics, so each is built on its first use, whatever
// the order in which the program's other statics are set up.
std::vector<Form*>& loadedList() {
  static std::vector<Form*> list;
  return list;
}

std::function<MdiFrame&()>& mdiHostFn() {
  static std::function<MdiFrame&()> fn;
  return fn;
}

QQueue<std::function<void(Form&)>>& modalHooks() {
  static QQueue<std::function<void(Form&)>> q;
  return q;
}
bool g_modalTestMode = false;
QStringList g_unhandledModals;

// The menu bar from the keyboard, as on Windows: F10, or Alt pressed and
// released alone, opens the first menu of the window being worked in; the
// arrows move in it, Enter chooses, Esc leaves. A bar whose items are plain
// commands (no menu under them) takes the keys itself while one is marked.
class MenuKeys : public QObject {
 public:
  // Called for each form that gets a menu bar, but only the first call installs a filter: a second
  // one would handle the same key twice.
  static void install() {
    static MenuKeys* keys = nullptr;
    if (!keys) {
      keys = new MenuKeys;
      qApp->installEventFilter(keys);
    }
  }

  bool eventFilter(QObject* obj, QEvent* ev) override {
    const QEvent::Type t = ev->type();
    if (t == QEvent::MouseButtonPress) leaveBar();
    // A key event passes the filter for the native window object as well as for the widget; only
    // the delivery to a widget counts.
    if ((t != QEvent::KeyPress && t != QEvent::KeyRelease) || !obj->isWidgetType()) return false;
    auto* ke = static_cast<QKeyEvent*>(ev);
    // An open popup handles its own keys. The pending Alt is dropped too, so that its release
    // after the popup closes does not open the menu.
    if (QApplication::activePopupWidget()) {
      altAlone_ = false;
      return false;
    }
    // A marked plain command sees the key first, so F10 there leaves the bar and does not reach
    // the opening code below.
    if (bar_ && t == QEvent::KeyPress && barKey(ke)) return true;
    if (t == QEvent::KeyPress) {
      if (ke->key() == Qt::Key_Alt) {
        // Auto-repeat must not arm it again: with Alt held and another key pressed in between, Alt
        // was not pressed alone.
        if (!ke->isAutoRepeat()) altAlone_ = true;
        return false;
      }
      altAlone_ = false;
      if (ke->key() == Qt::Key_F10 && (ke->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        return openMenu(static_cast<QWidget*>(obj));
      return false;
    }
    if (ke->key() == Qt::Key_Alt && altAlone_) {
      // Cleared before the menu opens, because an unhandled release is offered to the parent
      // widgets in turn and passes this filter each time; a second pass would toggle the bar back.
      altAlone_ = false;
      openMenu(static_cast<QWidget*>(obj));
    }
    return false;
  }

 private:
  static bool usable(const QAction* a) { return a->isVisible() && a->isEnabled() && !a->isSeparator(); }

  // Marks a of the bar: a menu under it opens with its first usable item
  // marked; a plain command stays marked with the bar taking the keys.
  void mark(QMenuBar* bar, QAction* a) {
    bar->setActiveAction(a);
    if (QMenu* m = a->menu()) {
      // The opened menu is a popup and takes the keys itself, so the bar must not take them as
      // well.
      bar_ = nullptr;
      for (QAction* item : m->actions())
        if (usable(item)) {
          m->setActiveAction(item);
          break;
        }
      return;
    }
    bar_ = bar;
  }

  void leaveBar() {
    if (!bar_) return;
    // bar_ is given up before the mark is removed, so the filter is already out of the way
    // whatever the bar does in response.
    QPointer<QMenuBar> bar = bar_;
    bar_ = nullptr;
    if (bar) bar->setActiveAction(nullptr);
  }

  // A key while a plain command of the bar is marked.
  bool barKey(QKeyEvent* ke) {
    QAction* marked = bar_->activeAction();
    // The mark may be gone or another window may have become active since the last key. The bar
    // then lets go and the key acts as usual.
    if (!marked || !bar_->window()->isActiveWindow()) {
      bar_ = nullptr;
      return false;
    }
    const bool plain = (ke->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    switch (plain ? ke->key() : 0) {
      case Qt::Key_Left:
      case Qt::Key_Right: {
        const QList<QAction*> items = bar_->actions();
        const int n = int(items.size());
        // Left is a step of n - 1 taken modulo n, which avoids a negative index: with 4 items,
        // Left from item 0 gives (0 + 3) % 4 = 3. The loop makes at most n - 1 steps, so it ends
        // even when no other item is usable.
        const int step = ke->key() == Qt::Key_Right ? 1 : n - 1;
        int at = int(items.indexOf(marked));
        for (int i = 1; i < n; ++i) {
          at = (at + step) % n;
          if (usable(items[at])) {
            mark(bar_, items[at]);
            break;
          }
        }
        return true;
      }
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Down:
        // The bar is left before the command runs, since the command may open a window that needs
        // the keys. marked was read earlier because leaveBar clears the active action.
        leaveBar();
        if (usable(marked)) marked->trigger();
        return true;
      case Qt::Key_Escape:
      case Qt::Key_F10:
        leaveBar();
        return true;
      // Alt is let through with the bar still marked: its press arms altAlone_, and its release
      // calls openMenu, which finds bar_ set and leaves the bar.
      default:
        // Alt toggles the bar off on its release; any other key leaves it and acts as usual.
        if (ke->key() != Qt::Key_Alt) leaveBar();
        return false;
    }
  }

  // Returns whether the key was used. With a command already marked it only leaves the bar;
  // otherwise it climbs from the widget to the nearest form with a visible bar and a usable item,
  // so a child form without a menu bar reaches the bar of the frame around it.
  bool openMenu(QWidget* from) {
    if (bar_) {
      leaveBar();
      return true;
    }
    for (QWidget* p = from; p; p = p->parentWidget()) {
      auto* form = qobject_cast<Form*>(p);
      QMenuBar* bar = form ? form->menuBar() : nullptr;
      if (!bar || !bar->isVisible()) continue;
      for (QAction* a : bar->actions()) {
        if (!usable(a)) continue;
        mark(bar, a);
        return true;
      }
    }
    return false;
  }

  bool altAlone_ = false;
  QPointer<QMenuBar> bar_;  // the bar taking the keys, while one of its plain commands is marked
};

}  // namespace

Form::Form(const QString& name) : QWidget(nullptr), name_(name) {
  setObjectName(name);
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("client"));
  layout->addWidget(client_, 1);
}

Form::~Form() {
  // Does nothing for a form that discard already took off the list; it matters for a form
  // destroyed without being unloaded.
  Forms::forgetForm(this);
  // The controls' widgets die after this destructor, in ~QWidget, when
  // controls_ is already gone: their destroyed handlers must not run then.
  for (Control* c : controls_) c->widget()->disconnect(this);
}

void Form::setClientWidget(QWidget* w) {
  auto* lay = static_cast<QVBoxLayout*>(layout());
  delete lay->replaceWidget(client_, w);  // the layout item that held the old client
  client_->hide();
  w->setParent(this);
  // The new client takes the height that the menu bar leaves.
  lay->setStretchFactor(w, 1);
}

void Form::setCaption(const QString& c) {
  setWindowTitle(c);
  if (subWindow_) subWindow_->setWindowTitle(c);
}

// ---- geometry ----

int Form::Height() const {
  // A height that was set reads back exactly, without rounding through pixels; a negative value
  // means none was set and the real size is measured. For a top-level window, 370 pixels of
  // content count as (370 + 30) * 15 = 6000 twips.
  if (heightTw_ >= 0) return heightTw_;
  const QWidget* w = outerWindow();
  return pxToTw(w->height() + (subWindow_ ? 0 : kChromeHeightPx));
}
int Form::Width() const {
  if (widthTw_ >= 0) return widthTw_;
  const QWidget* w = outerWindow();
  return pxToTw(w->width() + (subWindow_ ? 0 : kChromeWidthPx));
}
int Form::Left() const { return pxToTw(outerWindow()->x()); }
int Form::Top() const { return pxToTw(outerWindow()->y()); }

void Form::setHeight(int tw) {
  heightTw_ = tw;
  QWidget* w = outerWindow();
  // The reverse of Height: 6000 twips are 400 pixels, less 30 for the frame of a top-level window,
  // which leaves 370. A sub window's own size already includes its frame, so nothing is taken off.
  // The lower bound keeps a very small height from giving an empty or negative size.
  w->resize(w->width(), std::max(1, twToPx(tw) - (subWindow_ ? 0 : kChromeHeightPx)));
}
void Form::setWidth(int tw) {
  widthTw_ = tw;
  QWidget* w = outerWindow();
  w->resize(std::max(1, twToPx(tw) - (subWindow_ ? 0 : kChromeWidthPx)), w->height());
}
void Form::setLeft(int tw) {
  // A position given by the program counts from now on: a modal Show no longer centres the form,
  // and fitToScreen may only push it back onto the screen.
  placed_ = true;
  outerWindow()->move(twToPx(tw), outerWindow()->y());
}
void Form::setTop(int tw) {
  placed_ = true;
  outerWindow()->move(outerWindow()->x(), twToPx(tw));
}
int Form::ScaleHeight() const { return pxToTw(client_->height()); }
int Form::ScaleWidth() const { return pxToTw(client_->width()); }

QColor Form::backColor() const { return back_.isValid() ? back_ : palette().color(QPalette::Window); }

void Form::setBackColor(const QColor& c) {
  back_ = c;
  QPalette p = palette();
  p.setColor(QPalette::Window, c);
  setPalette(p);
  setAutoFillBackground(true);
  // The client covers the form's area, so it must paint the same colour itself.
  client_->setAutoFillBackground(true);
  client_->setPalette(p);
}

void Form::setWindowStateVb(int state) {
  QWidget* w = outerWindow();
  w->setWindowState(state == vbMinimized ? Qt::WindowMinimized
                    : state == vbMaximized ? Qt::WindowMaximized
                                           : Qt::WindowNoState);
}

int Form::windowStateVb() const {
  const auto s = outerWindow()->windowState();
  if (s & Qt::WindowMinimized) return vbMinimized;
  if (s & Qt::WindowMaximized) return vbMaximized;
  return vbNormal;
}

// ---- controls ----

std::vector<Control*> Form::ControlsOfKind(Kind k) const {
  std::vector<Control*> out;
  for (Control* c : controls_)
    if (c->kind() == k) out.push_back(c);
  return out;
}

// With an index of 0 or more, name and index must both match. A negative index finds a control
// that is no array element, or element 0 of an array, but not a later element. The first match in
// order of registration wins, and nullptr means none.
Control* Form::findControl(const QString& name, int index) const {
  for (Control* c : controls_)
    if (c->name() == name && (index < 0 ? true : c->index() == index) && (index >= 0 || c->index() <= 0))
      return c;
  return nullptr;
}

Control* Form::registerControl(Control* c, const QString& name, int index) {
  c->attach(this, name, index);
  controls_.push_back(c);
  // The Control part of the object is already destroyed when this signal comes, so c serves only
  // as an address to compare and must not be dereferenced here.
  QObject::connect(c->widget(), &QObject::destroyed, this, [this, c] {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
  });
  return c;
}

// Creates the widget with its content first, then registers it, and only then sets geometry and
// state, because a control fits its caption only once it knows its form. Without a parent the
// control goes into the client area, and positions are in twips relative to its container. A kind
// that cannot be built returns nullptr and registers nothing.
Control* Form::addControl(Kind kind, const QString& name, int index, const QString& caption, int l, int t, int w,
                          int h, QWidget* parent, int flags, int maxLength) {
  if (!parent) parent = client_;
  Control* c = nullptr;
  switch (kind) {
    case Kind::TextBox: {
      if (flags & kMultiLine) {
        auto* mb = new MultiTextBox(parent);
        mb->setMaxLength(maxLength);
        if (flags & kScrollBar) mb->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        mb->setPlainText(caption);
        c = mb;
        break;
      }
      auto* tb = new TextBox(parent);
      // A one-character box ignores maxLength; for other boxes 0 means that Qt's own limit stays.
      if (flags & kOneChar) tb->makeOneChar();
      else if (maxLength > 0) tb->setMaxLength(maxLength);
      if (flags & kCentered) tb->setAlignment(Qt::AlignCenter);
      // Qt's setter is called directly, not TextBox::setText, which is the one meant for program
      // writes that fire Change.
      tb->QLineEdit::setText(caption);
      c = tb;
      break;
    }
    case Kind::ComboBox: {
      auto* cb = new ComboBox(parent, (flags & kTypedCombo) ? 0 : 2);
      c = cb;
      break;
    }
    case Kind::CheckBox: c = new CheckBox(parent); static_cast<CheckBox*>(c)->setText(caption); break;
    case Kind::OptionButton: c = new OptionButton(parent); static_cast<OptionButton*>(c)->setText(caption); break;
    case Kind::Label: {
      auto* lb = new Label(parent);
      lb->setText(caption);
      if (flags & kCentered) lb->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
      if (flags & kBorder) lb->setFrameStyle(QFrame::Box | QFrame::Plain);
      c = lb;
      break;
    }
    case Kind::CommandButton: c = new CommandButton(parent); static_cast<CommandButton*>(c)->setText(caption); break;
    case Kind::Frame: {
      auto* fr = new Frame(parent);
      fr->setTitle(caption);
      c = fr;
      break;
    }
    default: return nullptr;
  }
  registerControl(c, name, index);
  if (kind == Kind::Frame && (flags & kNoBorder)) c->setThreeD(false);
  c->move(l, t, w, h);
  if (flags & kHidden) c->setVisible(false);
  if (flags & kDisabled) c->setEnabled(false);
  // Qt does not show a child added to a window that is already on the screen, so it is shown
  // explicitly; a hidden control is then hidden again, since this call would reveal it.
  c->widget()->show();
  if (flags & kHidden) c->widget()->hide();
  return c;
}

// The order of the specs matters: a parent is looked up among the controls registered so far, so a
// frame must stand before what it holds. Names are read as Latin-1 and captions as UTF-8.
void Form::build(const ControlSpec* specs, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const ControlSpec& s = specs[i];
    QWidget* parent = nullptr;
    if (s.parent && *s.parent) {
      Control* p = findControl(QString::fromLatin1(s.parent), s.parentIndex);
      Q_ASSERT_X(p, s.name, "parent frame must come before its controls");
      // Where asserts are compiled out, a parent that was not found gives nullptr, and addControl
      // places the control in the client area.
      parent = p ? p->widget() : nullptr;
    }
    addControl(s.kind, QString::fromLatin1(s.name), s.index, QString::fromUtf8(s.caption), s.left, s.top, s.width,
               s.height, parent, s.flags, s.maxLength);
  }
}

// ---- menus ----

MenuItem* Form::addMenu(const QString& name, const QString& caption, MenuItem* parent) {
  // The bar and the key filter come with the first menu item, so a form without menus has neither.
  // The bar goes in at position 0 of the layout, above the client.
  if (!menuBar_) {
    MenuKeys::install();
    menuBar_ = new QMenuBar(this);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, menuBar_);
  }
  QAction* a = nullptr;
  if (!parent) {
    a = menuBar_->addAction(caption);
  } else {
    QMenu* m = parent->action()->menu<QMenu*>();
    // An item is a plain command until its first child is added; only then does it get a menu
    // under it.
    if (!m) {
      m = new QMenu(caption, this);
      parent->action()->setMenu(m);
    }
    a = m->addAction(caption);
  }
  auto item = std::make_unique<MenuItem>(a);
  MenuItem* raw = item.get();
  // Click is looked up when the item is triggered, so a handler may be set or replaced at any time
  // after addMenu. The captured pointer stays valid because menuItems_ owns the item, wherever the
  // vector moves its entries.
  QObject::connect(a, &QAction::triggered, this, [raw] {
    if (raw->Click) raw->Click();
  });
  menuItems_.push_back(std::move(item));
  // A repeated name makes the lookup return the newest item; the earlier one stays in the menu and
  // keeps working.
  menus_[name] = raw;
  return raw;
}

MenuItem* Form::menu(const QString& name) const {
  auto it = menus_.find(name);
  return it == menus_.end() ? nullptr : it->second;
}

QWidget* Form::activeControlWidget() const {
  QWidget* f = QApplication::focusWidget();
  return (f && isAncestorOf(f)) ? f : nullptr;
}

void Form::focusFirstControl() {
  // The focus chain is a ring through the whole window, so the walk ends when it comes back to the
  // client or meets the form itself. Widgets outside the form are passed over, and when nothing
  // can take the focus it stays where it is.
  for (QWidget* w = client_->nextInFocusChain(); w && w != client_; w = w->nextInFocusChain()) {
    if (!isAncestorOf(w)) {
      if (w == this) break;
      continue;
    }
    if (canTakeFocus(w)) {
      w->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

namespace {
// Where the focus is when the window opens: a control the load chose, or the
// first one in tab order, so that the first keystrokes are never lost.
void giveFirstFocus(Form* f) {
  // A window opened from the keyboard shows where the keys go, as on Windows.
  f->window()->setAttribute(Qt::WA_KeyboardFocusChange);
  // Qt remembers the child that was last given the focus even while the window is hidden, which is
  // how a choice made during the load is still known here.
  QWidget* fw = f->focusWidget();
  if (fw && f->isAncestorOf(fw) && canTakeFocus(fw)) {
    fw->setFocus(Qt::OtherFocusReason);
    return;
  }
  // The chosen control is hidden or disabled by now, so the focus goes to the next one after it in
  // tab order before the first control is tried.
  if (fw && f->isAncestorOf(fw)) {
    if (QWidget* next = focusableFrom(fw, f)) {
      next->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  f->focusFirstControl();
}
}  // namespace

void Form::centreOverOwner() {
  QWidget* owner = nullptr;
  // The window that opens a dialog is the one the user works in: the window
  // of the focused control (an MDI child counts as its own window), else the active one.
  if (QWidget* fw = QApplication::focusWidget()) {
    for (QWidget* p = fw; p; p = p->parentWidget())
      if (auto* form = qobject_cast<Form*>(p); form && form != this) {
        owner = form->outerWindow();
        break;
      }
  }
  if (!owner) owner = QApplication::activeWindow();
  if (owner == this) owner = nullptr;
  // Before the window is shown its frame is not known, so the bare size stands in for the outer
  // size.
  const QSize outer = frameGeometry().size().isValid() && isVisible() ? frameGeometry().size() : size();
  QRect area;
  if (QScreen* s = owner ? owner->screen() : QGuiApplication::primaryScreen()) area = s->availableGeometry();
  QPoint centre = area.center();
  if (owner && owner->isVisible()) {
    QRect shown(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    // A child window of the frame counts as far as the frame shows it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(owner); sub && sub->parentWidget())
      shown &= QRect(sub->parentWidget()->mapToGlobal(QPoint(0, 0)), sub->parentWidget()->size());
    if (!shown.isEmpty()) centre = shown.center();
  }
  // An owner at x 100 with a width of 800 has its centre at (100 + 899) / 2 = 499, so a dialog 400
  // wide starts at 499 - 200 = 299.
  QPoint topLeft(centre.x() - outer.width() / 2, centre.y() - outer.height() / 2);
  if (area.isValid()) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. A dialog wider than the screen therefore starts at its left edge.
    topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - outer.width())));
    topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - outer.height())));
  }
  move(topLeft);
}

void Form::fitToScreen() {
  if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
  QWidget* owner = QApplication::activeWindow();
  QScreen* s = owner && owner != this ? owner->screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  const QRect area = s->availableGeometry();
  // A window not yet shown has no measured frame, so the assumed frame sizes are used.
  const QSize frame = isVisible() ? frameGeometry().size() - size() : QSize(kChromeWidthPx, kChromeHeightPx);
  const QSize outer = size() + frame;
  if (outer.width() > area.width() || outer.height() > area.height()) {
    // Laid out for a larger screen: the window takes the whole free area.
    resize(std::min(width(), area.width() - frame.width()), std::min(height(), area.height() - frame.height()));
    move(area.topLeft());
    setWindowState(windowState() | Qt::WindowMaximized);
    return;
  }
  if (!placed_ && !isVisible()) return;  // the window system places it
  QPoint at = isVisible() ? frameGeometry().topLeft() : pos();
  // The window is known to fit here, so the upper bound is not below the lower one. QRect::right()
  // is the last pixel inside, hence the + 1: on an area from 0 to 1919 a window 800 wide may start
  // at 1120 at most.
  at.setX(std::clamp(at.x(), area.left(), area.right() + 1 - outer.width()));
  at.setY(std::clamp(at.y(), area.top(), area.bottom() + 1 - outer.height()));
  if (at != (isVisible() ? frameGeometry().topLeft() : pos())) move(at);
}

// ---- life cycle ----

void Form::showEvent(QShowEvent* e) {
  // Captions are fitted again with every control in place: a long caption
  // widens its control only up to the next one.
  for (Control* c : controls_) c->applyGeometry();
  QWidget::showEvent(e);
  if (!activated_) {
    // Set before the call, so that a show event caused by Form_Activate itself does not run it
    // again.
    activated_ = true;
    Form_Activate();
  }
}

void Form::Show(int modal) {
  if (ProgramEnding()) return;
  // A modal request on an MDI child skips this branch and opens it as a dialog. Without a host the
  // child falls through to the ordinary window path below.
  if (modal != vbModal && mdiChild_) {
    if (MdiFrame* host = Forms::mdiHost()) {
      if (!subWindow_) host->addChild(this);
      if (host->isHidden()) host->Show();
      // Read before anything is shown, since afterwards a newly opened child could not be told
      // from one that was already visible.
      const bool opening = !subWindow_ || subWindow_->isHidden();
      show();
      if (subWindow_) {
        subWindow_->show();
        subWindow_->raise();
        if (heightTw_ >= 0) setHeight(heightTw_);
        if (widthTw_ >= 0) setWidth(widthTw_);
        // Only a child that is just opening is placed; showing it again while it is visible leaves
        // it where the user moved it.
        if (opening) host->placeInView(subWindow_);
        host->area()->setActiveSubWindow(static_cast<QMdiSubWindow*>(subWindow_.data()));
        giveFirstFocus(this);
      }
      return;
    }
  }
  if (modal != vbModal) {
    show();
    fitToScreen();
    raise();
    activateWindow();
    giveFirstFocus(this);
    return;
  }
  // The form is already running modally further up the call stack; a second loop would overwrite
  // loop_.
  if (modal_) return;
  // The form may be unloaded and deleted while the hooks or the loop below run. From there on
  // members are reached only through self, which becomes null on deletion.
  QPointer<Form> self(this);
  // Comes before the centring because it may maximise the window, which then needs no place of its
  // own.
  fitToScreen();
  if (!placed_ && !isVisible() && !(windowState() & Qt::WindowMaximized)) centreOverOwner();
  setWindowModality(Qt::ApplicationModal);
  modal_ = true;
  show();
  raise();
  activateWindow();
  giveFirstFocus(this);
  if (ModalSeam::testMode()) {
    while (self && self->visibleFlag() && !modalHooks().isEmpty()) {
      // Taken off the queue before it runs, so that a dialog opened by the hook gets the next hook
      // and not the same one again.
      auto hook = modalHooks().dequeue();
      hook(*self);
    }
    if (self && self->visibleFlag()) {
      // No hook closed the form. Its name is kept for ModalSeam::unhandled() and it is hidden, so
      // that a test goes on instead of waiting for a user.
      g_unhandledModals << name_;
      self->Hide();
    }
  } else {
    QEventLoop loop;
    loop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    // The loop is a local of this call, so the pointer must be cleared before it goes out of
    // scope, or a later Hide would use a dead loop.
    if (self) self->loop_ = nullptr;
  }
  if (self) {
    self->modal_ = false;
    self->setWindowModality(Qt::NonModal);
  }
}

// Keys arrive here when the focused widget did not accept them and Qt passed them up to the form.
void Form::keyPressEvent(QKeyEvent* e) {
  const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && e->key() == Qt::Key_Escape && closesOnEscape_) {
    outerWindow()->close();
    return;
  }
  // A push button that is no control of the layout (the buttons of a report
  // preview) is pressed by Enter as the window's own buttons are.
  if (plain && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
    auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
    // Buttons that are also a Control are left out, since CommandButton handles Enter itself. A
    // held key is ignored through isAutoRepeat above, so one press gives one click.
    if (button && isAncestorOf(button) && !dynamic_cast<Control*>(button) && button->isEnabled()) {
      button->click();
      return;
    }
  }
  QWidget::keyPressEvent(e);
}

// For a modal form this also ends the nested loop, so the Show call that opened it returns to its
// caller. The form stays loaded and can be shown again.
void Form::Hide() {
  if (subWindow_) subWindow_->hide();
  hide();
  if (loop_) loop_->exit();
}

void Form::closeEvent(QCloseEvent* e) {
  if (unloading_) {
    e->accept();
    return;
  }
  // A close request is refused at first and turned into Unload, so Form_Unload can keep the window
  // open. Once unloading_ is set, the branch above accepts the close.
  e->ignore();
  Unload();
}

void Form::Unload() {
  if (unloading_) return;
  int cancel = 0;
  Form_Unload(cancel);
  // Any value other than 0 set by Form_Unload leaves the form loaded and unchanged.
  if (cancel) return;
  discard(true);
}

// Form_Unload of this form is not called, so it cannot refuse; onUnloaded_ still runs.
void Form::destroyWithoutHandlers() {
  if (unloading_) return;
  discard(false);
}

void Form::discard(bool withChildren) {
  // Set before anything else, so that further calls to Unload return at once and a close event
  // during the teardown is accepted.
  unloading_ = true;
  if (withChildren) unloadChildren();
  unloadChildren();
  Hide();
  if (loop_) loop_->exit();
  // Off the list before onUnloaded_ runs, so the callback no longer finds this form among the
  // loaded ones.
  Forms::forgetForm(this);
  if (onUnloaded_) onUnloaded_();
  onUnloaded_ = nullptr;
  if (subWindow_) {
    QWidget* sw = subWindow_;
    // The sub window is the form's parent and would delete the form along with itself; detached,
    // each is deleted once by its own deleteLater.
    setParent(nullptr);
    sw->deleteLater();
  }
  // Deferred because the unload may have been started by an event handler of this form or of one
  // of its controls, which still has to return.
  deleteLater();
}

// ---- MdiFrame ----

MdiFrame::MdiFrame(const QString& name) : Form(name), area_(new QMdiArea) {
  area_->setBackground(QColor(171, 171, 171));
  // A child taller or wider than the frame is reached by scrolling, as in a
  // Windows MDI frame, and the box that takes the focus is scrolled into view.
  area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setClientWidget(area_);
  resize(1100, 800);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { scrollIntoView(now); });
}

void MdiFrame::scrollIntoView(QWidget* w) {
  QWidget* view = area_->viewport();
  // The signal covers the whole application; focus moving to nothing, to another window or to a
  // widget outside the workspace is ignored.
  if (!w || !view->isAncestorOf(w) || !w->isVisible()) return;
  constexpr int kMargin = 6;
  const QRect r(w->mapTo(view, QPoint(0, 0)), w->size());
  // Gives the smallest scroll that shows the span with its margin. In a view of 500, a box from
  // 620 to 645 needs 645 + 6 - 500 = 151. The start is checked last and wins when the box is too
  // large: a span from 100 to 900 first gives 406, but then its start would be cut off, so the
  // scroll becomes 94.
  auto scroll = [](QScrollBar* bar, int start, int end, int room) {
    int delta = 0;
    if (end + kMargin > room) delta = end + kMargin - room;
    if (start - delta < kMargin) delta = start - kMargin;
    if (delta) bar->setValue(bar->value() + delta);
  };
  scroll(area_->verticalScrollBar(), r.top(), r.bottom() + 1, view->height());
  scroll(area_->horizontalScrollBar(), r.left(), r.right() + 1, view->width());
}

void MdiFrame::placeInView(QWidget* sub) {
  // The workspace's children lie in its viewport's coordinates, scrolled with it.
  const QSize view = area_->viewport()->size();
  // A sub window that was never moved starts at the top left corner. One larger than the view also
  // goes to 0, where its title bar can be reached.
  QPoint at = sub->testAttribute(Qt::WA_Moved) ? sub->pos() : QPoint(0, 0);
  at.setX(std::clamp(at.x(), 0, std::max(0, view.width() - sub->width())));
  at.setY(std::clamp(at.y(), 0, std::max(0, view.height() - sub->height())));
  sub->move(at);
}

void MdiFrame::addChild(Form* child) {
  auto* sw = new QMdiSubWindow;
  sw->setWidget(child);
  // Closing must not delete the sub window, because discard deletes it together with the form.
  sw->setAttribute(Qt::WA_DeleteOnClose, false);
  sw->setWindowTitle(child->Caption());
  area_->addSubWindow(sw);
  child->setSubWindow(sw);
  // A negative twips value means that no size was set, and the size hint is used. The result is at
  // least 200 by 100 pixels.
  const int h = child->setHeightTw() >= 0 ? twToPx(child->setHeightTw()) : child->sizeHint().height();
  const int w = child->setWidthTw() >= 0 ? twToPx(child->setWidthTw()) : child->sizeHint().width();
  sw->resize(std::max(w, 200), std::max(h, 100));
}

std::vector<Form*> MdiFrame::children() const {
  std::vector<Form*> out;
  for (QMdiSubWindow* sw : area_->subWindowList())
    if (auto* f = qobject_cast<Form*>(sw->widget())) out.push_back(f);
  return out;
}

void MdiFrame::unloadChildren() {
  // Each child goes through its own Form_Unload. The loop runs over a separate list, so changes to
  // the workspace do not disturb it.
  for (Form* f : children()) f->Unload();
}

// ---- Forms ----

namespace Forms {

// Returns a copy, so a caller may load or unload forms while going through it.
std::vector<Form*> loaded() { return loadedList(); }

bool isLoaded(const QString& name) { return find(name) != nullptr; }

Form* find(const QString& name) {
  for (Form* f : loadedList())
    if (f->formName() == name) return f;
  return nullptr;
}

void registerForm(Form* f) { loadedList().push_back(f); }

void forgetForm(Form* f) {
  auto& l = loadedList();
  // A form can come here twice, from discard and from its destructor. The size before the removal
  // keeps the second call on an empty list from queuing another exit.
  const auto before = l.size();
  l.erase(std::remove(l.begin(), l.end(), f), l.end());
  // The program runs while any window is loaded. Looked at once the handler
  // that unloaded the last one has finished, since it may load the next.
  if (before > 0 && l.empty() && !ModalSeam::testMode())
    QTimer::singleShot(0, qApp, [] {
      if (loadedList().empty()) QCoreApplication::exit(0);
    });
}

void unloadAll() {
  // Works on a copy, because each form removes itself from the shared list, and goes backwards so
  // that the form loaded last goes first. A form already unloaded along the way is still alive,
  // since deletion is deferred, and its unloading_ flag makes the call return at once.
  auto list = loadedList();
  for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)->destroyWithoutHandlers();
  // Carries out the deferred deletions now, without waiting for the event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void setMdiHost(std::function<MdiFrame&()> host) { mdiHostFn() = std::move(host); }
// The host is asked for through the stored function on each call; until setMdiHost has given one,
// there is no host.
MdiFrame* mdiHost() { return mdiHostFn() ? &mdiHostFn()() : nullptr; }

}  // namespace Forms

namespace ModalSeam {
void onNextModal(std::function<void(Form&)> hook) { modalHooks().enqueue(std::move(hook)); }
bool pending() { return !modalHooks().isEmpty(); }
void setTestMode(bool on) { g_modalTestMode = on; }
bool testMode() { return g_modalTestMode; }
QStringList unhandled() { return g_unhandledModals; }
void clear() {
  modalHooks().clear();
  g_unhandledModals.clear();
}
}  // namespace ModalSeam
