#pragma once
// The program's clock. Tests replace it with a clock that moves only when told.
#include <QDateTime>

namespace Clock {

QDateTime now();

// Milliseconds on a clock that only moves forward (midnight and a changed
// system time do not move it): what waits measure.
qint64 monotonicMs();

// Test seam: a fixed clock that moves by advance() or by waits. setFake sets
// the time of day only (as a changed system time would); advance moves both.
void setFake(const QDateTime& at);
void advance(qint64 msecs);
void useRealClock();
bool isFake();

}  // namespace Clock
