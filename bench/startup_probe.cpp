// The program's start, measured (scripts/startup.sh): the program's own main,
// built with AfterFirstWindowPainted standing for the function below. It
// prints the time at which the first window was painted ("painted
// <milliseconds since 1970>"), does the work left for then unless started
// with the argument "without", prints its idle memory and threads three
// seconds later ("idle <kB resident> kB, <count> threads") and ends.
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "platform/ui/app.h"
// Under this target's definition the header declares ProbeAfterFirstWindowPainted;
// the program's own function, from its library, under its own name:
#include "platform/ui/firstpaint.h"
#undef AfterFirstWindowPainted
void AfterFirstWindowPainted(std::function<void()> work);

namespace {

// A figure of the process's status ("VmRSS", "Threads"), or -1.
long long StatusFigure(const QByteArray& name) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(name + ':')) return line.mid(name.size() + 1).trimmed().split(' ').first().toLongLong();
  return -1;
}

}  // namespace

void ProbeAfterFirstWindowPainted(std::function<void()> work) {
  ::AfterFirstWindowPainted([work = std::move(work)] {
    std::printf("painted %lld\n", QDateTime::currentMSecsSinceEpoch());
    std::fflush(stdout);
    if (!QCoreApplication::arguments().contains(QStringLiteral("without"))) work();
    QTimer::singleShot(3000, qApp, [] {
      std::printf("idle %lld kB, %lld threads\n", StatusFigure("VmRSS"), StatusFigure("Threads"));
      std::fflush(stdout);
      EndProgram();
    });
  });
}
