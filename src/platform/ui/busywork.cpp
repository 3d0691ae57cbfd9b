#include "platform/ui/busywork.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <exception>
#include <thread>

namespace {
// The progress window appears only when the work looks like lasting longer than this.
constexpr int kShownAfterMs = 1000;
}  // namespace

BusyWork::BusyWork(const QString& title, const QString& label, int steps, QWidget* parent)
    : label_(label), steps_(steps) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  dialog_ = new QProgressDialog(label_.arg(0).arg(steps_), QStringLiteral("Отказ"), 0, steps_, parent);
  dialog_->setObjectName(QStringLiteral("busyWork"));
  dialog_->setWindowTitle(title);
  dialog_->setWindowModality(Qt::ApplicationModal);
  dialog_->setMinimumDuration(kShownAfterMs);
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
  dialog_->setValue(0);
  // What was on the screen before (a closed file dialog) is painted over now.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

BusyWork::~BusyWork() {
  delete dialog_;
  QApplication::restoreOverrideCursor();
}

bool BusyWork::stepDone(int done) {
  if (!dialog_) return false;
  // The count moves on in two hundred steps at most: each one repaints the
  // progress window, which would cost a long report as much as its pages.
  if (done == steps_ || done - shown_ >= std::max(1, steps_ / 200)) {
    shown_ = done;
    dialog_->setLabelText(label_.arg(done).arg(steps_));
    dialog_->setValue(done);
  }
  // Until the progress window is up, its "Отказ" cannot be reached either:
  // the keys and clicks wait for the work to end.
  QCoreApplication::processEvents(dialog_->isVisible() ? QEventLoop::AllEvents
                                                      : QEventLoop::ExcludeUserInputEvents);
  return !cancelled();
}

bool BusyWork::cancelled() const { return !dialog_ || dialog_->wasCanceled(); }

void RunBusy(const std::function<void()>& work) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QEventLoop loop;
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  worker.join();
  QApplication::restoreOverrideCursor();
  if (failure) std::rethrow_exception(failure);
}
