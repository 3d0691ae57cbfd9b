/*
 * Holds work back with an application-wide event filter that waits for the first paint event of a
 * widget, then queues the work on a zero timer and deletes itself.
 */
#include "platform/ui/firstpaint.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace {

class FirstPaint : public QObject {
 public:
  explicit FirstPaint(std::function<void()> work) : work_(std::move(work)) {}

  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (ev->type() == QEvent::Paint && obj->isWidgetType()) {
      // Removed at once, so that later paints cannot queue the work again.
      qApp->removeEventFilter(this);
      // The window's picture reaches the screen once its painting is over.
      QTimer::singleShot(0, qApp, [this] {
        work_();
        deleteLater();
      });
    }
    return false;
  }

 private:
  std::function<void()> work_;
};

}  // namespace

void AfterFirstWindowPainted(std::function<void()> work) { qApp->installEventFilter(new FirstPaint(std::move(work))); }
