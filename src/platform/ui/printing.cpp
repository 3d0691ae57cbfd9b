#include "platform/ui/printing.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStyleOptionComboBox>
#include <QWidget>

#include "platform/core/apppath.h"
#include "platform/core/clock.h"
#include "platform/core/diskio.h"
#include "platform/core/msgbox.h"
#include "platform/core/wholefile.h"
#include "platform/ui/form.h"

namespace {
QString g_folder;
QImage g_last;
QString g_lastFile;
int g_count = 0;

enum class Painted { Whole, NotBegun, NotEnded };

// The picture fills the printable width of the page and keeps its proportions.
Painted paint(QPagedPaintDevice& device, int resolution, const QImage& picture) {
  QPainter p;
  if (!p.begin(&device)) return Painted::NotBegun;
  const QRectF page = device.pageLayout().paintRectPixels(resolution);
  const QSizeF size = QSizeF(picture.size()).scaled(page.size(), Qt::KeepAspectRatio);
  p.drawImage(QRectF(QPointF(0, 0), size), picture);
  return p.end() ? Painted::Whole : Painted::NotEnded;
}

QString stamp() { return Clock::now().toString(QStringLiteral("dd-MM-yyyy hh_mm_ss")); }

// A drop-down list on paper: its text on the box's background, no arrow, no frame.
class FlatCombos : public QObject {
 public:
  bool eventFilter(QObject* obj, QEvent* ev) override {
    auto* combo = qobject_cast<QComboBox*>(obj);
    if (!combo || ev->type() != QEvent::Paint) return false;
    QPainter p(combo);
    const QPalette& pal = combo->palette();
    p.fillRect(combo->rect(), pal.color(QPalette::Active, QPalette::Base));
    if (!combo->isEditable()) {
      QStyleOptionComboBox opt;
      opt.initFrom(combo);
      opt.editable = false;
      const QRect text =
          combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
      p.setFont(combo->font());
      p.setPen(pal.color(QPalette::Active, QPalette::Text));
      p.drawText(QRect(2, text.top(), combo->width() - 4, text.height()), Qt::AlignLeft | Qt::AlignVCenter,
                 combo->currentText());
    }
    return true;
  }
};

// The window as it goes on paper: a locked window prints as dark as an open
// one, and nothing of the keyboard's work shows (text cursor, selection, focus
// frame). Everything is as before once the picture is taken.
class PaperLook {
 public:
  explicit PaperLook(QWidget* root) : root_(root) {
    // Each widget on its own: a frame's style sheet keeps its controls from
    // taking their colours from the window's palette.
    QList<QWidget*> widgets{root};
    widgets += root->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
      Kept kept{w, w->palette(), w->testAttribute(Qt::WA_SetPalette)};
      QPalette paper = kept.palette;
      for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = QPalette::ColorRole(role);
        paper.setColor(QPalette::Disabled, r, kept.palette.color(QPalette::Active, r));
        paper.setColor(QPalette::Inactive, r, kept.palette.color(QPalette::Active, r));
      }
      w->setPalette(paper);
      palettes_.push_back(kept);
    }

    for (QComboBox* c : root->findChildren<QComboBox*>()) c->installEventFilter(&combos_);

    QWidget* top = root->window();
    keyboardFocus_ = top->testAttribute(Qt::WA_KeyboardFocusChange);
    top->setAttribute(Qt::WA_KeyboardFocusChange, false);
    QWidget* focus = QApplication::focusWidget();
    if (focus && root->isAncestorOf(focus)) {
      if (auto* le = qobject_cast<QLineEdit*>(focus)) {
        line_ = le;
        readOnly_ = le->isReadOnly();
        cursor_ = le->cursorPosition();
        selStart_ = le->selectionStart();
        selLength_ = int(le->selectedText().size());
        le->deselect();
        le->setReadOnly(true);
      } else if (auto* pe = qobject_cast<QPlainTextEdit*>(focus)) {
        plain_ = pe;
        readOnly_ = pe->isReadOnly();
        textCursor_ = pe->textCursor();
        QTextCursor bare = textCursor_;
        bare.clearSelection();
        pe->setTextCursor(bare);
        pe->setReadOnly(true);
      }
    }
  }
  ~PaperLook() {
    if (line_) {
      line_->setReadOnly(readOnly_);
      if (selStart_ >= 0 && selLength_ > 0) {
        if (cursor_ == selStart_) line_->setSelection(selStart_ + selLength_, -selLength_);
        else line_->setSelection(selStart_, selLength_);
      } else {
        line_->setCursorPosition(cursor_);
      }
    }
    if (plain_) {
      plain_->setReadOnly(readOnly_);
      plain_->setTextCursor(textCursor_);
    }
    if (root_) {
      root_->window()->setAttribute(Qt::WA_KeyboardFocusChange, keyboardFocus_);
      for (QComboBox* c : root_->findChildren<QComboBox*>()) c->removeEventFilter(&combos_);
    }
    // The innermost first: a widget that had no palette of its own takes its
    // container's again once the container has its own back.
    for (auto it = palettes_.rbegin(); it != palettes_.rend(); ++it)
      if (it->widget) it->widget->setPalette(it->own ? it->palette : QPalette());
  }
  PaperLook(const PaperLook&) = delete;
  PaperLook& operator=(const PaperLook&) = delete;

 private:
  struct Kept {
    QPointer<QWidget> widget;
    QPalette palette;
    bool own = false;
  };
  QPointer<QWidget> root_;
  std::vector<Kept> palettes_;
  bool keyboardFocus_ = false;
  FlatCombos combos_;
  QPointer<QLineEdit> line_;
  QPointer<QPlainTextEdit> plain_;
  bool readOnly_ = false;
  int cursor_ = 0, selStart_ = -1, selLength_ = 0;
  QTextCursor textCursor_;
};

// The picture of what a window shows of itself: a program window without its
// menu bar (the form as laid out), at twice the screen's resolution for paper.
QImage paperPicture(QWidget* window) {
  QWidget* root = window;
  // A window's controls lie on its client area, below its menu bar.
  if (auto* form = qobject_cast<Form*>(window); form && !form->client()->isHidden()) root = form->client();
  QCoreApplication::processEvents();
  PaperLook look(root);
  constexpr int kScale = 2;
  QImage picture(root->size() * kScale, QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(kScale);
  picture.fill(Qt::white);
  root->render(&picture);
  picture.setDevicePixelRatio(1);
  return picture;
}
}  // namespace

bool PrintWindowPicture(QWidget* window, QString* error) {
  const QImage picture = paperPicture(window);
  g_last = picture;
  ++g_count;

  const QString pdfFolder = PdfPrintFolder();
  if (pdfFolder.isEmpty()) {
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    const Painted painted = paint(printer, printer.resolution(), picture);
    if (painted == Painted::Whole) return true;
    if (error)
      *error = painted == Painted::NotBegun ? QStringLiteral("Принтерът не може да започне печат.")
                                            : QStringLiteral("Принтерът не може да завърши печата.");
    return false;
  }
  if (!MakePrintFolder(pdfFolder, error)) return false;
  const QString file =
      pdfFolder + QStringLiteral("/") + window->objectName() + QStringLiteral("_") + stamp() + QStringLiteral(".pdf");
  QString why;
  const bool written = WritePdfFile(
      file,
      [&picture](QPdfWriter& pdf) {
        pdf.setPageOrientation(picture.width() > picture.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
        return paint(pdf, pdf.resolution(), picture) == Painted::Whole;
      },
      why);
  if (!written) {
    if (error)
      *error = QStringLiteral("Документът не може да бъде записан във файл „%1“: %2")
                   .arg(QDir::toNativeSeparators(file), why.isEmpty() ? diskio::reasonOf(0) : why);
    return false;
  }
  g_lastFile = file;
  if (g_folder.isEmpty())
    MsgBox(QStringLiteral("Няма инсталиран принтер. Документът е записан във файл:\n") + QDir::toNativeSeparators(file));
  return true;
}

bool MakePrintFolder(const QString& folder, QString* error) {
  if (QDir().mkpath(folder)) return true;
  if (error) *error = QStringLiteral("Не може да бъде създадена папката ") + folder;
  return false;
}

bool WritePdfFile(const QString& path, const std::function<bool(QPdfWriter& pdf)>& draw, QString& why) {
  WholeFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    why = file.why();
    return false;
  }
  bool drawn = false;
  {
    // The writer is done with the file before the file is put in place.
    QPdfWriter pdf(&file);
    drawn = draw(pdf);
  }
  if (drawn && file.commit()) return true;
  why = file.why();  // what is written is removed with the file
  return false;
}

QString PdfPrintFolder() {
  if (!g_folder.isEmpty()) return g_folder;
  return QPrinterInfo::defaultPrinter().isNull() ? AppPath() + QStringLiteral("/Yovra/Print") : QString();
}

namespace PrintSeam {
void printIntoFolder(const QString& folder) { g_folder = folder; }
void useRealPrinter() { g_folder.clear(); }
QImage lastPicture() { return g_last; }
QString lastFile() { return g_lastFile; }
int printCount() { return g_count; }
}  // namespace PrintSeam
