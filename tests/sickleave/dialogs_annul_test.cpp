// The annulment form: its checks in their order and the store writer's outcome.
#include <gtest/gtest.h>

#include "common/core/shared.h"
#include "dialogs_keys.h"
#include "platform/core/msgbox.h"
#include "sickleave/forms/blstorehooks.h"
#include "sickleave/forms/frmBLNullEnd.h"
#include "support/fixture.h"
#include "support/rowprint.h"

using namespace DialogKeys;

namespace {

// One row of input for the annulment form. The four texts are typed key by key through whichever
// widget has the focus, so a number such as "E20240000001" spreads over its twelve boxes by the
// form's own focus moves. fill() does not read message, so tests outside the table leave it empty.
struct AnnulInput {
  const char* number;       // typed into the number boxes from box 0
  const char* institution;  // typed into the institution boxes
  const char* egn;          // typed into the identifier boxes
  int kind;                 // 0 none, 1 ЕГН, 2 ЛНЧ
  const char* reason;
  const char* message;  // the first message
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of AnnulInput. Without it a failed row would be printed as raw bytes.
void PrintTo(const AnnulInput& c, std::ostream* os) {
  PrintRow(os, "number", c.number, "institution", c.institution, "egn", c.egn, "kind", c.kind, "reason", c.reason,
           "message", c.message);
}

class AnnulmentTest : public AppTest {
 protected:
  // The hooks are reset first and the writer is installed after that; the other order would lose
  // the writer.
  void SetUp() override {
    AppTest::SetUp();
    BLMode = 3;
    BLHooks::resetStoreHooks();
    // The writer logs what it was called with and answers with writerResult. "0" counts as stored;
    // a text such as "1Отказан достъп" is a failure whose leading "1" is cut off before the rest
    // is shown. The lambda holds this, so it must not be called once the fixture is gone.
    BLHooks::SaveBLToDB = [this](double mode, int& newNumber) {
      frmBLNullEnd& f = frmBLNullEnd::instance();
      // The mode is a number and needs its own arg() call; the four texts go in together, so a
      // percent sign typed into one of them is not taken for a place marker. Mode 3.0 prints as
      // "3".
      written << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(mode)
                     .arg(f.txtKelv.joined(), f.txtBolnicaNom.joined(), f.txtEGN.joined(), f.txtReasonDel->Text());
      newNumber = 7;
      return writerResult;
    };
  }
  // The hooks go before the base class tears down, so nothing later can reach the lambda that
  // points into this fixture.
  void TearDown() override {
    BLHooks::resetStoreHooks();
    AppTest::TearDown();
  }
  static frmBLNullEnd& form() { return frmBLNullEnd::instance(); }

  // Each field is focused explicitly, because a short text does not reach the end of its row:
  // after "E202400000", ten characters, the focus is still among the number boxes. Nothing is
  // cleared beforehand, so a second fill() in one test relies on the form having emptied itself
  // after a successful save.
  void fill(const AnnulInput& in) {
    frmBLNullEnd& f = form();
    showActive(f);
    f.txtKelv[0]->setFocus();
    type(QString::fromUtf8(in.number));
    f.txtBolnicaNom[0]->setFocus();
    type(QString::fromUtf8(in.institution));
    f.txtReasonDel->setFocus();
    type(QString::fromUtf8(in.reason));
    f.txtEGN[0]->setFocus();
    type(QString::fromUtf8(in.egn));
    // The kind is ticked with a space, which goes to the focused widget. With kind 0 no space may
    // be sent, as it would land in whatever widget typing the identifier left focused.
    if (in.kind == 1) f.chkEGN->setFocus();
    if (in.kind == 2) f.chkLNCH->setFocus();
    if (in.kind) space();
  }
  // Presses the save button and returns the first message, or an empty text if none came. Older
  // messages are dropped before the press and not after it, so a test can still count the new ones
  // through MsgBoxSeam::texts().
  QString save() {
    MsgBoxSeam::clearShown();
    form().Command1->setFocus();
    space();
    const QStringList shown = MsgBoxSeam::texts();
    return shown.isEmpty() ? QString() : shown.first();
  }

  QStringList written;
  QString writerResult = QStringLiteral("0");
};

class AnnulmentChecks : public AnnulmentTest, public ::testing::WithParamInterface<AnnulInput> {};

// Rows may break several rules at once, and the expected message tells which check comes first. An
// empty written shows that the writer was not called, whatever the message said.
TEST_P(AnnulmentChecks, FirstFailedCheckIsShownAndNothingIsStored) {
  fill(GetParam());
  EXPECT_EQ(save(), QString::fromUtf8(GetParam().message));
  EXPECT_TRUE(written.isEmpty());
  EXPECT_EQ(form().txtReasonDel->Text(), QString::fromUtf8(GetParam().reason)) << "the fields keep what was typed";
}

// The first row has a bad number, institution and reason too, yet the identifier is reported. An
// empty number breaks both the series and the number rule and is reported as a series. The last
// row shows that a reason of three blanks counts as none. The test names come from the row index,
// so a row put in the middle renames those behind it.
INSTANTIATE_TEST_SUITE_P(
    InOrder, AnnulmentChecks,
    ::testing::Values(
        // Nine identifier digits, whatever else is wrong.
        AnnulInput{"1", "", "123456789", 1, "", "Въведете идентификатор."},
        AnnulInput{"E20240000001", "1234567890", "8005201234", 0, "грешка", "Изберете вид на идентификатора."},
        AnnulInput{"120240000001", "", "8005201234", 2, "", "Грешна серия на БЛ за анулиране!"},
        // No number at all is a wrong series too, not a failure.
        AnnulInput{"", "1234567890", "8005201234", 1, "грешка", "Грешна серия на БЛ за анулиране!"},
        AnnulInput{"E2024A000001", "", "8005201234", 1, "", "Грешен номер на болничен лист за анулиране!"},
        AnnulInput{"E202400000", "", "8005201234", 1, "", "Грешен номер на болничен лист за анулиране!"},
        AnnulInput{"E20240000001", "123456789", "8005201234", 1, "", "Непълен рег. номер на леч. заведение."},
        AnnulInput{"P20240000001", "1234567890", "8005201234", 2, "   ", "Не е въведена причина за анулиране на БЛ."}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(AnnulmentTest, AnyLetterIsASeries) {
  fill({"x20240000001", "1234567890", "8005201234", 1, "грешка", ""});
  EXPECT_EQ(save(), QStringLiteral("Болничният лист е записан!"));
  // A Cyrillic letter, which the boxes cannot be typed with but the program may write.
  fill({"120240000001", "1234567890", "8005201234", 1, "грешка", ""});
  // The digit typed into box 0 has moved the focus on, so the other eleven characters already
  // stand in boxes 1 to 11; this replaces the first box alone.
  form().txtKelv[0]->setText(QStringLiteral("Ж"));
  EXPECT_EQ(save(), QStringLiteral("Болничният лист е записан!"));
  EXPECT_EQ(written.size(), 2);
}

TEST_F(AnnulmentTest, StoredAnnulmentEmptiesTheFormForTheNext) {
  fill({"E20240000001", "1234567890", "8005201234", 2, "грешен пациент", ""});
  EXPECT_EQ(save(), QStringLiteral("Болничният лист е записан!"));
  // The leading 3 is the mode the form hands to the writer; the number and the identifier arrive
  // as joined boxes without separators.
  EXPECT_EQ(written, QStringList{QStringLiteral("3|E20240000001|1234567890|8005201234|грешен пациент")});
  // Joining all four fields makes one comparison enough: a single character left in a box makes
  // the text differ from the empty one.
  EXPECT_EQ(form().txtKelv.joined() + form().txtBolnicaNom.joined() + form().txtEGN.joined() +
                form().txtReasonDel->Text(),
            QString());
  EXPECT_EQ(form().chkEGN->Value() + form().chkLNCH->Value(), 0);
}

TEST_F(AnnulmentTest, WriterFailureIsShownAndTheFieldsStay) {
  writerResult = QStringLiteral("1Отказан достъп до файла. Line number=3");
  fill({"E20240000001", "1234567890", "8005201234", 1, "грешка", ""});
  EXPECT_EQ(save(), QStringLiteral("Отказан достъп до файла. Line number=3"));
  // The count still covers the save above, as save() clears the list before the press.
  EXPECT_EQ(MsgBoxSeam::texts().size(), 1) << "no success message";
  EXPECT_EQ(form().txtKelv.joined(), QStringLiteral("E20240000001"));
  EXPECT_EQ(form().chkEGN->Value(), 1);
}

TEST_F(AnnulmentTest, WithoutTheStoreWriterNothingIsReportedStored) {
  // With an empty hook the form must end in an error message and keep its fields. Only the start
  // of the message is compared, so the wording after the prefix is free.
  BLHooks::SaveBLToDB = nullptr;
  fill({"E20240000001", "1234567890", "8005201234", 1, "грешка", ""});
  EXPECT_TRUE(save().startsWith(QStringLiteral("Грешка: ")));
  EXPECT_EQ(form().txtKelv.joined(), QStringLiteral("E20240000001"));
}

TEST_F(AnnulmentTest, RowsMoveAsTyped) {
  frmBLNullEnd& f = form();
  showActive(f);
  EXPECT_EQ(BLSaved, 0);
  f.txtKelv[0]->setFocus();
  // Five characters fill boxes 0 to 4 and leave the focus in box 5, so Left leads back to the "4"
  // that the rejected dash must not change.
  type(QStringLiteral("E2024"));
  EXPECT_EQ(focused(), f.txtKelv[5]);
  key(Qt::Key_Left);
  EXPECT_EQ(focused(), f.txtKelv[4]);
  type(QStringLiteral("-"));
  EXPECT_EQ(f.txtKelv[4]->Text(), QStringLiteral("4")) << "other characters are swallowed";
  f.txtKelv[11]->setFocus();
  type(QStringLiteral("7"));
  EXPECT_EQ(focused(), f.txtBolnicaNom[0]) << "a digit in the last box moves on as Tab";
  // Two digits bring the focus to box 2, and Backspace takes it back to box 1.
  type(QStringLiteral("12"));
  key(Qt::Key_Backspace, QStringLiteral("\b"));
  EXPECT_EQ(focused(), f.txtBolnicaNom[1]);
  f.txtEGN[9]->setFocus();
  type(QStringLiteral("."));
  EXPECT_EQ(focused(), f.txtReasonDel) << "a point in the last identifier box goes to the reason";
  f.chkEGN->setValue(1);
  f.chkLNCH->setValue(1);
  EXPECT_EQ(f.chkEGN->Value(), 0) << "an exclusive pair";
}

TEST_F(AnnulmentTest, ExitUnloadsTheForm) {
  showActive(form());
  form().Command2_Click();
  // Asked of the class and not through form(), since instance() would hand out a form again.
  EXPECT_FALSE(frmBLNullEnd::isLoaded());
}

}  // namespace
