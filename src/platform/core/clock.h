#pragma once
// The program's clock. Tests replace it with a clock that moves only when told.
#include <QDateTime>

namespace Clock {

QDateTime now();

// Test seam: a fixed clock that moves by advance() or by waits.
void setFake(const QDateTime& at);
void advance(qint64 msecs);
void useRealClock();
bool isFake();

}  // namespace Clock
