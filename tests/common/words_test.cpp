// Numbers in Bulgarian words.
#include <gtest/gtest.h>

#include "common/core/words.h"

// Checks the spelling of numbers in three ways: a table of exact results, a sweep for rules that
// hold whatever the number, and direct calls of Hundreds, which spells one group of up to three
// digits. Whole numbers come without a currency; a fraction brings in "лв." and "ст.". The gender
// follows the noun, so 21 ends in "един" but 21000 has "една хиляди".
TEST(NumToWords, Table) {
  const struct {
    double value;
    const char* words;
  } cases[] = {
      {0, "нула"},
      {5, "пет"},
      {10, "десет"},
      {11, "единадесет"},
      {12, "дванадесет"},
      {19, "деветнадесет"},
      {20, "двадесет"},
      {21, "двадесет и един"},
      {25, "двадесет и пет"},
      {100, "сто"},
      {101, "сто и един"},
      {105, "сто и пет"},
      {110, "сто и десет"},
      {111, "сто и единадесет"},
      {112, "сто и дванадесет"},
      {120, "сто и двадесет"},
      {125, "сто двадесет и пет"},
      {200, "двеста"},
      {210, "двеста и десет"},
      {999, "деветстотин деветдесет и девет"},
      {1000, "хиляда"},
      {1005, "хиляда и пет"},
      {1025, "хиляда и двадесет и пет"},
      {1100, "хиляда и сто"},
      {1125, "хиляда сто двадесет и пет"},
      {2001, "две хиляди и един"},
      {2000, "две хиляди"},
      {21000, "двадесет и една хиляди"},
      {1000000, "един милион"},
      {1005000, "един милион и пет хиляди"},
      {1025000, "един милион двадесет и пет хиляди"},
      {2000000, "два милиона"},
      {1000000000, "един милиард"},
      {1001000000, "един милиард и един милион"},
      {1.5, "един лв. и 50 ст."},
      {0.25, "25 ст."},
      {12.05, "дванадесет лв. и 5 ст."},
      {0.001, ""},  // no whole part, no hundredths
      {0.999, "един"},   // rounds up to a whole unit, never "100 ст."
      {-21, "минус двадесет и един"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumToWords(c.value), QString::fromUtf8(c.words)) << c.value;
}

TEST(NumToWords, NoStrayBlanksAndAtMostOneAndPerGroup) {
  // Every number up to 2000, then every seventh. Zero is included and must give a word too.
  for (int v = 0; v <= 25000; v += (v < 2000 ? 1 : 7)) {
    const QString w = NumToWords(v);
    ASSERT_FALSE(w.isEmpty()) << v;
    EXPECT_EQ(w, w.trimmed()) << v;
    EXPECT_FALSE(w.contains("  ")) << v;
  }
  // Counted per group, since a whole number may have two: 1025 is "хиляда и двадесет и пет".
  for (int g = 0; g < 1000; ++g) {
    QString words;
    Hundreds(g, words, false);
    // An "и" at the very start has no blank before it, so the count misses it and startsWith adds
    // it as 1.
    EXPECT_LE(words.count(QString::fromUtf8(" и ")) + words.startsWith(QString::fromUtf8("и ")), 1) << g;
  }
}

TEST(Hundreds, FeminineUnits) {
  QString words;
  Hundreds(21, words, true);
  EXPECT_EQ(words, QString::fromUtf8("двадесет и една"));
  // The string still holds the words for 21; Hundreds must replace them, not add to them.
  Hundreds(2, words, true);
  EXPECT_EQ(words, QString::fromUtf8("две"));
  // An empty group gives no words; "нула" for zero appears only in the result of NumToWords.
  Hundreds(0, words, false);
  EXPECT_EQ(words, "");
}
