// The number-range store: the next free number, the free count, overlaps and
// the records it writes.
#include "registration/numbersstore.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "common/core/shared.h"
#include "platform/core/xmldoc.h"
#include "regtest.h"

namespace {

// kInst is made the current institution in SetUp, so its ranges count as the user's own; those of
// kOther are foreign.
const QString kInst = QStringLiteral("0101222222");
const QString kOther = QStringLiteral("0301111111");

// The tests fill this by position, so the field order matters. from and to are eleven digits
// without the letter; last carries the letter, as in E20140000150, or is empty for an untouched
// range.
struct Range {
  int diap;
  QString from, to, inst, last;
};

class NumbersStoreTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ClientMedInsRegNumber = kInst;
  }
  // Replaces the whole store. Records keep the order of the list, which matters because the first
  // usable range gives the next number.
  void writeRanges(const std::vector<Range>& ranges) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>";
    for (const Range& r : ranges)
      xml += QStringLiteral(
                 "<YovraNumbers><DiapNum>%1</DiapNum><FromNum>%2</FromNum><ToNum>%3</ToNum>"
                 "<Letter>E</Letter><RegMedInsNumber>%4</RegMedInsNumber>"
                 "<DateSaved>2025-01-01</DateSaved><LastUsedNum>%5</LastUsedNum></YovraNumbers>")
                 .arg(r.diap)
                 .arg(r.from, r.to, r.inst, r.last)
                 .toLatin1();
    writeFile(kNumStore, xml + "</root>");
  }
  // Reads the file back from disk. The caller owns doc and keeps it in scope while it looks at the
  // nodes.
  QList<XmlNode> stored(XmlDoc& doc) {
    EXPECT_EQ(doc.load(appPath() + "/" + kNumStore), XmlDoc::Load::Ok);
    return doc.selectNodes(QStringLiteral("root/YovraNumbers"));
  }
};

TEST_F(NumbersStoreTest, NextNumberAndFreeCount) {
  struct Case {
    const char* name;
    std::vector<Range> ranges;
    QString next;
    int diap;
    int free;
  };
  const QString a = kInst;
  // A partly used range shows the rule: last used 150 of 101 to 200 gives 151 next and 200 - 150 =
  // 50 free. Untouched ranges count both ends, so 500 to 600 plus 1 to 10 makes 101 + 10 = 111. In
  // the last two cases the year is not part of the sum: last used E20170000040 continues as
  // 20160000041, with 100 - 40 = 60 free, and the case before it expects 1 where plain subtraction
  // of the whole numbers would give millions.
  const std::vector<Case> cases = {
      {"untouched", {{1, "20140000101", "20140000200", a, ""}}, "20140000101", 1, 100},
      {"partly used", {{1, "20140000101", "20140000200", a, "E20140000150"}}, "20140000151", 1, 50},
      {"used up", {{1, "20140000101", "20140000200", a, "E20140000200"}}, "", -7, 0},
      {"used up, then the next range",
       {{1, "20140000101", "20140000200", a, "E20140000200"}, {2, "20150000001", "20150000010", a, ""}},
       "20150000001",
       2,
       10},
      {"another institution's range is passed over",
       {{1, "20140000101", "20140000200", kOther, ""}, {2, "20140000300", "20140000309", a, ""}},
       "20140000300",
       2,
       10},
      {"the range stored first gives the number",
       {{1, "20140000500", "20140000600", a, ""}, {2, "20140000001", "20140000010", a, ""}},
       "20140000500",
       1,
       111},
      {"sequence 0000000 is handed out once",
       {{1, "20140000000", "20140000005", a, "E20140000000"}},
       "20140000001",
       1,
       5},
      {"one-number range", {{1, "20140000007", "20140000007", a, ""}}, "20140000007", 1, 1},
      {"one-number range used", {{1, "20140000007", "20140000007", a, "E20140000007"}}, "", -7, 0},
      {"later year, smaller sequence", {{1, "20140000500", "20150000010", a, ""}}, "20140000500", 1, 1},
      {"number of the year of FromNum", {{1, "20160000001", "20170000100", a, "E20170000040"}}, "20160000041", 1, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeRanges(c.ranges);
    // -7 is a marker that no range bears. Where no number is left it must still be there, showing
    // that GetNextNum leaves diap alone when it returns an empty string.
    int diap = -7;
    EXPECT_EQ(GetNextNum(diap), c.next);
    EXPECT_EQ(diap, c.diap);
    // Asking twice gives the same number: a number counts as used only once SaveLastUsedNum has
    // recorded it.
    int again = -7;
    EXPECT_EQ(GetNextNum(again), c.next) << "nothing is reserved";
    int free = -1;
    // The store functions that return text answer "0" for success and "1" followed by a message
    // for failure. The count itself comes back through the argument.
    EXPECT_EQ(CountFreeNums(free), QStringLiteral("0"));
    EXPECT_EQ(free, c.free);
  }
}

// For the reading functions a missing file means no ranges, not an error: diap keeps its value,
// free is set to 0 and nothing overlaps. Recording a used number does fail, as it needs an
// existing range.
TEST_F(NumbersStoreTest, MissingStoreHasNoNumber) {
  int diap = 5, free = 3;
  EXPECT_EQ(GetNextNum(diap), QString());
  EXPECT_EQ(diap, 5);
  EXPECT_EQ(CountFreeNums(free), QStringLiteral("0"));
  EXPECT_EQ(free, 0);
  EXPECT_EQ(CheckDiapOverlap("20140000001", "20140000100"), QStringLiteral("0"));
  EXPECT_TRUE(SaveLastUsedNum("E20140000001", 1).startsWith('1')) << "there is no range to record it in";
}

TEST_F(NumbersStoreTest, Overlaps) {
  writeRanges({{1, "20140000001", "20140000100", kInst, ""}, {2, "20140000200", "20140000300", kOther, ""}});
  struct Case {
    const char* from;
    const char* to;
    QString result;
  };
  // Both ends belong to a range, so starting at 100 collides with 1 to 100 and starting at 101
  // does not. In the last case 50 to 60 would fall inside range 1 by sequence, but the year
  // differs.
  const Case cases[] = {
      {"20140000100", "20140000150", "1Припокриване на номера от диапазон №1"},  // begins at the last number
      {"20140000101", "20140000150", "0"},                                       // begins after it
      {"20140000000", "20140000500", "1Припокриване на номера от диапазон №1"},  // encloses it
      {"20140000200", "20140000250", "0"},                                       // another institution's numbers
      {"20150000050", "20150000060", "0"},                                       // the year counts
  };
  for (const Case& c : cases) EXPECT_EQ(CheckDiapOverlap(c.from, c.to), c.result) << c.from;
}

TEST_F(NumbersStoreTest, NewRangeRecordAndNumberingOverAllInstitutions) {
  // All three records are foreign, yet the new one must get key 4. Numbering per institution would
  // give 1 and repeat a key already in the file.
  writeRanges({{1, "20140000001", "20140000100", kOther, ""},
               {2, "20140000101", "20140000200", kOther, ""},
               {3, "20140000201", "20140000300", kOther, ""}});
  ASSERT_EQ(SaveDiapNum("20150000001", "20150000100"), QStringLiteral("0"));
  XmlDoc doc;
  const auto recs = stored(doc);
  // Has to be an ASSERT, because recs[3] is read right after it.
  ASSERT_EQ(recs.size(), 4);
  QStringList leaves;
  for (const XmlNode& n : recs[3].children()) leaves << n.name() + "=" + n.text();
  // Order counts as well as content: LastUsedNum is the seventh leaf, which is why another test
  // reads it as child(6).
  EXPECT_EQ(leaves, (QStringList{"DiapNum=4", "FromNum=20150000001", "ToNum=20150000100", "Letter=E",
                                 "RegMedInsNumber=0101222222", "DateSaved=2026-03-16", "LastUsedNum="}));
}

TEST_F(NumbersStoreTest, FirstRangeCreatesTheStore) {
  // No file exists yet, so this call has to create it; the new range gets key 1.
  ASSERT_EQ(SaveDiapNum("20140000001", "20140000100"), QStringLiteral("0"));
  int diap = 0;
  EXPECT_EQ(GetNextNum(diap), QStringLiteral("20140000001"));
  EXPECT_EQ(diap, 1);
}

TEST_F(NumbersStoreTest, LastUsedNumberGoesToTheInstitutionsRange) {
  // Both records have key 1 and the same numbers. Only the institution tells them apart, so a
  // search by key alone would mark the foreign one.
  writeRanges({{1, "20140000001", "20140000100", kOther, ""}, {1, "20140000001", "20140000100", kInst, ""}});
  ASSERT_EQ(SaveLastUsedNum("E20140000001", 1), QStringLiteral("0"));
  XmlDoc doc;
  const auto recs = stored(doc);
  // child counts from 0, so 6 is LastUsedNum.
  EXPECT_EQ(recs[0].child(6).text(), QString());
  EXPECT_EQ(recs[1].child(6).text(), QStringLiteral("E20140000001"));
  int diap = 0;
  EXPECT_EQ(GetNextNum(diap), QStringLiteral("20140000002"));
}

TEST_F(NumbersStoreTest, FullKeyRangeRefusesANewRange) {
  // 32767 is the largest signed 16-bit value, so no higher key is left. The limit holds even
  // though the record is foreign, because keys run over all institutions.
  writeRanges({{32767, "20140000001", "20140000100", kOther, ""}});
  const QByteArray before = readFile(kNumStore);
  EXPECT_TRUE(SaveDiapNum("20150000001", "20150000100").startsWith('1'));
  EXPECT_EQ(readFile(kNumStore), before);
}

TEST_F(NumbersStoreTest, UnreadableStoreIsAnErrorAndStaysAsItWas) {
  // The text breaks off inside a closing tag, so the file cannot be parsed.
  writeFile(kNumStore, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root><YovraNumbers><DiapNum>1</Di");
  const QByteArray before = readFile(kNumStore);
  int diap = 0, free = 9;
  // GetNextNum returns the number itself and has no place for an error text, so it throws; the
  // others report through their "1" answer.
  EXPECT_THROW(GetNextNum(diap), std::runtime_error);
  EXPECT_TRUE(CountFreeNums(free).startsWith('1'));
  // The 9 set before is cleared, so a caller that overlooks the error does not go on with an old
  // count.
  EXPECT_EQ(free, 0);
  EXPECT_TRUE(CheckDiapOverlap("20140000001", "20140000002").startsWith('1'));
  EXPECT_TRUE(SaveDiapNum("20140000001", "20140000002").startsWith('1'));
  EXPECT_TRUE(SaveLastUsedNum("E20140000001", 1).startsWith('1'));
  EXPECT_EQ(readFile(kNumStore), before);
}

TEST_F(NumbersStoreTest, RecordShortOfLeavesIsAnErrorForTheNextNumber) {
  // Well-formed XML, but the record ends after FromNum. Without ToNum and the leaves after it
  // neither the next number nor the count can be worked out.
  writeFile(kNumStore,
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root><YovraNumbers><DiapNum>1</DiapNum>"
            "<FromNum>20140000001</FromNum></YovraNumbers></root>");
  int diap = 0, free = 0;
  EXPECT_THROW(GetNextNum(diap), std::runtime_error);
  EXPECT_TRUE(CountFreeNums(free).startsWith('1'));
}

// Hundreds of full ranges hold more numbers than an int counts: the count
// stops at the largest int instead of overflowing.
TEST_F(NumbersStoreTest, FreeCountOfManyFullRangesDoesNotOverflow) {
  // Each range runs from 0000000 to 9999999, ten million numbers. 300 of them make 3,000,000,000,
  // above the int limit of 2,147,483,647. The ranges may be identical because the count adds them
  // up record by record.
  std::vector<Range> ranges;
  for (int i = 1; i <= 300; ++i) ranges.push_back({i, "20140000000", "20149999999", kInst, ""});
  writeRanges(ranges);
  int free = -1;
  EXPECT_EQ(CountFreeNums(free), QStringLiteral("0"));
  EXPECT_EQ(free, std::numeric_limits<int>::max());
}

// A number too large for its leaf is a damaged value: reported by the
// readers, and no writer touches the store.
TEST_F(NumbersStoreTest, TooLargeNumberIsReportedAndNothingIsWritten) {
  // The first value does not fit 64 bits. The second is 2^32 + 1, which fits but would turn into 1
  // if cut to 32 bits, and so pass for the real range 1.
  for (const QString& number : {QStringLiteral("99999999999999999999999"), QStringLiteral("4294967297")}) {
    SCOPED_TRACE(number.toStdString());
    writeRanges({{1, "20140000101", "20140000200", kInst, ""}});
    QByteArray bytes = readFile(kNumStore);
    // The key is swapped in the finished text because Range::diap is an int and could not hold
    // either value.
    bytes.replace("<DiapNum>1</DiapNum>", "<DiapNum>" + number.toLatin1() + "</DiapNum>");
    writeFile(kNumStore, bytes);

    int diap = -7;
    // Caught by hand instead of with EXPECT_THROW because the message is checked too.
    try {
      GetNextNum(diap);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("твърде голямо"))) << e.what();
    }
    // The error must come before diap is assigned, so a caller never sees a truncated key.
    EXPECT_EQ(diap, -7);
    int free = 0;
    EXPECT_TRUE(CountFreeNums(free).contains(QStringLiteral("твърде голямо")));
    // A key beyond 64 bits is damaged; one beyond the keys leaves no free key.
    const QString saved = SaveDiapNum("20150000001", "20150000100");
    EXPECT_TRUE(saved.contains(QStringLiteral("твърде голямо")) || saved.contains(QStringLiteral("Препълване")))
        << saved.toStdString();
    EXPECT_TRUE(saved.startsWith('1'));
    SaveLastUsedNum("E20140000101", 1);  // never range 1 by wrapping around
    EXPECT_EQ(readFile(kNumStore), bytes);
  }
}

// A file that parses but is not the ranges store (its records renamed or
// nested, another root) is reported with its path and never written over.
TEST_F(NumbersStoreTest, FileOfAnotherShapeIsReportedAndNeverWritten) {
  writeRanges({{1, "20140000101", "20140000200", kInst, ""}});
  const QByteArray store = readFile(kNumStore);
  // All three stay well-formed, so parsing succeeds and only the check of the structure can refuse
  // them. The patterns start without "<" so that one replacement changes opening and closing tags
  // alike; the third puts the records one level deeper. Each works on its own copy, as replace
  // changes the array in place.
  const QByteArray shapes[] = {
      QByteArray(store).replace("root>", "base>"),
      QByteArray(store).replace("YovraNumbers>", "Numbers>"),
      QByteArray(store).replace("<root>", "<root><Group>").replace("</root>", "</Group></root>"),
  };
  for (const QByteArray& bytes : shapes) {
    writeFile(kNumStore, bytes);
    // Finding no records must not be taken for an empty store here, or saving would write a first
    // range into a file of another kind.
    const QString saved = SaveDiapNum("20150000001", "20150000100");
    EXPECT_TRUE(saved.startsWith('1') && saved.contains(QStringLiteral("YovraNumbers.xml"))) << saved.toStdString();
    int diap = 0;
    EXPECT_THROW(GetNextNum(diap), std::runtime_error);
    EXPECT_TRUE(SaveLastUsedNum("E20140000101", 1).startsWith('1'));
    EXPECT_EQ(readFile(kNumStore), bytes);
  }
}

}  // namespace
