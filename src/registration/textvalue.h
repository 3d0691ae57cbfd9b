#pragma once
// Numbers kept as texts in the stores and in labels.
#include <QString>

// The number that the leading digits of a text form (blanks before them are
// skipped); 0 when there are none.
inline qint64 LeadingValue(const QString& text) {
  qint64 v = 0;
  int i = 0;
  while (i < text.size() && text.at(i) == QLatin1Char(' ')) ++i;
  for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
    v = v * 10 + (text.at(i).unicode() - '0');
    if (v > Q_INT64_C(999999999999999)) break;  // far beyond any key or number the stores hold
  }
  return v;
}

// True when the text is made of ASCII digits only (and is not empty).
inline bool AllDigits(const QString& text) {
  if (text.isEmpty()) return false;
  for (QChar c : text)
    if (c.unicode() < '0' || c.unicode() > '9') return false;
  return true;
}
