#pragma once
// What the store writers tell from a record's bytes before its tree is read
// (StoreRewrite::setGlance).
#include <QByteArrayView>
#include <atomic>

#include "platform/core/xmlstream.h"

// A glance that passes over the records whose first leaf plainly reads as
// another number than the one given; a record it cannot read comes to the edit.
RecordGlance NumberGlance(int number);

// Raises seen to value when value is larger, from any thread.
template <class T>
void RaiseTo(std::atomic<T>& seen, T value) {
  for (T now = seen.load(); value > now && !seen.compare_exchange_weak(now, value);) {
  }
}
