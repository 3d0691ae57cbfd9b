// Dates, ЕГН, БУЛСТАТ/ЕИК, the series letter and the letter test.
#include <gtest/gtest.h>

#include <stdexcept>

#include "common/core/dates.h"

namespace {

// An ЕГН from its first nine digits with the check digit worked out by hand
// rules (weights 2 4 8 5 10 9 7 3 6, remainder 10 written as 0).
QString WithCheckDigit(const QString& nine, int* remainder = nullptr) {
  static const int w[9] = {2, 4, 8, 5, 10, 9, 7, 3, 6};
  int sum = 0;
  // For "750101001" the sum is 14 + 20 + 5 + 9 + 6 = 54 and 54 % 11 = 10, so the check digit is 0.
  // For "850510123" it is 102, which leaves 3.
  for (int i = 0; i < 9; ++i) sum += nine[i].digitValue() * w[i];
  // Hands out the remainder before 10 becomes 0, since the finished number no longer shows which
  // of the two it was.
  if (remainder) *remainder = sum % 11;
  return nine + QString::number(sum % 11 == 10 ? 0 : sum % 11);
}

// The parts are texts, not numbers, so that a row can hold blanks, letters, a fraction or nothing
// at all.
struct DateCase {
  const char* d;
  const char* m;
  const char* y;
  const char* expected;
};

}  // namespace

// "0" stands for an accepted date and "2" for a refused one, an empty part included. 29.2.1900 is
// expected to pass, although the Gregorian calendar has no such day: every fourth year counts as a
// leap year here. Blanks around a part are allowed, but "1.5" and "1a" are not whole numbers and
// fail.
TEST(CheckDate, Table) {
  const DateCase cases[] = {
      {"29", "2", "24", "0"},     {"29", "2", "23", "2"},    {"31", "4", "2024", "2"}, {"30", "4", "2024", "0"},
      {"0", "5", "2024", "2"},    {"", "5", "2024", "2"},    {"5", "", "2024", "2"},   {"5", "5", "", "2"},
      {"29", "2", "1900", "0"},   {"28", "2", "2023", "0"},  {"32", "1", "2024", "2"}, {"31", "12", "2024", "0"},
      {"1", "13", "2024", "2"},   {"1", "0", "2024", "2"},   {"д", "м", "г", "2"},     {"1a", "1", "2024", "2"},
      {" 7", "05 ", "2024", "0"}, {"1.5", "1", "2024", "2"}, {"31", "1", "00", "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckDate(QString::fromUtf8(c.d), QString::fromUtf8(c.m), QString::fromUtf8(c.y)),
              QString::fromUtf8(c.expected))
        << c.d << "." << c.m << "." << c.y;
}

TEST(CompareDates, Table) {
  struct Case {
    const char *d1, *m1, *y1, *d2, *m2, *y2, *expected;
  };
  const Case cases[] = {
      {"5", "3", "2024", "4", "3", "2024", "1"},    // second a day earlier
      {"5", "3", "2024", "5", "3", "2024", "0"},    // same day
      {"31", "12", "2023", "1", "1", "2024", "0"},  // later year
      {"1", "1", "2024", "31", "12", "2023", "1"},
      {" 5 ", "03", "2024", "05", " 3", "2024", "0"},  // trimmed and padded alike
      {"1", "10", "24", "30", "9", "24", "1"},         // two-digit years
      {"", "", "", "1", "1", "2024", "0"},             // an unfilled first date reads as 0
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompareDates(c.d1, c.m1, c.y1, c.d2, c.m2, c.y2), QString::fromUtf8(c.expected))
        << c.d1 << "." << c.m1 << "." << c.y1 << " / " << c.d2 << "." << c.m2 << "." << c.y2;
}

TEST(CompareDates, DayOfThreeCharactersIsAFailureWithDescription) {
  const QString r = CompareDates("123", "1", "2024", "1", "1", "2024");
  // "1" alone is also the regular answer for a later first date, so only the text after it marks a
  // failure. The length is therefore checked before the first character.
  ASSERT_GT(r.size(), 1);
  EXPECT_EQ(r.left(1), "1");
}

// Expects 0 for a valid number, 1 for a wrong one and 2 for an empty one. The month field carries
// the century: 1 to 12 for the 1900s, 21 to 32 for the 1800s and 41 to 52 for the 2000s, so 13,
// 20, 33 and 53 fall in the gaps. The bad dates are built with a correct check digit, so that only
// the date can get them refused.
TEST(CheckEGN, Table) {
  int remainder = 0;
  const QString tenth0 = WithCheckDigit("750101001", &remainder);
  // Guards the row built from tenth0: with any other remainder it would no longer exercise the
  // rule.
  ASSERT_EQ(remainder, 10);  // the case where the check digit is 0 by the remainder rule
  const QString valid = WithCheckDigit("850510123");
  QString wrongCheck = valid;
  // Moves the check digit on by one, here from 3 to 4; the modulo would turn a 9 into 0 and keep
  // it a digit.
  wrongCheck[9] = QChar('0' + (valid[9].digitValue() + 1) % 10);
  QString withPoint = WithCheckDigit("850510003");
  // The point replaces a 0, so counting it as 0 would leave the weighted sum and the check digit
  // right. Only a test for digits can refuse this number.
  withPoint[6] = QLatin1Char('.');

  struct Case {
    QString egn;
    int expected;
    const char* what;
  };
  const Case cases[] = {
      {"", 2, "empty"},
      {"850510123", 1, "nine characters"},
      {valid + "0", 1, "eleven characters"},
      {valid, 0, "1985"},
      {wrongCheck, 1, "wrong check digit"},
      {tenth0, 0, "remainder 10 gives 0"},
      {WithCheckDigit("852510123"), 0, "month 25: 1885"},
      {WithCheckDigit("853210123"), 0, "month 32: 1892"},
      {WithCheckDigit("054510123"), 0, "month 45: 2005"},
      {WithCheckDigit("054131123"), 0, "month 41 day 31"},
      {WithCheckDigit("055210123"), 0, "month 52"},
      {WithCheckDigit("851310123"), 1, "month 13"},
      {WithCheckDigit("852010123"), 1, "month 20"},
      {WithCheckDigit("853310123"), 1, "month 33"},
      {WithCheckDigit("855310123"), 1, "month 53"},
      {WithCheckDigit("850500123"), 1, "day 0"},
      {WithCheckDigit("850230123"), 1, "30 February 1985"},
      {WithCheckDigit("842230123"), 1, "30 February 1884"},
      {WithCheckDigit("044230123"), 1, "30 February 2004"},
      {WithCheckDigit("840229123"), 0, "29 February 1984"},
      {WithCheckDigit("850229123"), 1, "29 February 1985"},
      {WithCheckDigit("850431123"), 1, "31 April"},
      {WithCheckDigit("000229123"), 0, "29 February 1900: every 4th year"},
      {withPoint, 1, "a point is no digit"},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckEGN(c.egn), c.expected) << c.what << " " << c.egn.toStdString();
}

// The century offset is taken off the month: 25 gives May 1885, 45 gives May 2005 and 52 gives
// December 2085. An eleventh character does not change the date.
TEST(BirthDateFromEGN, CenturyByMonthField) {
  const struct {
    const char* egn;
    const char* date;
  } cases[] = {
      {"8505101233", "1985-05-10"},  {"0545101238", "2005-05-10"},
      {"8525101238", "1885-05-10"},  {"8552101230", "2085-12-10"},  // month 52
      {"85051012330", "1985-05-10"},                                // kind digit appended
  };
  for (const auto& c : cases) {
    QString date;
    EXPECT_EQ(BirthDateFromEGN(c.egn, date), "0");
    EXPECT_EQ(date, c.date) << c.egn;
  }
}

// The ninth digit is a sum modulo 11 with weights 1 to 8, or 3 to 10 when that leaves 10. For
// "831072105" the sum is 71, which leaves 5. For "831072123" it is 87, which leaves 10, and the
// second weights give 135, which leaves 3. For "831072750" both leave 10 and the digit is 0. The
// thirteenth digit works alike over digits nine to twelve, with weights 2 7 3 5 and then 4 9 5 7.
TEST(CheckBulstat, Table) {
  struct Case {
    const char* number;
    int expected;
    const char* what;
  };
  const Case cases[] = {
      {"", 2, "empty"},
      {"831072105", 0, "nine digits"},
      {"831072123", 0, "first remainder 10, second weights"},
      {"831072750", 0, "both remainders 10: 0"},
      {"831072106", 1, "wrong ninth digit"},
      {"83107210", 1, "eight"},
      {"8310721050", 1, "ten"},
      {"83107210540", 1, "eleven"},
      {"831072105400", 1, "twelve"},
      {"8310721054005", 0, "thirteen digits"},
      {"8310721054018", 0, "thirteen, second remainder 10"},
      {"8310721054850", 0, "thirteen, both second remainders 10: 0"},
      {"8310721054006", 1, "wrong thirteenth digit"},
      {"8310721064005", 1, "first nine fail, second not tried"},
      {"83107.105", 1, "a point is no digit"},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckBulstat(c.number), c.expected) << c.what << " " << c.number;
}

// The two directions do not mirror each other: Cyrillic Р becomes Latin P, but Latin P stays as it
// is on the way back. A converted letter comes out as a capital, an unconverted text comes back
// unchanged, and so does "AB", which has two characters.
TEST(ConvSeria, Table) {
  const struct {
    const char* in;
    int toCyrillic;
    const char* out;
  } cases[] = {
      {"А", 0, "A"}, {"а", 0, "A"}, {"Б", 0, "B"}, {"б", 0, "B"}, {"Р", 0, "P"},
      {"р", 0, "P"}, {"Е", 0, "Е"},  // Cyrillic Е stays Cyrillic
      {"E", 0, "E"}, {"A", 0, "A"}, {"", 0, ""},   {"A", 1, "А"}, {"a", 1, "А"},
      {"B", 1, "Б"}, {"b", 1, "Б"}, {"E", 1, "E"}, {"P", 1, "P"}, {"AB", 1, "AB"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ConvSeria(QString::fromUtf8(c.in), c.toCyrillic), QString::fromUtf8(c.out))
        << c.in << " " << c.toCyrillic;
}

// "1" means not a letter, and Ё and ё are expected to count as such, unlike the other Cyrillic
// letters tried.
TEST(NotLetter, Table) {
  const struct {
    const char* ch;
    const char* expected;
  } cases[] = {{"Я", "0"}, {"z", "0"}, {"A", "0"}, {"а", "0"}, {"ъ", "0"},  {"5", "1"},
               {"-", "1"}, {"Ё", "1"}, {"ё", "1"}, {" ", "1"}, {"Zx", "0"}, {"€", "1"}};
  for (const auto& c : cases) EXPECT_EQ(NotLetter(QString::fromUtf8(c.ch)), c.expected) << c.ch;
  // An empty text has no character to judge, so neither answer is given.
  EXPECT_THROW(NotLetter(QString()), std::invalid_argument);
}

// Blanks are skipped even between digits, so "1 2" reads as 12. Reading ends at the first
// character that cannot belong to the number, and a text that starts with one gives 0.
TEST(LeadingNumber, Table) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"12", 12}, {" 5", 5}, {"5 ", 5}, {"5a", 5}, {"a5", 0}, {"", 0}, {"-3", -3}, {"1 2", 12}, {"2.5x", 2.5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << c.text;
}

// A whole number an int cannot hold reads as no number at all.
TEST(LeadingNumberAsInt, Table) {
  // The fraction is cut towards zero: -2.9 gives -2, not -3. The smallest int is written as
  // -2147483647 - 1 because 2147483648 does not fit an int before the minus is applied.
  const struct {
    const char* text;
    int value;
  } cases[] = {{"12", 12},          {"2.9", 2},          {"-2.9", -2},         {"", 0},
               {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"2147483648", 0},
               {"-2147483649", 0},  {"20149999999", 0},  {"99999999999999999999999999", 0}};
  for (const auto& c : cases) EXPECT_EQ(LeadingNumberAsInt(c.text), c.value) << c.text;
}
