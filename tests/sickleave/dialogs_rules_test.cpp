// The correction form's data as the formal control checks them, and the
// number with its series letter in the Latin alphabet.
#include <gtest/gtest.h>

#include "common/core/shared.h"
#include "sickleave/core/blnullrules.h"
#include "sickleave/forms/blnullchecks.h"
#include "sickleave/forms/frmBLNull.h"
#include "support/fixture.h"
#include "support/rowprint.h"

namespace {

// mid() past the end yields an empty string, so a short text still gives n entries, as a form with
// unfilled boxes would: the 11 characters of "E2024000000" make twelve entries, the last one
// empty.
QStringList Boxes(const QString& s, int n) {
  QStringList boxes;
  for (int i = 0; i < n; ++i) boxes << s.mid(i, 1);
  return boxes;
}

// The strings are UTF-8 bytes because they hold Cyrillic. An empty message means that the input is
// accepted.
struct CorrectionCase {
  const char* number;
  const char* institution;
  const char* reason;
  const char* message;
};

// GoogleTest finds this printer by the type of its argument, so it has to stay in the namespace of
// CorrectionCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const CorrectionCase& c, std::ostream* os) {
  PrintRow(os, "number", c.number, "institution", c.institution, "reason", c.reason, "message", c.message);
}

class CorrectionInput : public ::testing::TestWithParam<CorrectionCase> {};

// One message comes back even when several fields are wrong. The rows with a bad series or number
// leave institution and reason empty too, which fixes the order: series, number, institution,
// reason.
TEST_P(CorrectionInput, FirstMessageInOrder) {
  const CorrectionCase& c = GetParam();
  EXPECT_EQ(CorrectionInputProblem(Boxes(QString::fromUtf8(c.number), 12), Boxes(QString::fromUtf8(c.institution), 10),
                                   QString::fromUtf8(c.reason)),
            QString::fromUtf8(c.message));
}

// The cases are named by index because GoogleTest allows just ASCII letters, digits and
// underscores in a name, and the data hold Cyrillic and empty strings.
INSTANTIATE_TEST_SUITE_P(
    InOrder, CorrectionInput,
    ::testing::Values(CorrectionCase{"E20240000001", "1234567890", "грешна дата", ""},
                      CorrectionCase{"p20240000001", "1234567890", "x", ""},
                      CorrectionCase{"Е20240000001", "1234567890", "x", ""},  // Cyrillic Е
                      CorrectionCase{"р20240000001", "1234567890", "x", ""},  // Cyrillic р
                      CorrectionCase{"A20240000001", "", "", "Грешна серия на БЛ за анулиране!"},
                      CorrectionCase{"", "", "", "Грешна серия на БЛ за анулиране!"},
                      CorrectionCase{"E2024000000X", "", "", "Грешен номер на болничен лист за анулиране!"},
                      CorrectionCase{"E2024000000", "", "", "Грешен номер на болничен лист за анулиране!"},
                      CorrectionCase{"E20240000001", "123456789", "", "Непълен рег. номер на леч. заведение."},
                      CorrectionCase{"E20240000001", "1234567890", "  ", "Не е въведена причина за анулиране на БЛ."}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The first pair differs in the alphabet of its letter, not in its look: Cyrillic Р becomes Latin
// P. Cyrillic Е and a small Latin e come back unchanged.
TEST(SickLeaveNumber, SeriesLetterInLatin) {
  EXPECT_EQ(LatinSickLeaveNumber(QStringLiteral("Р20240000001")), QStringLiteral("P20240000001"));
  EXPECT_EQ(LatinSickLeaveNumber(QStringLiteral("Е20240000001")), QStringLiteral("Е20240000001"))
      << "the Cyrillic Е stays";
  EXPECT_EQ(LatinSickLeaveNumber(QStringLiteral("e20240000001")), QStringLiteral("e20240000001"));
}

class CorrectionFormCheck : public AppTest {};

// Series, number and institution are filled before the first call, so the missing reason is the
// one thing left to report. Adding it must turn the answer into an empty string.
TEST_F(CorrectionFormCheck, ReadsTheCorrectionForm) {
  BLMode = 2;
  frmBLNull& f = frmBLNull::instance();
  const QString number = QStringLiteral("E20240000001");
  for (int i = 0; i < 12; ++i) f.txtKelv[i]->setText(number.mid(i, 1));
  for (int i = 0; i < 10; ++i) f.txtBolnicaNom[i]->setText(QString::number(i));
  EXPECT_EQ(CorrectionFormProblem(), QStringLiteral("Не е въведена причина за анулиране на БЛ."));
  f.txtReasonDel->setText(QStringLiteral("грешна дата"));
  EXPECT_EQ(CorrectionFormProblem(), QString());
}

}  // namespace
