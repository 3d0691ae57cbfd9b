// Numbers read from store texts: a number too large for its type is a damaged
// value, never undefined behaviour.
#include "registration/textvalue.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(LeadingValue, ReadsTheLeadingWholeNumber) {
  struct Case {
    const char* text;
    qint64 value;
  };
  // Reading stops at the first character that cannot continue a whole number, so "1e20" gives 1
  // and "-3.7" gives -3, but spaces are skipped even between digits: " 1 2 " gives 12. Text with
  // no leading digits gives 0 rather than an error.
  const Case cases[] = {
      {"", 0},          {"abc", 0},        {"42", 42},       {" 1 2 ", 12},  {"-3.7", -3},
      {"12.9x", 12},    {"+7", 7},         {"1e20", 1},      {"inf", 0},     {"007", 7},
      {"9223372036854775807", std::numeric_limits<qint64>::max()},
      {"-9223372036854775808", std::numeric_limits<qint64>::min()},
      {"12345678901234567", 12345678901234567},  // exact, not rounded through a double
  };
  for (const Case& c : cases) EXPECT_EQ(LeadingValue(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(LeadingValue, TooLargeIsADamagedValue) {
  // The first two lie just one beyond either end of qint64; 400 nines exceed even the range of a
  // double.
  for (const QString& text : {QStringLiteral("9223372036854775808"), QStringLiteral("-9223372036854775809"),
                              QStringLiteral("100000000000000000000"), QString(400, QLatin1Char('9'))}) {
    SCOPED_TRACE(text.left(30).toStdString());
    try {
      LeadingValue(text);
      ADD_FAILURE() << "no DamagedValue";
    } catch (const DamagedValue& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("твърде голямо")));
    }
  }
  EXPECT_EQ(LeadingInt(QStringLiteral("2147483647")), std::numeric_limits<int>::max());
  EXPECT_THROW(LeadingInt(QStringLiteral("2147483648")), DamagedValue);
  // 4294967297 is 2^32 + 1, so plain narrowing to 32 bits would yield a believable 1.
  EXPECT_THROW(LeadingInt(QStringLiteral("4294967297")), DamagedValue) << "never wraps to 1";
}

}  // namespace
