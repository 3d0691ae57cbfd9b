#pragma once
// Windows as the program knows them: one instance per window class, loaded on
// first touch (the load handler runs then) and discarded on unload; shown
// modal or modeless; child windows of the MDI frame; layout given as a table
// of controls in twips.
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/controls.h"

enum { vbModeless = 0, vbModal = 1 };

class MdiFrame;

// One row of a window's layout table. Positions are relative to the container
// (the window or the frame named in `parent`), in twips.
struct ControlSpec {
  Kind kind;
  const char* name;
  int index;  // -1: a single control; 0..n: an element of a control array
  const char* caption;
  int left, top, width, height;
  const char* parent = "";  // "" the window, else the name of a Frame
  int parentIndex = -1;      // the frame's index when the frame is an element of an array
  int flags = 0;             // ControlFlags
  int maxLength = 0;         // text boxes: 0 no limit
};

enum ControlFlags {
  kOneChar = 1,      // text box of one character, centred
  kTypedCombo = 2,   // combo box whose text can be typed (else pick only)
  kHidden = 4,       // hidden at design time
  kDisabled = 8,     // disabled at design time
  kCentered = 16,    // label or text box with centred text
  kBorder = 32,      // label with a single-line border
  kNoBorder = 64,    // frame without border
  kMultiLine = 128,  // text box of several lines whose text wraps
  kScrollBar = 256,  // multi-line text box with a vertical scroll bar
};

class Form : public QWidget {
  Q_OBJECT
 public:
  explicit Form(const QString& name);
  ~Form() override;

  QString formName() const { return name_; }

  // Life cycle. Show(vbModal) returns when the window is hidden or unloaded.
  void Show(int modal = vbModeless);
  void Hide();
  void Unload();  // Form_Unload runs; the instance goes away and is made afresh on next touch
  bool isShownModal() const { return modal_; }
  bool visibleFlag() const { return !isHidden() || (subWindow_ && !subWindow_->isHidden()); }

  QString Caption() const { return windowTitle(); }
  void setCaption(const QString& c);

  // Window geometry in twips (the whole window as a child of the frame or on the screen).
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void setLeft(int tw);
  void setTop(int tw);
  void setWidth(int tw);
  void setHeight(int tw);
  // Client height/width in twips.
  int ScaleHeight() const;
  int ScaleWidth() const;

  QColor backColor() const;
  void setBackColor(const QColor& c);
  // Replaces the client area (the MDI frame puts its workspace there).
  void setClientWidget(QWidget* w);
  enum WindowState { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
  void setWindowStateVb(int state);
  int windowStateVb() const;

  // Child window of the MDI frame (set before the first Show).
  void setMdiChild(bool on) { mdiChild_ = on; }
  bool isMdiChild() const { return mdiChild_; }

  // Every control of the window, in creation order (elements of arrays each on their own).
  const std::vector<Control*>& Controls() const { return controls_; }
  std::vector<Control*> ControlsOfKind(Kind k) const;
  Control* findControl(const QString& name, int index = -1) const;
  template <class T>
  T* control(const QString& name, int index = -1) const {
    return dynamic_cast<T*>(findControl(name, index));
  }

  // Builds controls from a layout table, in the table's order (which is the tab order).
  void build(const ControlSpec* specs, size_t count);
  template <size_t N>
  void build(const ControlSpec (&specs)[N]) {
    build(specs, N);
  }
  // Creates one control (and returns it); parent is nullptr for the window itself.
  Control* addControl(Kind kind, const QString& name, int index, const QString& caption, int l, int t, int w,
                      int h, QWidget* parent = nullptr, int flags = 0, int maxLength = 0);

  // Binds members to controls built from the table.
  template <class T>
  void bind(T*& member, const char* name) {
    member = control<T>(QString::fromLatin1(name));
    Q_ASSERT_X(member, name, "control not in the layout");
  }
  template <class T>
  void bind(ControlArray<T>& array, const char* name) {
    for (Control* c : controls_)
      if (c->name() == QLatin1String(name) && c->index() >= 0)
        if (auto* t = dynamic_cast<T*>(c)) array.put(c->index(), t);
    Q_ASSERT_X(array.count() > 0, name, "control array not in the layout");
  }
  // Loads a new element of a control array as a copy of element 0: same
  // container, place, size, caption and colour; a new element starts hidden.
  template <class T>
  T* loadElement(ControlArray<T>& array, int index);

  // Menus.
  MenuItem* addMenu(const QString& name, const QString& caption, MenuItem* parent = nullptr);
  MenuItem* menu(const QString& name) const;

  QWidget* client() const { return client_; }
  QWidget* activeControlWidget() const;
  QMenuBar* menuBar() const { return menuBar_; }
  // Gives the focus to the first control in tab order that can take it.
  void focusFirstControl();

  // Event handlers of the window.
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_Unload(int& cancel) { (void)cancel; }

  // Escape closes the window as Alt+F4 does (viewers: help texts, report previews).
  void setClosesOnEscape(bool on) { closesOnEscape_ = on; }
  bool closesOnEscape() const { return closesOnEscape_; }

  // Unloads without the unload handler (end of the program).
  void destroyWithoutHandlers();
  // Size set in twips, or -1 when never set.
  int setHeightTw() const { return heightTw_; }
  int setWidthTw() const { return widthTw_; }

  // Used by the loader.
  void setUnloadHook(std::function<void()> hook) { onUnloaded_ = std::move(hook); }
  void setSubWindow(QWidget* w) { subWindow_ = w; }
  QWidget* subWindow() const { return subWindow_; }
  QWidget* outerWindow() const { return subWindow_ ? subWindow_.data() : const_cast<Form*>(this); }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  // Keys no control took: Escape in a viewer, Enter on a plain push button.
  void keyPressEvent(QKeyEvent* e) override;
  // Windows that hold other windows unload them first.
  virtual void unloadChildren() {}
  Control* registerControl(Control* c, const QString& name, int index);
  void discard(bool withChildren);
  // A modal window that was given no place opens centred over its owner.
  void centreOverOwner();
  // A window opens within the screen's free area: one larger than that area
  // opens maximised, one that would reach past its edges is moved in.
  void fitToScreen();

 private:
  QString name_;
  QWidget* client_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  std::vector<Control*> controls_;
  std::map<QString, MenuItem*> menus_;
  std::vector<std::unique_ptr<MenuItem>> menuItems_;
  bool mdiChild_ = false;
  bool modal_ = false;
  bool unloading_ = false;
  bool activated_ = false;
  bool placed_ = false;  // Left or Top set by the program
  bool closesOnEscape_ = false;
  int heightTw_ = -1, widthTw_ = -1;
  QColor back_;
  QPointer<QWidget> subWindow_;
  class QEventLoop* loop_ = nullptr;
  std::function<void()> onUnloaded_;
};

template <class T>
T* Form::loadElement(ControlArray<T>& array, int index) {
  T* first = array[0];
  Q_ASSERT(first);
  QWidget* parent = first->QWidget::parentWidget();
  const char* captionProperty = first->kind() == Kind::Frame ? "title" : "text";
  const QString caption =
      first->kind() == Kind::TextBox ? QString() : first->widget()->property(captionProperty).toString();
  auto* c = dynamic_cast<T*>(addControl(first->kind(), first->name(), index, caption, first->left(),
                                        first->top(), first->width(), first->height(), parent));
  c->setBackColor(first->backColor());
  c->setVisible(false);
  array.put(index, c);
  return c;
}

// Every loaded window, for the program's end and for tests.
namespace Forms {
std::vector<Form*> loaded();
bool isLoaded(const QString& name);
Form* find(const QString& name);
void unloadAll();  // without their unload handlers (end of program, tests)
// The MDI frame that takes child windows when they are shown.
void setMdiHost(std::function<MdiFrame&()> host);
MdiFrame* mdiHost();
void registerForm(Form* f);
void forgetForm(Form* f);
}  // namespace Forms

// One instance per window class: T::instance() loads it on first touch.
// Base is Form, or MdiFrame for the frame window.
template <class T, class Base = Form>
class FormBase : public Base {
 public:
  using Base::Base;
  static T& instance() {
    if (!inst_) {
      inst_ = new T();
      inst_->setUnloadHook([] { inst_ = nullptr; });
      Forms::registerForm(inst_);
      inst_->Form_Load();
    }
    return *inst_;
  }
  static bool isLoaded() { return inst_ != nullptr; }
  static void unload() {
    if (inst_) inst_->Unload();
  }

 private:
  static inline T* inst_ = nullptr;
};

// Test seam for modal windows: a hook runs when the next modal window opens.
// When it leaves the window open, the window stays modal as for a person.
namespace ModalSeam {
void onNextModal(std::function<void(Form&)> hook);
bool pending();
// Test mode: a modal window that opens with no hook is closed at once and noted.
void setTestMode(bool on);
bool testMode();
QStringList unhandled();
void clear();
}  // namespace ModalSeam
