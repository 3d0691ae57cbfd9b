#include "platform/ui/controls.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "platform/ui/app_internal.h"
#include "platform/ui/form.h"
#include "platform/ui/keyrouter.h"
#include "platform/ui/optiongroups.h"

#include <QPointer>

QString kindName(Kind k) {
  switch (k) {
    case Kind::TextBox: return QStringLiteral("TextBox");
    case Kind::ComboBox: return QStringLiteral("ComboBox");
    case Kind::CheckBox: return QStringLiteral("CheckBox");
    case Kind::CommandButton: return QStringLiteral("CommandButton");
    case Kind::Label: return QStringLiteral("Label");
    case Kind::OptionButton: return QStringLiteral("OptionButton");
    case Kind::Frame: return QStringLiteral("Frame");
    default: return QStringLiteral("Other");
  }
}

// ---- Focus ----

namespace {
Kind kindOf(const QWidget* w) {
  const auto* c = dynamic_cast<const Control*>(w);
  return c ? c->kind() : Kind::Other;
}


// A control that lies wholly outside its frame (a frame made lower than its
// content) is as hidden to the user as one set invisible.
bool clippedOut(const QWidget* w) {
  QRect r = w->rect();
  const QWidget* child = w;
  for (const QWidget* p = w->parentWidget(); p; child = p, p = p->parentWidget()) {
    r.translate(child->pos());
    r &= p->rect();
    if (r.isEmpty()) return true;
    if (qobject_cast<const Form*>(p) || p->isWindow()) break;
  }
  return false;
}
}  // namespace

bool canBeFocused(const QWidget* w) {
  if (!w || w->focusProxy() || w->focusPolicy() == Qt::NoFocus) return false;
  // Visible within its window: the window itself may still be hidden while it loads.
  return w->isVisibleTo(w->window()) && w->isEnabled() && !clippedOut(w);
}

bool canTakeFocus(const QWidget* w) { return canBeFocused(w) && (w->focusPolicy() & Qt::TabFocus); }

QWidget* focusableFrom(QWidget* w, QWidget* within) {
  if (!w) return nullptr;
  // An option button asked for by name takes the focus though Tab passes it over.
  if (canTakeFocus(w) || (kindOf(w) == Kind::OptionButton && canBeFocused(w))) return w;
  for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain())
    if ((!within || within->isAncestorOf(n)) && canTakeFocus(n)) return n;
  return nullptr;
}

// ---- Control ----

QWidget* Control::widget() { return dynamic_cast<QWidget*>(this); }
const QWidget* Control::widget() const { return dynamic_cast<const QWidget*>(this); }

void Control::attach(Form* form, const QString& name, int index) {
  form_ = form;
  name_ = name;
  index_ = index;
  QWidget* w = widget();
  w->setObjectName(index >= 0 ? QStringLiteral("%1(%2)").arg(name).arg(index) : name);
  KeyRouter::install(w, this);
  if (auto* combo = dynamic_cast<QComboBox*>(w))
    if (combo->lineEdit()) KeyRouter::install(combo->lineEdit(), this);
}

void Control::applyGeometry() {
  widget()->setGeometry(twToPx(tw_[0]), twToPx(tw_[1]), std::max(0, twToPx(tw_[2])), std::max(0, twToPx(tw_[3])));
}

int Control::left() const { return tw_[0]; }
int Control::top() const { return tw_[1]; }
int Control::width() const { return tw_[2]; }
int Control::height() const { return tw_[3]; }
void Control::setLeft(int tw) { move(tw, tw_[1]); }
void Control::setTop(int tw) { move(tw_[0], tw); }
void Control::setWidth(int tw) { move(tw_[0], tw_[1], tw); }
void Control::setHeight(int tw) { move(tw_[0], tw_[1], -1, tw); }

void Control::move(int leftTw, int topTw, int widthTw, int heightTw) {
  tw_[0] = leftTw;
  tw_[1] = topTw;
  if (widthTw >= 0) tw_[2] = widthTw;
  if (heightTw >= 0) tw_[3] = heightTw;
  applyGeometry();
}

bool Control::visible() const { return !widget()->isHidden(); }
void Control::setVisible(bool v) { widget()->setVisible(v); }
bool Control::enabled() const { return widget()->testAttribute(Qt::WA_Disabled) == false; }
void Control::setEnabled(bool e) { widget()->setEnabled(e); }

QColor Control::backColor() const {
  const QWidget* w = widget();
  if (kind_ == Kind::TextBox || kind_ == Kind::ComboBox) return w->palette().color(QPalette::Base);
  if (kind_ == Kind::CommandButton) return w->palette().color(QPalette::Button);
  return w->palette().color(QPalette::Window);
}

void Control::setBackColor(const QColor& c) {
  QWidget* w = widget();
  QPalette p = w->palette();
  if (kind_ == Kind::TextBox || kind_ == Kind::ComboBox) {
    p.setColor(QPalette::Base, c);
  } else if (kind_ == Kind::CommandButton) {
    p.setColor(QPalette::Button, c);
  } else {
    p.setColor(QPalette::Window, c);
    w->setAutoFillBackground(true);
    // Check boxes and option buttons fill with the button role unless told otherwise.
    w->setBackgroundRole(QPalette::Window);
  }
  w->setPalette(p);
  // Inside a frame (which carries a style sheet) tick boxes and options paint
  // their background from the style sheet, not from the palette.
  if (kind_ == Kind::CheckBox || kind_ == Kind::OptionButton)
    w->setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name()));
  if (kind_ == Kind::Frame) static_cast<Frame*>(this)->setThreeD(static_cast<Frame*>(this)->hasBorder());
}

namespace {
// Keystrokes must never land in a box the user cannot see or use: a hidden or
// disabled target hands the focus on in tab order, as Tab would.
void focusOrNext(QWidget* w, QWidget* form) {
  if (QWidget* t = focusableFrom(w, form)) t->setFocus(Qt::OtherFocusReason);
}

// The next control after w that Tab reaches; with `wrap` false only before the
// order leaves the window (or returns to its start).
QWidget* nextTabStop(QWidget* w, QWidget* form, bool wrap) {
  for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain()) {
    const bool inForm = form && form->isAncestorOf(n);
    if (!inForm && !wrap) return nullptr;
    if (inForm && canTakeFocus(n)) return n;
  }
  return nullptr;
}

// A move asked for by a key typed in `typedIn` to a control that cannot take
// the focus (a row not shown yet) goes to the next control after it, unless
// that is a button the move never aimed at, where the next Enter would press
// it: then the focus goes on from the box typed in, as Tab would.
void focusAfterKey(QWidget* w, QWidget* form, QWidget* typedIn) {
  QWidget* target = focusableFrom(w, form);
  if (target != w && typedIn && form && form->isAncestorOf(typedIn)) {
    QWidget* next = nextTabStop(w, form, false);
    if (!next || qobject_cast<QPushButton*>(next))
      if (QWidget* t = nextTabStop(typedIn, form, true)) target = t;
  }
  if (target) target->setFocus(Qt::OtherFocusReason);
}
}  // namespace

void Control::setFocus() {
  QWidget* formWidget = form_;
  // A focus move asked for by a key handler follows the key: the key acts in
  // the box where it was typed (and a selected content there is replaced).
  if (KeyRouter::handlingKey()) {
    QPointer<QWidget> w(widget());
    QPointer<QWidget> f(formWidget);
    QPointer<QWidget> typedIn(QApplication::focusWidget());
    AppInternal::afterKey([w, f, typedIn] {
      if (w) focusAfterKey(w, f, typedIn);
    });
    return;
  }
  focusOrNext(widget(), formWidget);
}

// ---- TextBox ----

TextBox::TextBox(QWidget* parent) : QLineEdit(parent), Control(Kind::TextBox) {
  connect(this, &QLineEdit::textChanged, this, [this] { fire(Change); });
}

void TextBox::setText(const QString& t) { QLineEdit::setText(t); }

void TextBox::makeOneChar() {
  QLineEdit::setMaxLength(1);
  setAlignment(Qt::AlignCenter);
  setTextMargins(0, 0, 0, 0);
}

void TextBox::setThreeD(bool on) { setFrame(on); }

void TextBox::focusInEvent(QFocusEvent* e) {
  if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason ||
      e->reason() == Qt::ShortcutFocusReason) {
    QFocusEvent plain(e->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&plain);
    return;
  }
  QLineEdit::focusInEvent(e);
}

// ---- MultiTextBox ----

MultiTextBox::MultiTextBox(QWidget* parent) : QPlainTextEdit(parent), Control(Kind::TextBox) {
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Only the boxes laid out with a scroll bar show one.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  document()->setDocumentMargin(1);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (trimming_) return;
    if (maxLength_ > 0 && toPlainText().size() > maxLength_) {
      // Typed past the limit: the box keeps what fits, as a one-line box does.
      trimming_ = true;
      QTextCursor c = textCursor();
      const int pos = std::min<int>(c.position(), maxLength_);
      setPlainText(toPlainText().left(maxLength_));
      c = textCursor();
      c.setPosition(pos);
      setTextCursor(c);
      trimming_ = false;
    }
    fire(Change);
  });
}

void MultiTextBox::setText(const QString& t) {
  if (t == toPlainText()) return;
  setPlainText(maxLength_ > 0 ? t.left(maxLength_) : t);
}

void MultiTextBox::setThreeD(bool on) { setFrameShape(on ? QFrame::StyledPanel : QFrame::NoFrame); }

// ---- ComboBox ----

ComboBox::ComboBox(QWidget* parent, int style) : QComboBox(parent), Control(Kind::ComboBox) {
  setStyle(style);
  setInsertPolicy(QComboBox::NoInsert);
  setMaxVisibleItems(20);
  connect(this, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (programWrite_ || i < 0) return;
    fire(Click);
  });
  connect(this, &QComboBox::editTextChanged, this, [this](const QString& text) {
    if (programWrite_) return;
    // Typing over the choice: a text that is an item chooses it, any other
    // text leaves nothing chosen (the item data read later must match the text).
    const int match = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (match != currentIndex() && lineEdit()) {
      const int cursor = lineEdit()->cursorPosition();
      programWrite_ = true;
      setCurrentIndex(match);
      if (lineEdit()->text() != text) lineEdit()->setText(text);
      lineEdit()->setCursorPosition(cursor);
      programWrite_ = false;
    }
    fire(Change);
  });
}

void ComboBox::setStyle(int style) {
  style_ = style;
  setEditable(style == 0);
  if (lineEdit() && form()) KeyRouter::install(lineEdit(), this);
}

void ComboBox::AddItem(const QString& text, int index) {
  programWrite_ = true;
  const int keep = currentIndex();
  const QString keepText = style_ == 0 ? currentText() : QString();
  if (index < 0 || index > count()) index = count();
  insertItem(index, text);
  newIndex_ = index;
  // A list keeps no selection of its own when items are added.
  if (keep < 0) setCurrentIndex(-1);
  if (style_ == 0) setEditText(keepText);
  programWrite_ = false;
}

void ComboBox::Clear() {
  programWrite_ = true;
  clear();
  if (style_ == 0) setEditText(QString());
  programWrite_ = false;
  if (style_ == 0) fire(Change);
}

void ComboBox::RemoveItem(int index) {
  programWrite_ = true;
  removeItem(index);
  programWrite_ = false;
}

int ComboBox::ItemData(int i) const { return itemData(i).toInt(); }
void ComboBox::setItemData(int i, int data) { QComboBox::setItemData(i, data); }

void ComboBox::setListIndex(int i) {
  if (i == currentIndex()) {
    if (i >= 0) fire(Click);
    return;
  }
  programWrite_ = true;
  setCurrentIndex(i);
  programWrite_ = false;
  if (i >= 0) fire(Click);
}

int ComboBox::ListIndex() const {
  const int i = currentIndex();
  if (style_ != 0 || i < 0) return i;
  return itemText(i) == currentText() ? i : -1;
}

QString ComboBox::Text() const { return currentText(); }

void ComboBox::setText(const QString& t) {
  if (style_ == 0) {
    const int i = findText(t, Qt::MatchFixedString);
    programWrite_ = true;
    if (i >= 0 && itemText(i) == t) setCurrentIndex(i);
    setEditText(t);
    programWrite_ = false;
    fire(Change);
    return;
  }
  setListIndex(findText(t, Qt::MatchFixedString));
}

// ---- CheckBox, OptionButton, Label, CommandButton, Frame ----

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent), Control(Kind::CheckBox) {
  connect(this, &QCheckBox::toggled, this, [this] { fire(Click); });
}

void CheckBox::setValue(int v) { setChecked(v != 0); }

OptionButton::OptionButton(QWidget* parent) : QRadioButton(parent), Control(Kind::OptionButton) {
  connect(this, &QRadioButton::toggled, this, [this](bool on) {
    // The group's Tab stop moves to the chosen button before its Click runs.
    OptionGroups::refresh(this);
    if (on) fire(Click);
  });
}

void OptionButton::setValue(bool v) {
  if (v) {
    if (isChecked()) fire(Click);
    else setChecked(true);
    return;
  }
  // An exclusive group never lets its checked button go by itself.
  setAutoExclusive(false);
  setChecked(false);
  setAutoExclusive(true);
}

Label::Label(QWidget* parent) : QLabel(parent), Control(Kind::Label) {
  setWordWrap(true);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::mousePressEvent(QMouseEvent* e) {
  QLabel::mousePressEvent(e);
  fire(Click);
}

CommandButton::CommandButton(QWidget* parent) : QPushButton(parent), Control(Kind::CommandButton) {
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] { fire(Click); });
}

void CommandButton::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat() && isEnabled()) {
    click();
    return;
  }
  QPushButton::keyPressEvent(e);
}

Frame::Frame(QWidget* parent) : QGroupBox(parent), Control(Kind::Frame) { setThreeD(true); }

void Frame::setThreeD(bool border) {
  border_ = border;
  // The type selector reaches nested frames too, but each sets its own sheet.
  const QColor bg = palette().color(QPalette::Window);
  setStyleSheet(QStringLiteral("QGroupBox { background-color: %1; border: %2; margin-top: 7px; }"
                               "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }")
                    .arg(bg.name(), border ? QStringLiteral("1px solid #808080") : QStringLiteral("none")));
}

// ---- MenuItem ----

QString MenuItem::Caption() const { return action_->text(); }
void MenuItem::setCaption(const QString& c) { action_->setText(c); }
bool MenuItem::enabled() const { return enabled_; }
void MenuItem::setEnabled(bool e) {
  enabled_ = e;
  action_->setEnabled(e);
}
bool MenuItem::visible() const { return action_->isVisible(); }
void MenuItem::setVisible(bool v) {
  action_->setVisible(v);
  if (v) action_->setEnabled(enabled_);
}
void MenuItem::trigger() {
  if (action_->isEnabled()) action_->trigger();
}
