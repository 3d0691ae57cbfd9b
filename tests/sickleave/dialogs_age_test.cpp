// The age of the insured person from the ЕГН at the issue date.
#include <gtest/gtest.h>

#include "sickleave/core/insuredage.h"
#include "support/rowprint.h"

namespace {

struct AgeCase {
  const char* egnWithKind;
  const char* issued;
  bool isEGN;
  const char* age;
};

void PrintTo(const AgeCase& c, std::ostream* os) {
  PrintRow(os, "egnWithKind", c.egnWithKind, "issued", c.issued, "isEGN", c.isEGN, "age", c.age);
}

class AgeTable : public ::testing::TestWithParam<AgeCase> {};

TEST_P(AgeTable, AgeInTwoBoxes) {
  const AgeCase& c = GetParam();
  QString age = QStringLiteral("old");
  EXPECT_EQ(AgeFromEGN(QString::fromLatin1(c.egnWithKind), QString::fromLatin1(c.issued), age), c.isEGN);
  if (c.isEGN) {
    EXPECT_EQ(age, QString::fromLatin1(c.age)) << c.egnWithKind << " at " << c.issued;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Birthdays, AgeTable,
    ::testing::Values(
        // Born 1980-05-20.
        AgeCase{"80052012340", "2024-05-10", true, "43"},  // ten days before the birthday
        AgeCase{"80052012340", "2024-05-20", true, "44"},  // on the birthday
        AgeCase{"80052012340", "2024-05-19", true, "43"},  // the day before
        AgeCase{"80052012340", "2024-04-25", true, "43"},
        AgeCase{"80052012340", "2024-06-01", true, "44"},
        // A child born 2019-01-15 (months 41-52 mean 2000-2099): five and a half.
        AgeCase{"19411512340", "2024-07-01", true, "05"},
        AgeCase{"19411512340", "2019-01-15", true, "00"},  // born that day
        // Born 2005-12-31 (month 52).
        AgeCase{"05523112340", "2023-12-30", true, "17"},
        AgeCase{"05523112340", "2023-12-31", true, "18"},
        AgeCase{"05523112340", "2024-01-01", true, "18"},
        // Born 1885-05-10 (months 21-32): too old for two boxes.
        AgeCase{"85251012340", "2024-05-10", true, ""},
        // Born 29 February 2000: the birthday in a common year comes with 1 March.
        AgeCase{"00422912340", "2023-02-28", true, "22"},
        AgeCase{"00422912340", "2023-03-01", true, "23"},
        // Not computable: birth after issue, an issue date with gaps, a birth date that is no date.
        AgeCase{"19411512340", "2018-12-31", true, ""},
        AgeCase{"80052012340", "20-- - ", true, ""},
        AgeCase{"80133212340", "2024-05-10", true, ""},
        // An ЛНЧ (kind "2") or no kind: the boxes are left as they are.
        AgeCase{"80052012342", "2024-05-10", false, ""},
        AgeCase{"", "2024-05-10", false, ""}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
