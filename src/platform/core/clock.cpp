/*
 * Gives the time of day and a monotonic count from the system, or from two stored values while the
 * fake clock is on.
 */
#include "platform/core/clock.h"

#include <QElapsedTimer>

namespace {
bool g_fake = false;
QDateTime g_at;
qint64 g_fakeMono = 0;
}  // namespace

namespace Clock {

QDateTime now() { return g_fake ? g_at : QDateTime::currentDateTime(); }

void setFake(const QDateTime& at) {
  g_fake = true;
  g_at = at;
}

qint64 monotonicMs() {
  if (g_fake) return g_fakeMono;
  // Starts at the first call, so only differences between readings matter.
  static QElapsedTimer since = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return since.elapsed();
}

void advance(qint64 msecs) {
  if (!g_fake) return;
  g_at = g_at.addMSecs(msecs);
  g_fakeMono += msecs;
}

void useRealClock() { g_fake = false; }
bool isFake() { return g_fake; }

}  // namespace Clock
