#pragma once
// Numbers kept as texts in the stores and in labels.
#include <QString>

#include "common/core/dates.h"

// The whole number a text begins with (0 when it begins with none), as keys,
// range numbers and sequence numbers are read.
inline qint64 LeadingValue(const QString& text) { return qint64(LeadingNumber(text)); }

// True when the text is made of ASCII digits only (and is not empty).
inline bool AllDigits(const QString& text) {
  if (text.isEmpty()) return false;
  for (QChar c : text)
    if (c.unicode() < '0' || c.unicode() > '9') return false;
  return true;
}
