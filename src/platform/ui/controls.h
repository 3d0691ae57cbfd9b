#pragma once
// Controls with the classic Windows-forms behaviour the windows rely on:
// positions in twips, KeyPress with the windows-1251 code (0 cancels the key,
// another code replaces it), KeyUp with the Windows key code of the physical key,
// Change on typed and on program writes, Click on value changes by the program too,
// GotFocus/LostFocus, and control arrays indexed from 0.
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class Form;

enum class Kind { TextBox, ComboBox, CheckBox, CommandButton, Label, OptionButton, Frame, Other };
QString kindName(Kind k);  // "TextBox", "ComboBox", ...

constexpr int kTwipsPerPixel = 15;
inline int twToPx(int tw) { return (tw + kTwipsPerPixel / 2) / kTwipsPerPixel; }
inline int pxToTw(int px) { return px * kTwipsPerPixel; }

// Whether w can take the focus now or when its window shows: shown within its
// window, enabled and reachable by Tab.
bool canTakeFocus(const QWidget* w);
// Whether w can be given the focus by the program or the mouse now: as
// canTakeFocus, but also for a control that Tab passes over (an option button
// other than its group's Tab stop).
bool canBeFocused(const QWidget* w);
// w when it can take the focus, else the next widget after it in tab order
// within `within` that can; nullptr when there is none.
QWidget* focusableFrom(QWidget* w, QWidget* within);

// Shift state of KeyUp/KeyDown: 1 Shift, 2 Ctrl, 4 Alt.
enum { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

class Control {
 public:
  explicit Control(Kind kind) : kind_(kind) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Kind kind() const { return kind_; }
  QWidget* widget();
  const QWidget* widget() const;

  QString name() const { return name_; }
  int index() const { return index_; }  // -1 when not an element of an array
  Form* form() const { return form_; }

  int left() const;
  int top() const;
  int width() const;
  int height() const;
  void setLeft(int tw);
  void setTop(int tw);
  void setWidth(int tw);
  void setHeight(int tw);
  void move(int leftTw, int topTw, int widthTw = -1, int heightTw = -1);

  bool visible() const;  // set visible (even while its window is hidden)
  void setVisible(bool v);
  bool enabled() const;  // its own state
  void setEnabled(bool e);

  QColor backColor() const;
  void setBackColor(const QColor& c);
  // Text boxes 3-D (true) or flat; frames with or without a border.
  virtual void setThreeD(bool) {}
  // The text a walker over all controls reads and clears (boxes and combos).
  virtual QString valueText() const { return QString(); }
  virtual void setValueText(const QString&) {}
  // Gives the focus to the control; a hidden or disabled control passes it to
  // the next control in tab order that can take it.
  void setFocus();
  QString tag;

  // Events. Handlers of array elements get the index through the array's hooks.
  std::function<void(int& keyAscii)> KeyPress;
  std::function<void(int& keyCode, int shift)> KeyDown;
  std::function<void(int& keyCode, int shift)> KeyUp;
  std::function<void()> Change;
  std::function<void()> Click;
  std::function<void()> DblClick;
  std::function<void()> GotFocus;
  std::function<void()> LostFocus;

  // Used by Form when it builds the control.
  void attach(Form* form, const QString& name, int index);
  // Geometry kept in twips so that what was set reads back exactly. A caption
  // longer than its laid-out place in the window's font widens the control on
  // the screen (its twips stay as laid out).
  void applyGeometry();

 protected:
  // The width in pixels the caption needs at the laid-out size, when more than
  // that size gives; 0 when it fits there (or wraps within it).
  virtual int captionWidthPx(const QSize& laidOut) const {
    (void)laidOut;
    return 0;
  }
  // Which way a widened control grows: 1 to the right, 0 both sides, -1 to the left.
  virtual int growDirection() const { return 1; }
  // Fits the control to its caption again once it is part of a window.
  void captionChanged() {
    if (form_ && !fitting_) applyGeometry();
  }
  // The window's program gave the control a font: that one is fitted from now on.
  void fontChanged() {
    if (fitting_) return;
    ownFont_.reset();
    captionChanged();
  }

 protected:
  void fire(const std::function<void()>& ev) {
    if (ev) ev();
  }
  bool programWrite_ = false;

 private:
  // Pixels free to the right of r (in its container) before the next control on its line.
  int roomToTheRight(const QRect& r) const;
  bool fitting_ = false;
  // The font the control had before a smaller one was taken for a long caption.
  std::optional<QFont> ownFont_;
  bool ownFontSet_ = false;
  Kind kind_;
  int tw_[4] = {0, 0, 0, 0};
  QString name_;
  int index_ = -1;
  Form* form_ = nullptr;
};

// The names both a Qt widget and Control have mean the Control's (twips, own state).
#define YOVRA_CONTROL_NAMES   \
  using Control::setFocus;    \
  using Control::setVisible;  \
  using Control::setEnabled;  \
  using Control::move;        \
  using Control::width;       \
  using Control::height

class TextBox : public QLineEdit, public Control {
 public:
  YOVRA_CONTROL_NAMES;
  explicit TextBox(QWidget* parent = nullptr);
  QString Text() const { return text(); }
  void setText(const QString& t);  // fires Change when the text differs
  // One character, centred; a typed character replaces a selected content.
  void makeOneChar();
  void setMaxLength(int n) { QLineEdit::setMaxLength(n > 0 ? n : 32767); }
  void setThreeD(bool on) override;
  void selectAllText() { selectAll(); }
  QString valueText() const override { return text(); }
  void setValueText(const QString& t) override { setText(t); }

 protected:
  // Entering a box never selects its content by itself: the rows that want
  // it select on GotFocus, the others keep it, as a Windows text box does.
  void focusInEvent(QFocusEvent* e) override;
};

// A text box of several lines whose text wraps; otherwise like TextBox.
class MultiTextBox : public QPlainTextEdit, public Control {
 public:
  YOVRA_CONTROL_NAMES;
  explicit MultiTextBox(QWidget* parent = nullptr);
  QString Text() const { return toPlainText(); }
  QString text() const { return toPlainText(); }
  void setText(const QString& t);
  void setMaxLength(int n) { maxLength_ = n; }
  void setThreeD(bool on) override;
  void selectAllText() { selectAll(); }
  QString valueText() const override { return toPlainText(); }
  void setValueText(const QString& t) override { setText(t); }

 private:
  int maxLength_ = 0;
  bool trimming_ = false;
};

class ComboBox : public QComboBox, public Control {
 public:
  YOVRA_CONTROL_NAMES;
  // Style 0: drop-down combo whose text can be typed; 2: drop-down list (pick only).
  explicit ComboBox(QWidget* parent = nullptr, int style = 2);
  int style() const { return style_; }
  void setStyle(int style);

  void AddItem(const QString& text, int index = -1);  // NewIndex becomes its position
  void Clear();
  void RemoveItem(int index);
  int ListCount() const { return count(); }
  QString List(int i) const { return itemText(i); }
  int ItemData(int i) const;
  void setItemData(int i, int data);
  int NewIndex() const { return newIndex_; }
  // The chosen item; -1 when nothing is chosen or, on a typed combo, when the
  // text typed over the choice is no item of the list.
  int ListIndex() const;
  void setListIndex(int i);  // fires Click
  // The shown text. Setting it on a pick-only list selects the matching item
  // (no match: nothing selected); on a typed combo it sets the edit text.
  QString Text() const;
  void setText(const QString& t);
  QString valueText() const override { return Text(); }
  void setValueText(const QString& t) override { setText(t); }

 private:
  int style_ = 2;
  int newIndex_ = -1;
};

// The caption of a tick box or an option button: on one line when it fits;
// in a control laid out for two lines or more it wraps, as on Windows; else the
// control widens to it.
namespace CaptionFit {
// The caption broken into the lines that fit `width` pixels (words kept whole).
QString wrapped(const QFontMetrics& fm, const QString& text, int width);
}  // namespace CaptionFit

class CheckBox : public QCheckBox, public Control {
 public:
  YOVRA_CONTROL_NAMES;
  explicit CheckBox(QWidget* parent = nullptr);
  int Value() const { return isChecked() ? 1 : 0; }
  void setValue(int v);  // fires Click when the value changes
  QString Caption() const { return text(); }
  void setCaption(const QString& c) { setText(c); }
  void setText(const QString& c);

 protected:
  int captionWidthPx(const QSize& laidOut) const override;
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;
};

class OptionButton : public QRadioButton, public Control {
 public:
  YOVRA_CONTROL_NAMES;
  explicit OptionButton(QWidget* parent = nullptr);
  bool Value() const { return isChecked(); }
  // true fires Click (also when set by the program); false clears it.
  void setValue(bool v);
  QString Caption() const { return text(); }
  void setCaption(const QString& c) { setText(c); }
  void setText(const QString& c);

 protected:
  int captionWidthPx(const QSize& laidOut) const override;
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;
};

class Label : public QLabel, public Control {
 public:
  YOVRA_CONTROL_NAMES;
  explicit Label(QWidget* parent = nullptr);
  QString Caption() const { return text(); }
  void setCaption(const QString& c) { setText(c); }
  void setText(const QString& c);
  void setAlignmentCenter() { setAlignment(Qt::AlignHCenter | Qt::AlignTop); }

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  // A label of one line widens to its caption; a taller one wraps it.
  int captionWidthPx(const QSize& laidOut) const override;
  int growDirection() const override;
  void changeEvent(QEvent* e) override;
};

class CommandButton : public QPushButton, public Control {
 public:
  YOVRA_CONTROL_NAMES;
  explicit CommandButton(QWidget* parent = nullptr);
  QString Caption() const { return text(); }
  void setCaption(const QString& c) { setText(c); }
  void setText(const QString& c);

 protected:
  // Enter presses a focused button as Space does (unless its KeyPress took the Enter).
  void keyPressEvent(QKeyEvent* e) override;
  int captionWidthPx(const QSize& laidOut) const override;
  void changeEvent(QEvent* e) override;
};

class Frame : public QGroupBox, public Control {
 public:
  YOVRA_CONTROL_NAMES;
  explicit Frame(QWidget* parent = nullptr);
  QString Caption() const { return title(); }
  void setCaption(const QString& c) { setTitle(c); }
  void setThreeD(bool border) override;  // a border or none
  bool hasBorder() const { return border_; }

 private:
  bool border_ = true;
};

// A menu item of a window's menu bar.
class QAction;
class MenuItem {
 public:
  explicit MenuItem(QAction* a) : action_(a) {}
  QString Caption() const;
  void setCaption(const QString& c);
  bool enabled() const;
  void setEnabled(bool e);
  bool visible() const;
  void setVisible(bool v);
  void trigger();  // as if the user chose it
  QAction* action() const { return action_; }
  std::function<void()> Click;

 private:
  QAction* action_;
  // A hidden QAction reports itself disabled; the item keeps its own state,
  // so an item enabled while hidden is enabled when it is shown.
  bool enabled_ = true;
};

// A control array: elements indexed from 0 (gaps allowed), handlers shared by
// all elements, present and loaded later, with the element's index.
template <class T>
class ControlArray {
 public:
  T* operator[](int i) const { return (i >= 0 && i < int(items_.size())) ? items_[i] : nullptr; }
  T* at(int i) const { return (*this)[i]; }
  int count() const { return int(items_.size()); }  // one past the highest index
  int lbound() const { return 0; }
  int ubound() const { return count() - 1; }
  bool exists(int i) const { return (*this)[i] != nullptr; }

  // The joined text of the elements, each trimmed (as a row of one-character boxes is read).
  QString joined(int from = 0, int to = -1) const;

  std::function<void(int, int&)> KeyPress;
  std::function<void(int, int&, int)> KeyDown;
  std::function<void(int, int&, int)> KeyUp;
  std::function<void(int)> Change, Click, GotFocus, LostFocus, DblClick;

  // Used by Form.
  void put(int i, T* c);
  std::vector<T*>& items() { return items_; }

 private:
  std::vector<T*> items_;
};

template <class T>
void ControlArray<T>::put(int i, T* c) {
  if (i >= int(items_.size())) items_.resize(i + 1, nullptr);
  items_[i] = c;
  c->KeyPress = [this, i](int& k) { if (KeyPress) KeyPress(i, k); };
  c->KeyDown = [this, i](int& k, int s) { if (KeyDown) KeyDown(i, k, s); };
  c->KeyUp = [this, i](int& k, int s) { if (KeyUp) KeyUp(i, k, s); };
  c->Change = [this, i] { if (Change) Change(i); };
  c->Click = [this, i] { if (Click) Click(i); };
  c->DblClick = [this, i] { if (DblClick) DblClick(i); };
  c->GotFocus = [this, i] { if (GotFocus) GotFocus(i); };
  c->LostFocus = [this, i] { if (LostFocus) LostFocus(i); };
}

template <class T>
QString ControlArray<T>::joined(int from, int to) const {
  if (to < 0) to = count() - 1;
  QString s;
  for (int i = from; i <= to; ++i)
    if (items_[i]) s += items_[i]->Text().trimmed();
  return s;
}
