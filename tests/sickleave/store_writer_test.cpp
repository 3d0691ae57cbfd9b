// The sick-leave store writer: the record of each mode against a golden file,
// the numbering, and a store left byte for byte as it was on every failure.
#include <gtest/gtest.h>

#include <QFile>
#include <stdexcept>

#include "common/core/shared.h"
#include "platform/core/xmldoc.h"
#include "sickleave/forms/frmBLNull.h"
#include "sickleave/store/blstore.h"
#include "sickleave/store/core/blrecord.h"
#include "storefixture.h"
#include "support/rowprint.h"

namespace {

class StoreWriterTest : public StoreTest {
 protected:
  // The store after the save, against tests/data/store/<name>. YOVRA_WRITE_GOLDEN=1 writes it instead.
  void expectGolden(const QString& name) {
    const QByteArray written = readFile(kStore);
    const QString golden = testDataPath(QStringLiteral("store/") + name);
    // Only the presence of the variable counts, so even a value of 0 rewrites the golden files.
    // Such a run returns early and compares nothing.
    if (qEnvironmentVariableIsSet("YOVRA_WRITE_GOLDEN")) {
      QFile out(golden);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(written);
      return;
    }
    QFile in(golden);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << golden.toStdString();
    // Latin-1 maps each byte to one character, so this compares raw bytes whatever the store's
    // encoding and can still print a difference.
    EXPECT_EQ(QString::fromLatin1(written), QString::fromLatin1(in.readAll())) << name.toStdString();
  }
  QString save(double mode, int& number) { return SaveBLToDB(mode, number); }
};

TEST_F(StoreWriterTest, IssueRecordMatchesItsGoldenFile) {
  fillSickLeave();
  int number = 0;
  ASSERT_EQ(save(1, number), QStringLiteral("0"));
  EXPECT_EQ(number, 1) << "the first record of a new store";
  expectGolden(QStringLiteral("golden_issue.xml"));
}

TEST_F(StoreWriterTest, CorrectionRecordMatchesItsGoldenFile) {
  BLMode = 2;
  fillCorrection(QStringLiteral("E20250000042"), QStringLiteral(" 220111100"), QStringLiteral("8005201234"), 0,
                 QStringLiteral("  грешна диагноза "));
  // The blank first box is part of the case: the boxes now read " 220111101", the last digit
  // changed from 0 to 1 after the fill.
  frmBLNull::instance().txtBolnicaNom[9]->setText(QStringLiteral("1"));
  fillSickLeave(QStringLiteral("E20260000124"));
  frmTarvelist2014::instance().LoadFirst();  // the presets of the registration
  // The save starts from mode 2 whatever the filling and the presets above did to BLMode.
  BLMode = 2;
  int number = 0;
  ASSERT_EQ(save(2, number), QStringLiteral("0"));
  expectGolden(QStringLiteral("golden_correction.xml"));
}

TEST_F(StoreWriterTest, AnnulmentRecordMatchesItsGoldenFile) {
  // The entry form is not filled here; the data go into frmBLNullEnd. Kind 2 ticks chkLNCH instead
  // of chkEGN.
  BLMode = 3;
  // The annulled number typed with the Cyrillic series letter Р.
  fillAnnulment(QStringLiteral("Р20250000042"), QStringLiteral("2201111001"), QStringLiteral("8005201234"), 2,
                 QStringLiteral("грешен пациент"));
  int number = 0;
  ASSERT_EQ(save(3, number), QStringLiteral("0"));
  expectGolden(QStringLiteral("golden_annulment.xml"));
}

TEST_F(StoreWriterTest, ModesOtherThanCorrectionAndAnnulmentWriteIssueRecords) {
  // The mode is a double: 2.5 must not be cut to 2 and taken for a correction. The correction form
  // is filled as well, and its data must not reach the Deleted group. Each round appends to the
  // same store, hence the look at the last record.
  for (double mode : {0.0, 4.0, 2.5}) {
    BLMode = 1;
    fillSickLeave();
    fillCorrection(QStringLiteral("E20250000042"), QStringLiteral("2201111001"), QString(), 0, QStringLiteral("x"));
    int number = 0;
    ASSERT_EQ(save(mode, number), QStringLiteral("0"));
    const int last = recordCount() - 1;
    EXPECT_EQ(leaf(last, {2}), QStringLiteral("0")) << mode;
    EXPECT_EQ(leaf(last, {27}), QString()) << "an empty Deleted group in mode " << mode;
  }
}

// Empty rows mean that no store file is written before the save. A refused save returns "1", the
// message and the step where it stopped.
struct NumberingCase {
  const char* name;
  QList<StoreTest::Row> rows;
  QString result;  // expected result
  int newNumber;   // expected out-value (0: untouched)
};

void PrintTo(const NumberingCase& c, std::ostream* os) {
  QStringList stored;
  for (const StoreTest::Row& row : c.rows) stored << row.number;
  PrintRow(os, "name", c.name, "stored", stored, "result", c.result, "newNumber", c.newNumber);
}

class Numbering : public StoreWriterTest, public ::testing::WithParamInterface<NumberingCase> {};

TEST_P(Numbering, LargestNumberPlusOneUpTo32767) {
  const NumberingCase& c = GetParam();
  if (!c.rows.isEmpty()) writeStore(c.rows);
  const QByteArray before = readFile(kStore);
  fillSickLeave();
  int number = 0;
  EXPECT_EQ(save(1, number), c.result);
  EXPECT_EQ(number, c.newNumber);
  if (c.result != QLatin1String("0")) {
    EXPECT_EQ(readFile(kStore), before) << "the store is untouched";
  }
}

// The rows share one sick-leave number, so the expected new numbers can depend on Number alone.
StoreTest::Row numbered(const char* n) {
  StoreTest::Row row;
  row.number = QString::fromLatin1(n);
  row.kelv = QStringLiteral("E20260000001");
  return row;
}

// The next number is the largest plus one and gaps stay open: 1, 2 and 7 give 8, not 3. Empty,
// non-numeric and negative entries do no harm: beside 3 they still give 4. 32766 yields 32767, the
// largest signed 16-bit value; from 32767 or 40000 the save is refused at step 1 and the out-value
// stays 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Numbering,
    ::testing::Values(NumberingCase{"empty", {}, QStringLiteral("0"), 1},
                      NumberingCase{"gaps", {numbered("1"), numbered("2"), numbered("7")}, QStringLiteral("0"), 8},
                      NumberingCase{"notNumbers", {numbered(""), numbered("abc"), numbered("-40"), numbered("3")},
                                    QStringLiteral("0"), 4},
                      NumberingCase{"last", {numbered("32766")}, QStringLiteral("0"), 32767},
                      NumberingCase{"full", {numbered("5"), numbered("32767")},
                                    QStringLiteral("1") + BLStore::OverflowText() + " Line number=1", 0},
                      NumberingCase{"beyond", {numbered("40000")},
                                    QStringLiteral("1") + BLStore::OverflowText() + " Line number=1", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreWriterTest, AFailureWhileTheRecordIsBuiltLeavesTheStoreByteForByte) {
  writeStore({numbered("1"), numbered("2")});
  const QByteArray before = readFile(kStore);
  int number = 0;
  // AppendRecord asks this function for the text of a leaf by its name. The throw stops the
  // building midway; its text lands between the leading "1" and the step, while the new number, 2
  // plus one, has already been handed out.
  const QString result = BLStore::AppendRecord(appPath() + "/" + kStore, 1,
                                               [](const QString& leaf) -> QString {
                                                 if (leaf == QLatin1String("SanatoriumRegimenDays"))
                                                   throw std::runtime_error("повреден ред");
                                                 return leaf;
                                               },
                                               number);
  EXPECT_EQ(result, QStringLiteral("1повреден ред Line number=17"));
  EXPECT_EQ(number, 3) << "the number was known before the record was built";
  EXPECT_EQ(readFile(kStore), before);
}

TEST_F(StoreWriterTest, AFailedWriteIsStep40AndLeavesTheStoreByteForByte) {
  writeStore({numbered("1")});
  const QByteArray before = readFile(kStore);
  fillSickLeave();
  // Armed after writeStore, which saves an XmlDoc itself and would otherwise be the save that
  // fails.
  XmlSaveSeam::failNextSaveAfter(100);
  int number = 0;
  const QString result = save(1, number);
  EXPECT_TRUE(result.startsWith(QStringLiteral("1"))) << result.toStdString();
  EXPECT_TRUE(result.endsWith(QStringLiteral(" Line number=40"))) << result.toStdString();
  EXPECT_EQ(readFile(kStore), before);
}

TEST_F(StoreWriterTest, AppendingKeepsEveryNodeOfTheStoreAsItWas) {
  // A record written elsewhere, with a comment and an element of its own: all stay.
  const QByteArray odd =
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root><!-- imported --><RowNumber><Number>4</Number>"
      "<Extra>x</Extra></RowNumber></root>\n";
  writeFile(kStore, odd);
  fillSickLeave();
  int number = 0;
  ASSERT_EQ(save(1, number), QStringLiteral("0"));
  EXPECT_EQ(number, 5);
  const QByteArray after = readFile(kStore);
  // Matches raw bytes, so the new RowNumber must follow the old one directly, with no line break
  // or indent added and the comment still in its place.
  EXPECT_TRUE(after.contains("<!-- imported --><RowNumber><Number>4</Number><Extra>x</Extra></RowNumber><RowNumber>"))
      << after.left(300).toStdString();
}

}  // namespace

// Files of the user's beside the store, however named, outlive every save;
// only what an interrupted save of the program left is swept away.
TEST_F(StoreWriterTest, UsersCopiesBesideTheStoreSurviveASave) {
  writeStore({numbered("1")});
  // The last name ends in six letters and digits, as names made by QTemporaryFile do, so a
  // clean-up going by that shape alone would delete a user's file.
  const QStringList users = {"Yovra/DB/Yovra_DB.xml.backup", "Yovra/DB/Yovra_DB.xml.2026v1",
                             "Yovra/DB/Yovra_DB.xml.AbC123"};
  for (const QString& name : users) writeFile(name, "копие на потребителя");
  int number = 0;
  // This overload takes the values from a map; with an empty one the record still gets number 2.
  ASSERT_EQ(BLStore::AppendRecord(appPath() + "/" + kStore, 1, QHash<QString, QString>{}, number), "0");
  EXPECT_EQ(number, 2);
  for (const QString& name : users) EXPECT_EQ(readFile(name), QByteArray("копие на потребителя")) << name.toStdString();
}
