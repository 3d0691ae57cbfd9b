// The ЛКК decision store's writer: the record as stored, its numbering and a
// store that must not be written.
#include <gtest/gtest.h>

#include <QFile>

#include "support/fixture.h"
#include "lkk/store/core/lkkform.h"
#include "lkk/store/core/lkkrecord.h"
#include "platform/core/clock.h"
#include "platform/core/cp1251.h"
#include "platform/core/msgbox.h"
#include "platform/core/storelock.h"
#include "platform/core/xmldoc.h"
#include "samples.h"

namespace {

const QString kStore = QStringLiteral("Yovra/DB/eLKK_DB.xml");
const QString kFailed = QStringLiteral("1Грешка при запис на реш. на ЛКК: ");

QByteArray golden(const QString& name) {
  QFile f(testDataPath("lkk/" + name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class LKKWriterTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Clock::setFake(QDateTime(QDate(2014, 4, 3), QTime(9, 5, 7)));
  }
  // A store of records holding only the given Number texts.
  void storeWithNumbers(const QStringList& numbers) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><root>";
    for (const QString& n : numbers) xml += "<RowNumber><Number>" + n.toUtf8() + "</Number></RowNumber>";
    writeFile(kStore, xml + "</root>");
  }
  int append(const LKKRecord& r, QString* result = nullptr) {
    int number = -7;
    const QString status = AppendLKKRecord(r, number);
    if (result) *result = status;
    else
      EXPECT_EQ(status, "0");
    return number;
  }
  void expectGolden(const QString& name) {
    const QByteArray actual = readFile(kStore);
    if (actual != golden(name)) {
      QFile dump(QStringLiteral("%1.actual").arg(name));
      if (dump.open(QIODevice::WriteOnly)) dump.write(actual);
    }
    EXPECT_TRUE(actual == golden(name)) << name.toStdString() << " differs (written beside the test program as "
                                        << name.toStdString() << ".actual)";
  }
};

TEST_F(LKKWriterTest, DecisionAndItsAnnulmentAreWrittenAsTheGoldenFiles) {
  // No folder, no file: both are made and the first record is number 1.
  EXPECT_EQ(append(sampleDecision()), 1);
  expectGolden("decision.xml");
  // The annulment keeps none of the decision's codes and periods left in the forms.
  EXPECT_EQ(append(sampleAnnulment()), 2);
  expectGolden("decision_annulment.xml");
}

TEST_F(LKKWriterTest, NumbersFollowTheLargestStoredNumber) {
  struct Case {
    QStringList stored;
    int expected;
  };
  const Case cases[] = {
      {{}, 1},                          // empty store
      {{"1", "5", "3"}, 6},             // gaps and order do not matter
      {{"abc"}, 1},                     // not a number: 0
      {{"12abc", "4"}, 13},             // the leading number counts
      {{" 07"}, 8},                     // blanks and leading zeros
      {{"2.5"}, 3},                     // halves go to the even neighbour
      {{"3.5"}, 5},
      {{"32766"}, 32767},               // the last number there is
  };
  for (const Case& c : cases) {
    storeWithNumbers(c.stored);
    EXPECT_EQ(append(sampleDecision()), c.expected) << c.stored.join(',').toStdString();
  }
}

// In a store large enough to be read in chunks, most records are counted
// from their bytes: every Number leaf counts wherever the record stands,
// and a number out of range fails the save as in a small store.
TEST_F(LKKWriterTest, NumbersOfALargeStoreCountWhereverTheyStand) {
  const auto large = [](const QByteArray& record1500) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>";
    for (int n = 1; n <= 3000; ++n)
      xml += n == 1500 ? record1500
                       : "<RowNumber><Number>" + QByteArray::number(n) + "</Number><P>" + QByteArray(200, 'p') +
                             "</P></RowNumber>";
    return xml + "</root>\n";
  };
  struct Case {
    const char* name;
    QByteArray record;
    int expected;
  };
  const Case cases[] = {
      {"a larger number", "<RowNumber><Number>20000</Number></RowNumber>", 20001},
      {"a second Number leaf", "<RowNumber><Number>1</Number><P/><Number> 25000</Number></RowNumber>", 25001},
      {"a number followed by a letter", "<RowNumber><Number>" + cp1251::encode(QStringLiteral("21000ш")) +
                                            "</Number></RowNumber>", 21001},
      {"a number in a group", "<RowNumber><G><Number>30000</Number></G></RowNumber>", 3001},
  };
  for (const Case& c : cases) {
    writeFile(kStore, large(c.record));
    EXPECT_EQ(append(sampleDecision()), c.expected) << c.name;
  }
  // Out of range: the same failure as a store of that record alone.
  const QByteArray beyond = "<RowNumber><Number>40000</Number></RowNumber>";
  writeFile(kStore, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>" + beyond + "</root>\n");
  QString small, got;
  append(sampleDecision(), &small);
  ASSERT_TRUE(small.startsWith(kFailed)) << small.toStdString();
  const QByteArray stored = large(beyond);
  writeFile(kStore, stored);
  EXPECT_EQ(append(sampleDecision(), &got), -7);
  EXPECT_EQ(got, small);
  EXPECT_EQ(readFile(kStore), stored);
}

TEST_F(LKKWriterTest, AStoreThatCannotTakeTheRecordIsLeftAsItWas) {
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"full store", "<?xml version=\"1.0\"?><root><RowNumber><Number>32767</Number></RowNumber></root>"},
      {"number beyond 16 bits",
       "<?xml version=\"1.0\"?><root><RowNumber><Number>32767.5</Number></RowNumber></root>"},
      {"not XML", "<?xml version=\"1.0\"?><root><RowNumber>"},
      {"other root", "<?xml version=\"1.0\"?><store><RowNumber><Number>1</Number></RowNumber></store>"},
      {"other records", "<?xml version=\"1.0\"?><root><BL><Number>1</Number></BL></root>"},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    writeFile(kStore, c.bytes);
    QString result;
    const int number = append(sampleDecision(), &result);
    EXPECT_TRUE(result.startsWith(kFailed)) << c.name << ": " << result.toStdString();
    EXPECT_GT(result.size(), kFailed.size()) << c.name << ": the reason follows";
    EXPECT_EQ(number, -7) << c.name << ": no number was handed out";
    EXPECT_EQ(readFile(kStore), c.bytes) << c.name;
  }
}

TEST_F(LKKWriterTest, AFailedSaveLeavesTheStoreWhole) {
  append(sampleDecision());
  const QByteArray before = readFile(kStore);
  XmlSaveSeam::failNextSaveAfter(100);
  QString result;
  // The number was known before the save failed; the caller uses it only after "0".
  EXPECT_EQ(append(sampleDecision(), &result), 2);
  EXPECT_TRUE(result.startsWith(kFailed)) << result.toStdString();
  EXPECT_EQ(readFile(kStore), before);
}

// Another copy of the program holds the store: the writer waits a few seconds
// (counted, not slept), says so and writes nothing.
TEST_F(LKKWriterTest, AWriterThatCannotGetTheLockSaysSoAndWritesNothing) {
  append(sampleDecision());
  const QByteArray before = readFile(kStore);
  StoreLock other(appPath() + "/" + kStore);
  ASSERT_TRUE(other.acquire());
  int waited = 0;
  StoreLockSeam::setWaiter([&waited](int msecs) { waited += msecs; });
  QString result;
  append(sampleDecision(), &result);
  StoreLockSeam::reset();
  EXPECT_TRUE(result.startsWith(kFailed)) << result.toStdString();
  EXPECT_TRUE(result.contains(QStringLiteral("се променя от друго копие на програмата"))) << result.toStdString();
  EXPECT_EQ(waited, 3000);
  EXPECT_EQ(readFile(kStore), before);
}

TEST_F(LKKWriterTest, RecordsAreAppendedAfterEverythingStored) {
  // A record of another writer, with children this writer does not know, stays as it is.
  storeWithNumbers({"4"});
  append(sampleDecision());
  Clock::setFake(QDateTime(QDate(2026, 12, 30), QTime(14, 5, 33)));
  append(sampleAnnulment());
  XmlDoc doc;
  ASSERT_EQ(doc.load(appPath() + "/" + kStore), XmlDoc::Load::Ok);
  const XmlNode top = doc.root();
  ASSERT_EQ(top.childCount(), 3);
  EXPECT_EQ(top.child(0).xml(), "<RowNumber><Number>4</Number></RowNumber>");
  EXPECT_EQ(top.child(1).child(0).text(), "5");
  EXPECT_EQ(top.child(2).child(0).text(), "6");
  EXPECT_EQ(top.child(2).child(31).text(), "2026-12-30");
  EXPECT_EQ(top.child(2).child(32).text(), "14:05:33");
}

TEST(LKKValueRules, KindCodeIgnoresCaseAndSurroundingBlanks) {
  const std::pair<const char*, const char*> cases[] = {
      {"обща", "0"},
      {"ОБЩА", "0"},
      {"специализирана", "1"},
      {"СПЕЦИАЛИЗИРАНА ", "1"},  // a trailing blank is still the specialised kind
      {" Специализирана", "1"},
      {"общо", ""},
      {"специализиран", ""},
      {"", ""},
  };
  for (const auto& [text, code] : cases) EXPECT_EQ(LKKKindCode(QString::fromUtf8(text)), code) << text;
}

TEST(LKKValueRules, AppealedNumberIsStoredInCapitalsWithALatinSeries) {
  const std::pair<const char*, const char*> cases[] = {
      {"E20141234567", "E20141234567"},
      {"e20141234567", "E20141234567"},
      {"р20141234567", "P20141234567"},  // Cyrillic р: Latin P
      {"Р20141234567", "P20141234567"},
      {"а2014", "A2014"},
      {"б2014", "B2014"},
      {"е20141234567", "Е20141234567"},  // Cyrillic е: Cyrillic capital Е
      {"", ""},
  };
  for (const auto& [typed, stored] : cases)
    EXPECT_EQ(AppealedNumberForStore(QString::fromUtf8(typed)), QString::fromUtf8(stored)) << typed;
}

TEST(LKKValueRules, PlaceholdersAndIdentifierKind) {
  EXPECT_EQ(WithoutPlaceholder(QStringLiteral("1д"), QChar(u'д')), "1");
  EXPECT_EQ(WithoutPlaceholder(QStringLiteral("гггг"), QChar(u'г')), "");
  EXPECT_EQ(WithoutPlaceholder(QStringLiteral("Дд"), QChar(u'д')), QStringLiteral("Д"));
  EXPECT_EQ(IdentifierKind(true, true), "0");
  EXPECT_EQ(IdentifierKind(true, false), "0");
  EXPECT_EQ(IdentifierKind(false, true), "2");
  EXPECT_EQ(IdentifierKind(false, false), "");
}

TEST(LKKRecordFromForms, ValuesAreReadByTheRulesOfEachRow) {
  LKKFormValues f = sampleForm();
  f.txtReshNom = QStringLiteral(" 12 ");
  f.cboVidLKK = {-1, QStringLiteral("СПЕЦИАЛИЗИРАНА "), 0};  // typed, with a blank
  f.txtBolnicaNom[3] = QStringLiteral(" ");                  // a blank box adds nothing
  f.txtEGN[3] = QStringLiteral(" ");                         // but stays in the identifier
  f.chkLNCH = true;                                          // both ticked: ЕГН
  f.txtKelv = boxRow(QStringLiteral("р20141234567"));
  f.txtStartSick1 = boxRow(QStringLiteral("1дммгггг"));     // placeholders dropped
  f.txtStartWork11 = boxRow(QStringLiteral("ддммгггг"));
  f.txtPerB1 = boxRow(QStringLiteral("ддммгггг"));          // kept in the other date rows
  f.cboVidJalba.index = -1;
  LKKRecord r = DecisionRecord(f);
  EXPECT_FALSE(r.annulment);
  EXPECT_EQ(r.certificateNumber, "12");
  EXPECT_EQ(r.lkkTypeCode, "1");
  EXPECT_EQ(r.institutionRegNumber, "010222222");
  EXPECT_EQ(r.egn, "750 010010");
  EXPECT_EQ(r.flagEgn, "0");
  EXPECT_EQ(r.kelvatchNumber, "P20141234567");
  EXPECT_EQ(r.decisionStart.day, "1");
  EXPECT_EQ(r.decisionStart.month + r.decisionStart.year + r.decisionEnd.day + r.decisionEnd.month + r.decisionEnd.year,
            "");
  EXPECT_EQ(r.sitting.day + r.sitting.month + r.sitting.year, QStringLiteral("ддммгггг"));
  EXPECT_EQ(r.personConcernedType, "");
  EXPECT_EQ(r.reasonOfComplaint, "2");
  EXPECT_EQ(r.decisionCode, "3");
  EXPECT_EQ(r.sickDays, "10");

  LKKAnnulValues a{QStringLiteral(" 15 "), boxRow(QStringLiteral(" 3042014")), boxRow(QStringLiteral("0101222222")),
                   QStringLiteral(" Грешка ")};
  a.txtPer1[1] = QStringLiteral(" ");  // joined first, trimmed once: inner blanks stay
  a.txtPer1[0] = QStringLiteral("3");
  r = AnnulmentRecord(LKKFormValues(), a);
  EXPECT_TRUE(r.annulment);
  EXPECT_EQ(r.certificateNumber, "15");
  EXPECT_EQ(r.deletedNumber, "15");
  EXPECT_EQ(r.issued.day, "3");
  EXPECT_EQ(r.deletedDate.year, "2014");
  EXPECT_EQ(r.institutionRegNumber, "0101222222");
  EXPECT_EQ(r.deletedRegMedInsNumber, "0101222222");
  EXPECT_EQ(r.reasonForDelete, QStringLiteral("Грешка"));
}

}  // namespace
