/*
 * Builds a test that passes a record when its first leaf matches or cannot be read.
 */
#include "common/core/recordglance.h"

#include <optional>

#include "common/core/dates.h"

RecordGlance NumberGlance(int number) {
  return [number](QByteArrayView raw) {
    const std::optional<QByteArrayView> first = FirstAsciiLeaf(raw);
    return !first || LeadingNumberUtf8(*first) == number;
  };
}
