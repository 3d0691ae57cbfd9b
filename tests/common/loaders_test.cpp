// Filling combo boxes with the fixed lists and the ICD file.
#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "common/core/paths.h"
#include "common/core/shared.h"
#include "common/ui/loaders.h"
#include "platform/core/msgbox.h"
#include "platform/ui/controls.h"
#include "support/fixture.h"

namespace {

// Runs each loader on a real ComboBox and reads back the texts and their item data. The fixture
// makes a new combo for each test. MsgBoxSeam collects the messages a loader shows, so tests can
// demand silence or one particular error. The tests that load twice or in turn rely on a loader
// emptying the combo before it fills it.
class LoadersTest : public AppTest {
 protected:
  void SetUp() override {
    // The base is set up before the combo is made.
    AppTest::SetUp();
    combo_ = std::make_unique<ComboBox>();
  }
  void TearDown() override {
    // Reset here, since the member would otherwise outlive the base's TearDown and go only with
    // the fixture object.
    combo_.reset();
    AppTest::TearDown();
  }

  int CodeOf(const char* text) const {
    for (int i = 0; i < combo_->ListCount(); ++i)
      if (combo_->List(i) == QString::fromUtf8(text)) return combo_->ItemData(i);
    // No item has the text. Codes and positions can be 0, so -1 is kept for this.
    return -1;
  }

  std::unique_ptr<ComboBox> combo_;
};

}  // namespace

TEST_F(LoadersTest, RegionsTwiceGiveTwentyEight) {
  LoadOblasti(combo_.get());
  // The second load must replace the first; adding to it would give 56 items.
  LoadOblasti(combo_.get());
  ASSERT_EQ(combo_->ListCount(), 28);
  EXPECT_EQ(combo_->List(0), QString::fromUtf8("Благоевград"));
  EXPECT_EQ(combo_->ItemData(0), 1);
  EXPECT_EQ(CodeOf("Добрич"), 24);
  EXPECT_EQ(combo_->List(23), QString::fromUtf8("Добрич"));
  EXPECT_EQ(CodeOf("Ямбол"), 28);
  EXPECT_EQ(combo_->ListIndex(), -1);  // nothing chosen
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty());
}

TEST_F(LoadersTest, SortedComboKeepsCodesWithTheirTexts) {
  // Under this policy a new item may not land at the end, so a loader that gave its code to the
  // last index could pair it with another text.
  combo_->setInsertPolicy(QComboBox::InsertAlphabetically);
  FillKinship(combo_.get());
  EXPECT_EQ(CodeOf("съпруга"), 10);
  EXPECT_EQ(CodeOf("майка"), 1);
}

TEST_F(LoadersTest, SickLeaveAndLKKLists) {
  FillKinship(combo_.get());
  EXPECT_EQ(combo_->ListCount(), 12);
  EXPECT_EQ(CodeOf("съпруга"), 10);
  // The same combo is filled again and again: 26 items here, not 12 + 26, shows that the kinships
  // are gone.
  FillReasons(combo_.get());
  EXPECT_EQ(combo_->ListCount(), 26);
  EXPECT_EQ(CodeOf("карантина"), 12);
  FillVidLKK(combo_.get());
  EXPECT_EQ(combo_->ListCount(), 2);
  EXPECT_EQ(CodeOf("специализирана"), 1);
  FillAlinea(combo_.get());
  EXPECT_EQ(CodeOf("ал. 2"), 2);
  FillReshenie(combo_.get());
  EXPECT_EQ(CodeOf("отменя"), 2);
  FillVidJalba(combo_.get());
  EXPECT_EQ(combo_->ListCount(), 7);
  EXPECT_EQ(CodeOf("АСП"), 4);
}

TEST_F(LoadersTest, CommissionMembersFromTheRegistration) {
  ClientNames_Name = QString::fromUtf8("ИВАН");
  ClientNames_Family = QString::fromUtf8("ПЕТРОВ");
  ClientNames2_Name = QString::fromUtf8("МАРИЯ");
  ClientNames2_Family = QString::fromUtf8("ГЕОРГИЕВА");
  LoadLekariLKK(combo_.get());
  ASSERT_EQ(combo_->ListCount(), 3);
  EXPECT_EQ(combo_->List(0), QString::fromUtf8("ИВАН ПЕТРОВ"));
  // A member without names still takes a row, as the blank that joins two empty names. The other
  // members so keep their positions, which are also their item data.
  EXPECT_EQ(combo_->List(1), " ");
  EXPECT_EQ(combo_->List(2), QString::fromUtf8("МАРИЯ ГЕОРГИЕВА"));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(combo_->ItemData(i), i);

  // With the shared names cleared, three blank rows remain rather than an empty list.
  ResetShared();
  LoadLekariLKK(combo_.get());
  ASSERT_EQ(combo_->ListCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(combo_->List(i), " ");
}

TEST_F(LoadersTest, MKBFromTheFile) {
  // The copy goes where PathMKB() looks, below the test's own program folder.
  copyFixture("mkb/two_carets_empty_line.txt", "Yovra/Nomen/Nomen_MKB.txt");
  FillMKB(combo_.get());
  ASSERT_EQ(combo_->ListCount(), 4);
  EXPECT_EQ(combo_->List(1), QString::fromUtf8("M54.5::Болка в долната част на гърба::лумбалгия"));
  EXPECT_EQ(combo_->List(2), "");
  // The item data is the line's position, not anything read from the line. The empty line at 2
  // counts as well.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(combo_->ItemData(i), i);
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty());
}

TEST_F(LoadersTest, MissingMKBFileShowsTheErrorAndLeavesTheListEmpty) {
  // The regions prove that a failed load also clears the combo instead of leaving the old items to
  // choose from.
  LoadOblasti(combo_.get());  // something to be emptied
  FillMKB(combo_.get());
  EXPECT_EQ(combo_->ListCount(), 0);
  const QStringList shown = MsgBoxSeam::texts();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith(QString::fromUtf8("Грешка: "))) << shown[0].toStdString();
  // The prefix is 8 characters long, so a longer message means that a reason follows it.
  EXPECT_GT(shown[0].size(), 8);
}

TEST_F(LoadersTest, ShippedMKBFileIsWellFormed) {
  QFile shipped(QStringLiteral(YOVRA_SOURCE_DIR "/data/Yovra/Nomen/Nomen_MKB.txt"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  // The shipped file is copied into the test's folder, so the loader reads it by its usual path.
  writeFile("Yovra/Nomen/Nomen_MKB.txt", shipped.readAll());
  FillMKB(combo_.get());
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty());
  ASSERT_GE(combo_->ListCount(), 200);
  QStringList codes;
  for (int i = 0; i < combo_->ListCount(); ++i) {
    const QString entry = combo_->List(i);
    const int sep = entry.indexOf("::");
    // The code must not be empty. An empty line, which the loader itself accepts, fails here
    // because the separator is not found (-1).
    ASSERT_GT(sep, 0) << entry.toStdString();
    const QString code = entry.left(sep);
    EXPECT_LE(code.size(), 5) << entry.toStdString();  // one character per code box
    // Everything after the first separator is the text, including any further "::". In
    // "M54.5::..." the separator is at 5 and the text starts at 7.
    EXPECT_FALSE(entry.mid(sep + 2).trimmed().isEmpty()) << entry.toStdString();
    codes << code;
  }
  // A sample of codes with and without a decimal part, to catch a file that is well formed but
  // lacks entries.
  for (const char* c : {"J00", "J06.9", "I10", "E11.9", "M54.5", "K29.7", "A09", "S82.0", "O80", "Z76.3"})
    EXPECT_TRUE(codes.contains(c)) << c;
}
