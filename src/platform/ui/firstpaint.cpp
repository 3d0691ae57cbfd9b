#include "platform/ui/firstpaint.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <cstdio>

#include "platform/ui/app.h"

namespace {

// A figure of the process's status ("VmRSS", "Threads"), or -1.
long long StatusFigure(const QByteArray& name) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(name + ':')) return line.mid(name.size() + 1).trimmed().split(' ').first().toLongLong();
  return -1;
}

class FirstPaint : public QObject {
 public:
  explicit FirstPaint(std::function<void()> work) : work_(std::move(work)) {}

  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (ev->type() == QEvent::Paint && obj->isWidgetType()) {
      qApp->removeEventFilter(this);
      // The window's picture reaches the screen once its painting is over.
      QTimer::singleShot(0, qApp, [this] { painted(); });
    }
    return false;
  }

 private:
  void painted() {
    const QByteArray probe = qgetenv("YOVRA_STARTUP_PROBE");
    if (!probe.isEmpty()) std::printf("painted %lld\n", QDateTime::currentMSecsSinceEpoch());
    if (probe != "without") work_();
    if (!probe.isEmpty()) {
      std::fflush(stdout);
      QTimer::singleShot(3000, qApp, [] {
        std::printf("idle %lld kB, %lld threads\n", StatusFigure("VmRSS"), StatusFigure("Threads"));
        std::fflush(stdout);
        EndProgram();
      });
    }
    deleteLater();
  }

  std::function<void()> work_;
};

}  // namespace

void AfterFirstWindowPainted(std::function<void()> work) { qApp->installEventFilter(new FirstPaint(std::move(work))); }
