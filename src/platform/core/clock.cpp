#include "platform/core/clock.h"

namespace {
bool g_fake = false;
QDateTime g_at;
}  // namespace

namespace Clock {

QDateTime now() { return g_fake ? g_at : QDateTime::currentDateTime(); }

void setFake(const QDateTime& at) {
  g_fake = true;
  g_at = at;
}

void advance(qint64 msecs) {
  if (g_fake) g_at = g_at.addMSecs(msecs);
}

void useRealClock() { g_fake = false; }
bool isFake() { return g_fake; }

}  // namespace Clock
