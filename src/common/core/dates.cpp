#include "common/core/dates.h"

#include <QStringView>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/core/cp1251.h"

namespace {

// Blanks anywhere are passed over, as in "1 2" or " 5"; every character
// other than ASCII ends the number, so UTF-16 units and UTF-8 bytes read alike.
template <class Unit>
double LeadingNumberOf(const Unit* units, qsizetype size) {
  const auto blank = [](char16_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  qsizetype i = 0;
  const auto skipBlanks = [&] {
    while (i < size && blank(char16_t(units[i]))) ++i;
  };
  const auto at = [&]() -> char16_t { return i < size ? char16_t(units[i]) : char16_t(0); };
  skipBlanks();
  double sign = 1;
  if (at() == '-' || at() == '+') {
    if (at() == '-') sign = -1;
    ++i;
    skipBlanks();
  }
  double value = 0;
  for (; at() >= '0' && at() <= '9'; skipBlanks()) value = value * 10 + (at() - '0'), ++i;
  if (at() == '.') {
    double scale = 0.1;
    for (++i, skipBlanks(); at() >= '0' && at() <= '9'; scale /= 10, skipBlanks()) value += (at() - '0') * scale, ++i;
  }
  return sign * value;
}

}  // namespace

double LeadingNumber(const QString& text) { return LeadingNumberOf(text.utf16(), text.size()); }

int LeadingNumberAsInt(const QString& text) {
  const double value = LeadingNumber(text);
  // Within (INT_MIN - 1, INT_MAX + 1) the whole part is an int.
  return value > double(std::numeric_limits<int>::min()) - 1 && value < double(std::numeric_limits<int>::max()) + 1
             ? int(value)
             : 0;
}

double LeadingNumberUtf8(QByteArrayView utf8) {
  return LeadingNumberOf(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size());
}

namespace {

// A text that is a number as a whole: optional blanks around, a sign, digits
// with at most one point and at least one digit. Empty is not a number.
bool IsNumber(const QString& text, double& value) {
  const QString s = text.trimmed();
  int i = 0, digits = 0;
  bool point = false;
  if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) ++i;
  for (; i < s.size(); ++i) {
    if (s[i].isDigit() && s[i].unicode() < 128) {
      ++digits;
    } else if (s[i] == QLatin1Char('.') && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (digits == 0) return false;
  value = LeadingNumber(s);
  return true;
}

bool IsWhole(double v) { return std::floor(v) == v; }

int DaysInMonth(int month, double year) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      // Every year divisible by 4 is a leap year: the years in use lie far
      // from 1900 and 2100, and a two-digit year is tested as typed.
      return std::fmod(year, 4.0) == 0 ? 29 : 28;
    default:
      return 31;
  }
}

bool AllDigits(const QString& s) {
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

int Digit(const QString& s, int i) { return LeadingNumberAsInt(s.mid(i, 1)); }

}  // namespace

QString CheckDate(const QString& day, const QString& month, const QString& year) {
  double d = 0, m = 0, y = 0;
  if (!IsNumber(day, d) || !IsNumber(month, m) || !IsNumber(year, y)) return QStringLiteral("2");
  if (!IsWhole(m) || m < 1 || m > 12) return QStringLiteral("2");
  if (!IsWhole(d) || d < 1 || d > 31) return QStringLiteral("2");
  if (d > DaysInMonth(int(m), y)) return QStringLiteral("2");
  return QStringLiteral("0");
}

QString CompareDates(const QString& d1, const QString& m1, const QString& y1, const QString& d2, const QString& m2,
                     const QString& y2) {
  QString bad;
  auto twoChars = [&bad](const QString& part) {
    const QString t = part.trimmed();
    if (t.size() > 2) {
      bad = t;
      return QString();
    }
    return QString(2 - t.size(), QLatin1Char('0')) + t;
  };
  const QString day1 = twoChars(d1), month1 = twoChars(m1), day2 = twoChars(d2), month2 = twoChars(m2);
  if (!bad.isEmpty())
    return QStringLiteral("1") + QStringLiteral("ден или месец с повече от два знака: \"%1\"").arg(bad);
  // Year, month and day side by side order as numbers when both years have the same length.
  const double first = LeadingNumber(y1 + month1 + day1);
  const double second = LeadingNumber(y2 + month2 + day2);
  return second < first ? QStringLiteral("1") : QStringLiteral("0");
}

int CheckEGN(const QString& egn) {
  if (egn.isEmpty()) return 2;
  // Only digits: a point typed into a digit box must not pass for a zero.
  if (egn.size() != 10 || !AllDigits(egn)) return 1;
  const int year = LeadingNumberAsInt(egn.mid(0, 2));
  int month = LeadingNumberAsInt(egn.mid(2, 2));
  const int day = LeadingNumberAsInt(egn.mid(4, 2));
  if (month >= 41 && month <= 52) {
    month -= 40;
  } else if (month >= 21 && month <= 32) {
    month -= 20;
  } else if (month < 1 || month > 12) {
    return 1;
  }
  if (day < 1 || day > DaysInMonth(month, year)) return 1;
  static const int kWeights[9] = {2, 4, 8, 5, 10, 9, 7, 3, 6};
  int sum = 0;
  for (int i = 0; i < 9; ++i) sum += Digit(egn, i) * kWeights[i];
  const int check = sum % 11 == 10 ? 0 : sum % 11;
  return check == Digit(egn, 9) ? 0 : 1;
}

QString BirthDateFromEGN(const QString& egn, QString& birthDate) {
  int month = LeadingNumberAsInt(egn.mid(2, 2));
  QString century = QStringLiteral("19");
  if (month >= 41 && month <= 52) {
    century = QStringLiteral("20");
    month -= 40;
  } else if (month >= 21 && month <= 32) {
    century = QStringLiteral("18");
    month -= 20;
  }
  const QString mm = month >= 0 && month < 10 ? QStringLiteral("0") + QString::number(month) : QString::number(month);
  birthDate = century + egn.mid(0, 2) + QLatin1Char('-') + mm + QLatin1Char('-') + egn.mid(4, 2);
  return QStringLiteral("0");
}

namespace {

// Weighted sum of the digits from position `from`, modulo 11; a remainder of
// 10 is worked out again with the second weights, and a second 10 stands for 0.
int BulstatCheck(const QString& s, int from, const int* weights, const int* again, int n) {
  int sum = 0;
  for (int i = 0; i < n; ++i) sum += Digit(s, from + i) * weights[i];
  if (sum % 11 != 10) return sum % 11;
  sum = 0;
  for (int i = 0; i < n; ++i) sum += Digit(s, from + i) * again[i];
  return sum % 11 == 10 ? 0 : sum % 11;
}

}  // namespace

int CheckBulstat(const QString& bulstat) {
  if (bulstat.isEmpty()) return 2;
  if ((bulstat.size() != 9 && bulstat.size() != 13) || !AllDigits(bulstat)) return 1;
  static const int kFirst[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  static const int kFirstAgain[8] = {3, 4, 5, 6, 7, 8, 9, 10};
  if (BulstatCheck(bulstat, 0, kFirst, kFirstAgain, 8) != Digit(bulstat, 8)) return 1;
  if (bulstat.size() == 13) {
    static const int kSecond[4] = {2, 7, 3, 5};
    static const int kSecondAgain[4] = {4, 9, 5, 7};
    if (BulstatCheck(bulstat, 8, kSecond, kSecondAgain, 4) != Digit(bulstat, 12)) return 1;
  }
  return 0;
}

QString ConvSeria(const QString& letter, int toCyrillic) {
  if (toCyrillic != 0) {
    if (letter == QLatin1String("A") || letter == QLatin1String("a")) return QStringLiteral("А");
    if (letter == QLatin1String("B") || letter == QLatin1String("b")) return QStringLiteral("Б");
  } else {
    if (letter == QStringLiteral("А") || letter == QStringLiteral("а")) return QStringLiteral("A");
    if (letter == QStringLiteral("Б") || letter == QStringLiteral("б")) return QStringLiteral("B");
    if (letter == QStringLiteral("Р") || letter == QStringLiteral("р")) return QStringLiteral("P");
  }
  return letter;
}

QString NotLetter(const QString& ch) {
  if (ch.isEmpty()) throw std::invalid_argument("NotLetter: no character");
  const int c = cp1251::code(ch.at(0));
  const bool letter = (c >= 65 && c <= 90) || (c >= 97 && c <= 122) || (c >= 192 && c <= 255);
  return letter ? QStringLiteral("0") : QStringLiteral("1");
}
