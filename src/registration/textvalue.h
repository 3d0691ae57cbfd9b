#pragma once
// Numbers kept as texts in the stores and in labels.
#include <QString>
#include <stdexcept>

// A number in a store that its type cannot hold: the store is damaged there.
class DamagedValue : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole number a text begins with (0 when it begins with none), as keys,
// range numbers and sequence numbers are read: blanks anywhere are passed
// over, a sign may lead, a fraction is dropped. A number beyond 64 bits
// throws DamagedValue.
qint64 LeadingValue(const QString& text);

// The same for a number that must fit in an int (a key, a count).
int LeadingInt(const QString& text);

// True when the text is made of ASCII digits only (and is not empty).
inline bool AllDigits(const QString& text) {
  if (text.isEmpty()) return false;
  for (QChar c : text)
    if (c.unicode() < '0' || c.unicode() > '9') return false;
  return true;
}
