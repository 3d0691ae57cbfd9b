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
#include <QStyleOptionButton>
#include <QStylePainter>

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
  QWidget* w = widget();
  QRect r(twToPx(tw_[0]), twToPx(tw_[1]), std::max(0, twToPx(tw_[2])), std::max(0, twToPx(tw_[3])));
  fitting_ = true;
  if (ownFont_) {
    w->setFont(ownFontSet_ ? *ownFont_ : QFont());
    ownFont_.reset();
  }
  int need = captionWidthPx(r.size());
  if (need > r.width()) {
    const int extra = need - r.width();
    const int dir = growDirection();
    if (dir > 0) {
      // Widened up to the next control on its line; what is still missing
      // is taken from the size of the print, a pixel at a time.
      const int room = std::max(r.width(), roomToTheRight(r));
      if (need > room) {
        constexpr int kSmallestPx = 9;
        const QFont own = w->font();
        ownFontSet_ = w->testAttribute(Qt::WA_SetFont);
        ownFont_ = own;
        QFont smaller = own;
        for (int px = QFontInfo(own).pixelSize() - 1; px >= kSmallestPx && need > room; --px) {
          smaller.setPixelSize(px);
          w->setFont(smaller);
          need = captionWidthPx(r.size());
        }
      }
      r.setWidth(std::max(r.width(), std::min(need, room)));
    } else {
      r.setWidth(need);
      r.translate(dir == 0 ? -extra / 2 : -extra, 0);
    }
  }
  w->setGeometry(r);
  fitting_ = false;
}

int Control::roomToTheRight(const QRect& r) const {
  const QWidget* w = widget();
  const QWidget* container = w->parentWidget();
  if (!container) return r.width();
  // Inside a frame the frame's edge ends the line; the window's edge is its own matter.
  int right = dynamic_cast<const Control*>(container) ? container->width() - 2 : 1 << 20;
  for (const QObject* o : container->children()) {
    const auto* other = qobject_cast<const QWidget*>(o);
    if (!other || other == w || other->isHidden() || !dynamic_cast<const Control*>(other)) continue;
    const QRect g = other->geometry();
    if (g.top() > r.bottom() || g.bottom() < r.top() || g.left() <= r.left()) continue;
    right = std::min(right, g.left() - 2);
  }
  return right - r.left();
}

// ---- Captions ----

namespace {

// The caption as it is drawn: "&" marks the access key and takes no room.
QString shownCaption(const QString& caption) {
  QString out;
  for (int i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

// The width the widest line takes as drawn (the layout may round up past the advance).
int widestLine(const QFontMetrics& fm, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    const int laid = fm.boundingRect(QRect(0, 0, 100000, 1000), Qt::AlignLeft | Qt::AlignTop, line).width();
    widest = std::max({widest, fm.horizontalAdvance(line), laid});
  }
  return widest + 1;
}

// Whether the caption, broken into lines, fits the room (and there is room for two lines or more).
bool wrapsWithin(const QFontMetrics& fm, const QString& text, const QRect& room) {
  if (room.height() < 2 * fm.lineSpacing()) return false;
  const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text);
  return need.width() <= room.width() && need.height() <= room.height();
}

QRect toggleRoom(const QAbstractButton* b, const QRect& rect, QStyle::SubElement element) {
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.rect = rect;
  opt.text = b->text();
  return b->style()->subElementRect(element, &opt, b);
}

int toggleCaptionWidth(const QAbstractButton* b, const QSize& laidOut, QStyle::SubElement element) {
  const QString text = shownCaption(b->text());
  if (text.isEmpty()) return 0;
  const QFontMetrics fm = b->fontMetrics();
  const QRect room = toggleRoom(b, QRect(QPoint(0, 0), laidOut), element);
  const int line = widestLine(fm, text);
  if (line <= room.width() || wrapsWithin(fm, text, room)) return 0;
  return laidOut.width() - room.width() + line + 1;
}

void paintToggle(QAbstractButton* b, QStyleOptionButton& opt, QStyle::ControlElement control,
                 QStyle::SubElement element) {
  const QFontMetrics fm = b->fontMetrics();
  const QRect room = b->style()->subElementRect(element, &opt, b);
  const QString text = shownCaption(opt.text);
  if (widestLine(fm, text) > room.width() && wrapsWithin(fm, text, room))
    opt.text = CaptionFit::wrapped(fm, opt.text, room.width());
  QStylePainter p(b);
  p.drawControl(control, opt);
}

bool refitsCaption(const QEvent* e) { return e->type() == QEvent::StyleChange; }

}  // namespace

namespace CaptionFit {
QString wrapped(const QFontMetrics& fm, const QString& text, int width) {
  QStringList lines;
  QString line;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    if (!line.isEmpty() && fm.horizontalAdvance(shownCaption(longer)) > width) {
      lines << line;
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.isEmpty()) lines << line;
  return lines.join(QLatin1Char('\n'));
}
}  // namespace CaptionFit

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

namespace {
// A box of several lines without a scroll bar shows its whole text: a text
// longer than its place (an institution's kind in a box of one line) takes a
// smaller print, a pixel at a time, and the box's own print when it fits again.
class WholeText : public QObject {
 public:
  explicit WholeText(MultiTextBox* box) : QObject(box), box_(box) {
    box->installEventFilter(this);
    connect(box, &QPlainTextEdit::textChanged, this, &WholeText::fit);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize) fit();
    if (e->type() == QEvent::FontChange && !fitting_) {
      own_.reset();
      fit();
    }
    return false;
  }

 private:
  void fit() {
    if (fitting_ || box_->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) return;
    fitting_ = true;
    if (own_) box_->setFont(*own_);
    const QFont own = box_->font();
    const int margin = 2 * int(box_->document()->documentMargin()) + 2;
    const QSize room = box_->viewport()->size() - QSize(margin, 0);
    const QString text = box_->toPlainText();
    auto fits = [&](const QFont& f) {
      const QFontMetrics fm(f);
      return fm.boundingRect(QRect(0, 0, std::max(1, room.width()), 100000), Qt::TextWordWrap, text).height() <=
             room.height();
    };
    QFont smaller = own;
    if (!text.isEmpty() && room.height() > 0 && !fits(own)) {
      constexpr int kSmallestPx = 7;
      for (int px = QFontInfo(own).pixelSize() - 1; px >= kSmallestPx; --px) {
        smaller.setPixelSize(px);
        if (fits(smaller)) break;
      }
      own_ = own;
      box_->setFont(smaller);
    } else {
      own_.reset();
    }
    fitting_ = false;
  }

  MultiTextBox* box_;
  std::optional<QFont> own_;
  bool fitting_ = false;
};
}  // namespace

MultiTextBox::MultiTextBox(QWidget* parent) : QPlainTextEdit(parent), Control(Kind::TextBox) {
  new WholeText(this);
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

void CheckBox::setText(const QString& c) {
  QCheckBox::setText(c);
  captionChanged();
}

int CheckBox::captionWidthPx(const QSize& laidOut) const {
  return toggleCaptionWidth(this, laidOut, QStyle::SE_CheckBoxContents);
}

void CheckBox::paintEvent(QPaintEvent*) {
  QStyleOptionButton opt;
  initStyleOption(&opt);
  paintToggle(this, opt, QStyle::CE_CheckBox, QStyle::SE_CheckBoxContents);
}

void CheckBox::changeEvent(QEvent* e) {
  QCheckBox::changeEvent(e);
  if (e->type() == QEvent::FontChange) fontChanged();
  if (refitsCaption(e)) captionChanged();
}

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

void OptionButton::setText(const QString& c) {
  QRadioButton::setText(c);
  captionChanged();
}

int OptionButton::captionWidthPx(const QSize& laidOut) const {
  return toggleCaptionWidth(this, laidOut, QStyle::SE_RadioButtonContents);
}

void OptionButton::paintEvent(QPaintEvent*) {
  QStyleOptionButton opt;
  initStyleOption(&opt);
  paintToggle(this, opt, QStyle::CE_RadioButton, QStyle::SE_RadioButtonContents);
}

void OptionButton::changeEvent(QEvent* e) {
  QRadioButton::changeEvent(e);
  if (e->type() == QEvent::FontChange) fontChanged();
  if (refitsCaption(e)) captionChanged();
}

Label::Label(QWidget* parent) : QLabel(parent), Control(Kind::Label) {
  setWordWrap(true);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::mousePressEvent(QMouseEvent* e) {
  QLabel::mousePressEvent(e);
  fire(Click);
}

void Label::setText(const QString& c) {
  QLabel::setText(c);
  captionChanged();
}

int Label::captionWidthPx(const QSize& laidOut) const {
  const QString shown = text();
  if (shown.isEmpty() || textFormat() == Qt::RichText) return 0;
  const QFontMetrics fm = fontMetrics();
  const QMargins m = contentsMargins();
  int indentPx = indent();
  if (indentPx < 0) indentPx = frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
  const int insetW = 2 * frameWidth() + m.left() + m.right() + 2 * margin() + indentPx;
  const int insetH = 2 * frameWidth() + m.top() + m.bottom() + 2 * margin();
  // A label laid out for several lines wraps its caption within its place.
  if (wordWrap() && laidOut.height() - insetH >= 2 * fm.lineSpacing()) return 0;
  const int line = widestLine(fm, shown);
  return line > laidOut.width() - insetW ? line + insetW + 1 : 0;
}

int Label::growDirection() const {
  const Qt::Alignment a = QStyle::visualAlignment(layoutDirection(), alignment());
  if (a & Qt::AlignHCenter) return 0;
  if (a & Qt::AlignRight) return -1;
  return 1;
}

void Label::changeEvent(QEvent* e) {
  QLabel::changeEvent(e);
  if (e->type() == QEvent::FontChange) fontChanged();
  if (refitsCaption(e)) captionChanged();
}

CommandButton::CommandButton(QWidget* parent) : QPushButton(parent), Control(Kind::CommandButton) {
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] { fire(Click); });
}

void CommandButton::setText(const QString& c) {
  QPushButton::setText(c);
  captionChanged();
}

int CommandButton::captionWidthPx(const QSize& laidOut) const {
  const QString text = shownCaption(QPushButton::text());
  if (text.isEmpty()) return 0;
  QStyleOptionButton opt;
  opt.initFrom(this);
  opt.rect = QRect(QPoint(0, 0), laidOut);
  opt.text = QPushButton::text();
  // The caption keeps clear of the bevel on both sides.
  const QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this).adjusted(2, 0, -2, 0);
  const int line = widestLine(fontMetrics(), text);
  return line > room.width() ? laidOut.width() - room.width() + line + 1 : 0;
}

void CommandButton::changeEvent(QEvent* e) {
  QPushButton::changeEvent(e);
  if (e->type() == QEvent::FontChange) fontChanged();
  if (refitsCaption(e)) captionChanged();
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
