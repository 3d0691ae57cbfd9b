#include "platform/ui/app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include "platform/core/clock.h"
#include "platform/core/msgbox.h"
#include "platform/ui/app_internal.h"
#include "platform/ui/form.h"
#include "platform/ui/keyrouter.h"

namespace {

// Keys and focus moves asked for while a key is being handled, in order.
QList<std::function<void()>> g_pending;
bool g_ending = false;
bool g_flushPosted = false;

QStringList splitKeys(const QString& keys) {
  // "{Tab}", "{Home}+{End}": the keys the program sends.
  QStringList out;
  if (keys.compare(QLatin1String("{Home}+{End}"), Qt::CaseInsensitive) == 0) {
    out << QStringLiteral("selectall");
    return out;
  }
  int i = 0;
  while (i < keys.size()) {
    if (keys[i] == QLatin1Char('{')) {
      const int end = keys.indexOf(QLatin1Char('}'), i);
      if (end < 0) break;
      out << keys.mid(i + 1, end - i - 1).toLower();
      i = end + 1;
    } else {
      out << QString(keys[i]);
      ++i;
    }
  }
  return out;
}

void deliver(const QString& key) {
  QWidget* fw = QApplication::focusWidget();
  if (!fw) return;
  if (key == QLatin1String("tab")) {
    QKeyEvent ev(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(fw, &ev);
  } else if (key == QLatin1String("selectall")) {
    if (auto* le = qobject_cast<QLineEdit*>(fw)) le->selectAll();
    if (auto* pe = qobject_cast<QPlainTextEdit*>(fw)) pe->selectAll();
  } else if (key == QLatin1String("home")) {
    if (auto* le = qobject_cast<QLineEdit*>(fw)) le->home(false);
  } else if (key == QLatin1String("end")) {
    if (auto* le = qobject_cast<QLineEdit*>(fw)) le->end(false);
  }
}

}  // namespace

namespace AppInternal {
void flushPendingKeys() {
  g_flushPosted = false;
  while (!g_pending.isEmpty()) g_pending.takeFirst()();
}

void afterKey(std::function<void()> action) {
  g_pending << std::move(action);
  // Inside a key handler the action follows the key being handled; elsewhere
  // it runs when the program next looks at its events.
  if (!KeyRouter::handlingKey() && !g_flushPosted) {
    g_flushPosted = true;
    QTimer::singleShot(0, qApp, [] { flushPendingKeys(); });
  }
}
}  // namespace AppInternal

void SendKeys(const QString& keys) {
  for (const QString& k : splitKeys(keys)) AppInternal::afterKey([k] { deliver(k); });
}

void DoEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void SetHourglass(bool on) {
  if (on) {
    if (!QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  }
}

void Wait(double seconds) {
  // Measured on the monotonic clock: a wait across midnight or a changed
  // system time lasts its full length.
  const qint64 end = Clock::monotonicMs() + qint64(seconds * 1000.0);
  while (!g_ending && Clock::monotonicMs() < end) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (Clock::isFake()) Clock::advance(100);
    else QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
}

bool WaitUntil(double seconds, const std::function<bool()>& done) {
  const qint64 end = Clock::monotonicMs() + qint64(seconds * 1000.0);
  while (!g_ending) {
    if (done()) return true;
    if (Clock::monotonicMs() >= end) return false;
    if (WaitSeam::whileWaiting) WaitSeam::whileWaiting();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  return false;
}

void EndProgram() {
  g_ending = true;
  SetHourglass(false);
  Forms::unloadAll();
  QCoreApplication::exit(0);
}

bool ProgramEnding() { return g_ending; }
void ResetProgramEnding() {
  if (!g_ending) return;
  g_ending = false;
  // QCoreApplication::exit leaves every event loop started afterwards (a
  // modal window's) ending at once, until the application's own loop has
  // run again: it runs here once, empty.
  QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
}

std::unique_ptr<QMessageBox> MakeMessageBox(const QString& prompt, int style, const QString& title,
                                            QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(parent);
  const QString caption = title.isEmpty() ? QStringLiteral("Вирко/ Тамбра") : title;
  box->setWindowTitle(caption);
  box->setText(prompt);
  if (style & vbCritical && (style & 0x70) == vbCritical) box->setIcon(QMessageBox::Critical);
  else if ((style & 0x70) == vbQuestion) box->setIcon(QMessageBox::Question);
  else if ((style & 0x70) == vbExclamation) box->setIcon(QMessageBox::Warning);
  else if ((style & 0x70) == vbInformation) box->setIcon(QMessageBox::Information);
  switch (style & 7) {
    case vbYesNo:
      box->setDefaultButton(box->addButton(QStringLiteral("Да"), QMessageBox::YesRole));
      box->addButton(QStringLiteral("Не"), QMessageBox::NoRole);
      break;
    case vbOKCancel:
      box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
      box->addButton(QStringLiteral("Отказ"), QMessageBox::RejectRole);
      break;
    default: box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole); break;
  }
  // A box sizes itself to its text; a short text under a long title would cut
  // the title off. The box is made wide enough for the whole title, with room
  // for the title bar's icon and buttons; the title font is a bold one at most.
  QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
  titleFont.setBold(true);
  const int need = QFontMetrics(titleFont).horizontalAdvance(caption) + 140;
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
    grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
  return box;
}

bool InstallQtTranslations() {
  static QTranslator* installed = nullptr;
  if (installed) return true;
  auto* translator = new QTranslator(qApp);
  const QLocale bulgarian(QLocale::Bulgarian, QLocale::Bulgaria);
  // Qt's own folder first; Debian keeps the same files under /usr/share/qt6.
  const QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                            QStringLiteral("/usr/share/qt6/translations")};
  for (const QString& folder : folders)
    if (translator->load(bulgarian, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
      QCoreApplication::installTranslator(translator);
      installed = translator;
      return true;
    }
  delete translator;
  return false;
}

void InstallWidgetMessageBoxes() {
  MsgBoxSeam::stopScript();
  MsgBoxSeam::setPresenter([](const QString& prompt, int style, const QString& title) {
    auto box = MakeMessageBox(prompt, style, title, QApplication::activeWindow());
    box->exec();
    const QAbstractButton* clicked = box->clickedButton();
    const auto role = clicked ? box->buttonRole(const_cast<QAbstractButton*>(clicked)) : QMessageBox::NoRole;
    switch (style & 7) {
      case vbYesNo: return role == QMessageBox::YesRole ? vbYes : vbNo;
      case vbOKCancel: return role == QMessageBox::AcceptRole ? vbOK : vbCancel;
      default: return vbOK;
    }
  });
}
