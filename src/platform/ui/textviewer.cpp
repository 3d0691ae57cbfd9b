/*
 * Shows a text file, decoded from windows-1251, in a read-only window of its own, and lists the
 * paths asked for; in test mode it only lists them.
 */
#include "platform/ui/textviewer.h"

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include "platform/core/cp1251.h"
#include "platform/core/msgbox.h"

namespace {
bool g_test = false;
QStringList g_opened;

// Read only; Escape closes it as Alt+F4 does.
class TextViewer : public QPlainTextEdit {
 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      close();
      return;
    }
    QPlainTextEdit::keyPressEvent(e);
  }
};
}  // namespace

void ShowTextFile(const QString& path) {
  // Listed before the file is tried, so a path that fails to open is there too.
  g_opened << path;
  if (g_test) return;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    MsgBox(QStringLiteral("Файлът не може да бъде отворен: ") + path);
    return;
  }
  auto* view = new TextViewer;
  // The window has no parent to delete it; closing it, by Escape too, frees it.
  view->setAttribute(Qt::WA_DeleteOnClose);
  view->setReadOnly(true);
  view->setLineWrapMode(QPlainTextEdit::NoWrap);
  view->setPlainText(cp1251::decode(f.readAll()));
  view->setWindowTitle(QFileInfo(path).fileName());
  view->resize(800, 600);
  view->show();
}

namespace TextViewerSeam {
void setTestMode(bool on) {
  g_test = on;
  // Switching either way empties the list, so opened() must be read before test mode is turned
  // off.
  g_opened.clear();
}
QStringList opened() { return g_opened; }
}  // namespace TextViewerSeam
