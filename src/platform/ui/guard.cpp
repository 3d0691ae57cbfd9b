/*
 * Both entry points hand their work to one try block that turns whatever is thrown into a message
 * box; an error caught in RunHandler therefore does not travel on to notify.
 */
#include "platform/ui/guard.h"

#include <exception>

#include "platform/core/msgbox.h"

namespace {

void Report(const QString& description) {
  MsgBox(QStringLiteral("Грешка: ") + description, vbCritical);
}

// Runs what may fail; false after a reported failure.
template <class F>
bool Guarded(F&& run) {
  try {
    run();
    return true;
  } catch (const std::exception& e) {
    Report(QString::fromUtf8(e.what()));
  } catch (...) {
    Report(QStringLiteral("неизвестна грешка"));
  }
  return false;
}

}  // namespace

void RunHandler(const std::function<void()>& handler) {
  Guarded([&] { handler(); });
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  // Stays false when the delivery throws, so a failed event counts as not handled.
  bool handled = false;
  Guarded([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}
