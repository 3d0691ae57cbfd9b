// The ЛКК store's finder and its submitted mark.
#include <gtest/gtest.h>

#include <QFile>

#include "lkk/store/core/lkkfind.h"
#include "lkk/store/core/lkkrecord.h"
#include "platform/core/xmldoc.h"
#include "samples.h"
#include "support/fixture.h"

namespace {

const QString kStore = QStringLiteral("Yovra/DB/eLKK_DB.xml");

LKKRecord decision(const QString& number, const LKKDateParts& date) {
  LKKRecord r = sampleDecision();
  r.certificateNumber = number;
  r.issued = date;
  return r;
}

LKKRecord annulmentOf(const QString& number, const LKKDateParts& date) {
  LKKRecord r = sampleAnnulment();
  r.certificateNumber = r.deletedNumber = number;
  r.issued = r.deletedDate = date;
  return r;
}

class LKKFinderTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    int n = 0;
    for (const LKKRecord& r : {decision("15", {"03", "04", "2014"}), annulmentOf("15", {"03", "04", "2014"}),
                               decision("20", {"05", "05", "2020"}), decision("31", {"7", "04", "2024"}),
                               decision("32", {"07", "04", "24"}), decision("AB-9", {"01", "02", "2020"}),
                               annulmentOf("AB-9", {"01", "02", "2020"}), decision("15", {"03", "04", "2015"})})
      ASSERT_EQ(AppendLKKRecord(r, n), "0");
  }
};

TEST_F(LKKFinderTest, FindsByNumberAndIssueDate) {
  struct Case {
    const char* field;
    const char* value;
    const char* dateField;
    const char* date;
    const char* result;
    int annulled;
  };
  const Case cases[] = {
      {"LKKCertificateNumber", "15", "DateIssued", "03042014", "0", -1},  // met with its annulment
      // Decision 15 of another date is another decision, annulled or not on its own.
      {"LKKCertificateNumber", "15", "DateIssued", "04042014", "2", 0},
      {"LKKCertificateNumber", "15", "DateIssued", "03042015", "0", 0},
      {"LKKCertificateNumber", "20", "DateIssued", "05052020", "0", 0},
      {"LKKCertificateNumber", "20", "DateIssued", "06052020", "2", 0},
      {"LKKCertificateNumber", "31", "DateIssued", "07042024", "0", 0},  // stored day 7 is typed 07
      {"LKKCertificateNumber", "32", "DateIssued", "07042024", "2", 0},  // stored year 24 is not 2024
      {"LKKCertificateNumber", "ab-9", "DateIssued", "01022020", "0", -1},  // letter case ignored
      {"lkkcertificatenumber", "20", "dateissued", "05052020", "0", 0},  // names too
      {"LKKCertificateNumber", "20", "DateSitting", "05052020", "2", 0},  // only the issue date counts
      {"LKKCertificateNumber", "99", "DateIssued", "05052020", "2", 0},
      {"LKKCertificateNumber", " 20", "DateIssued", "05052020", "2", 0},  // the value is not trimmed
      // A group is its leaves joined: the annulment record's Deleted group.
      {"Deleted", "1503042014" "0101222222" "Техническа грешка", "DateIssued", "03042014", "0", 0},
  };
  for (const Case& c : cases) {
    int annulled = 5;
    EXPECT_EQ(FindLKKInDB(c.field, QString::fromUtf8(c.value), annulled, c.dateField, c.date), c.result)
        << c.field << "=" << c.value << " " << c.date;
    EXPECT_EQ(annulled, c.annulled) << c.field << "=" << c.value << " " << c.date;
  }
}

TEST_F(LKKFinderTest, MarksOneRecordSubmitted) {
  // A Number stored as 05 is the record 5.
  QByteArray bytes = readFile(kStore).replace("<Number>5</Number>", "<Number>05</Number>");
  writeFile(kStore, bytes);
  const QString result = SetLKKExported(2, 5);
  ASSERT_TRUE(result.startsWith("0<RowNumber><Number>05</Number>")) << result.toStdString();
  EXPECT_TRUE(result.endsWith("<Exported>2</Exported><DateExport><DateExportDay/><DateExportMonth/>"
                              "<DateExportYear/></DateExport><Source>Yovra_WIN_ZKFS</Source></RowNumber>"))
      << result.toStdString();
  // Only that leaf changed in the file.
  const QByteArray after = readFile(kStore);
  const int at = bytes.indexOf("<Number>05</Number>");
  EXPECT_EQ(after.left(at), bytes.left(at));
  const int exported = bytes.indexOf("<Exported>0</Exported>", at);
  EXPECT_EQ(after.mid(exported, 22), "<Exported>2</Exported>");
  EXPECT_EQ(after.mid(exported + 22), bytes.mid(exported + 22));
}

TEST_F(LKKFinderTest, AMarkThatFindsNothingSavesNothing) {
  const QByteArray before = readFile(kStore);
  EXPECT_TRUE(SetLKKExported(2, 99).startsWith("1"));
  EXPECT_TRUE(SetLKKExported(1, 3).startsWith("1"));  // only code 2 marks
  EXPECT_EQ(readFile(kStore), before);
}

// The finder, the mark and the writer step over each record's nodes a bounded
// number of times, however many records come before it: work in proportion
// to the store, never to its square.
TEST_F(LKKFinderTest, WorkGrowsWithTheStoreNotItsSquare) {
  const QByteArray one = readFile(kStore);
  const int from = one.indexOf("<RowNumber>"), to = one.lastIndexOf("</root>");
  const QByteArray records = one.mid(from, to - from);
  constexpr int kCopies = 150;  // 7 records each: 1,050 records
  QByteArray big = one.left(from);
  for (int i = 0; i < kCopies; ++i) big += records;
  big += one.mid(to);
  writeFile(kStore, big);
  const qint64 count = qint64(kCopies) * 7;
  const qint64 bound = 200 * count;  // a record has about 40 children and a few groups
  int annulled = 0, n = 0;
  XmlWorkSeam::reset();
  EXPECT_EQ(FindLKKInDB("LKKCertificateNumber", "20", annulled, "DateIssued", "05052020"), "0");
  EXPECT_LT(XmlWorkSeam::steps(), bound) << "FindLKKInDB";
  XmlWorkSeam::reset();
  EXPECT_TRUE(SetLKKExported(2, 7).startsWith("0"));
  EXPECT_LT(XmlWorkSeam::steps(), bound) << "SetLKKExported";
  XmlWorkSeam::reset();
  EXPECT_EQ(AppendLKKRecord(decision("40", {"01", "01", "2025"}), n), "0");
  EXPECT_LT(XmlWorkSeam::steps(), bound) << "AppendLKKRecord";
}

class LKKStoreMissingOrDamagedTest : public AppTest {};

TEST_F(LKKStoreMissingOrDamagedTest, IsReportedAndNeverWritten) {
  int annulled = 5;
  // No store yet: nothing is found, nothing can be marked, no file appears.
  EXPECT_EQ(FindLKKInDB("LKKCertificateNumber", "15", annulled, "DateIssued", "03042014"), "2");
  EXPECT_EQ(annulled, 0);
  EXPECT_TRUE(SetLKKExported(2, 1).startsWith("1"));
  EXPECT_FALSE(QFile::exists(appPath() + "/" + kStore));

  for (const QString& fixture : {QStringLiteral("xml/truncated.xml"), QStringLiteral("registration/users.xml"),
                                 QStringLiteral("lkk/short_record.xml")}) {
    copyFixture(fixture, kStore);
    const QByteArray before = readFile(kStore);
    const QString found = FindLKKInDB("LKKCertificateNumber", "15", annulled, "DateIssued", "03042014");
    EXPECT_TRUE(found.startsWith("1") && found.size() > 1) << fixture.toStdString() << ": " << found.toStdString();
    EXPECT_TRUE(SetLKKExported(2, 1).startsWith("1")) << fixture.toStdString();
    EXPECT_EQ(readFile(kStore), before) << fixture.toStdString();
  }
}

}  // namespace
