#pragma once
// The program's guard against run-time errors in event handlers: a handler
// that fails reports the failure in a message box with its description, and
// the program goes on with the next event.
#include <QApplication>
#include <functional>

// Runs one event handler of a window (a click, a key, a menu item, a focus
// change): a run-time error that escapes it is shown as "Грешка: " and its
// description, and the caller goes on as after the handler's end.
void RunHandler(const std::function<void()>& handler);

// The program's application: the last guard around the event loop, for
// whatever escapes outside a window's handlers. It is reported the same way
// instead of ending the program.
class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};
