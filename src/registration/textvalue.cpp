/*
 * Reads a whole number off the start of a text and throws DamagedValue when it does not fit;
 * LeadingInt narrows what LeadingValue has read.
 */
#include "registration/textvalue.h"

#include <limits>

namespace {

bool isBlank(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

[[noreturn]] void tooLarge(const QString& text) {
  const QString shown = text.size() > 30 ? text.left(30) + QStringLiteral("…") : text;
  throw DamagedValue(QStringLiteral("Повредена стойност „%1“: числото е твърде голямо.").arg(shown).toStdString());
}

}  // namespace

qint64 LeadingValue(const QString& text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  auto skipBlanks = [&] {
    while (i < n && isBlank(text[i])) ++i;
  };
  skipBlanks();
  bool negative = false;
  if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
    negative = text[i] == QLatin1Char('-');
    ++i;
  }
  // Accumulated as a negative number, which reaches one further than a positive.
  qint64 value = 0;
  constexpr qint64 kLowest = std::numeric_limits<qint64>::min();
  // Blanks are skipped after each digit too, so "- 12 3.5" gives -123: the point ends the number.
  for (skipBlanks(); i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i, skipBlanks()) {
    const int digit = text[i].unicode() - '0';
    // Tested before multiplying, since signed overflow is undefined: with -922337203685477580 so
    // far, digit 8 still reaches the lowest value, while 9 makes the bound -922337203685477579 and
    // throws.
    if (value < (kLowest + digit) / 10) tooLarge(text);
    value = value * 10 - digit;
  }
  if (negative) return value;
  // The lowest value has no positive counterpart, so negating it would overflow.
  if (value == kLowest) tooLarge(text);
  return -value;
}

int LeadingInt(const QString& text) {
  const qint64 value = LeadingValue(text);
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) tooLarge(text);
  return int(value);
}
