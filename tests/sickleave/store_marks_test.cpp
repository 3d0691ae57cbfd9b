// The marks of a stored sick leave (submitted, printed), the insured-person
// store, damaged stores for every routine and two writers under the lock.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QThread>
#include <atomic>
#include <functional>
#include <stdexcept>

#include "common/core/paths.h"
#include "common/core/shared.h"
#include "platform/core/clock.h"
#include "platform/core/diskio.h"
#include "platform/core/msgbox.h"
#include "platform/core/storelock.h"
#include "sickleave/forms/frmBList2014Osiguren.h"
#include "reports/core/blcorr.h"
#include "sickleave/store/blstore.h"
#include "sickleave/store/core/blrecord.h"
#include "storefixture.h"
#include "support/rowprint.h"

namespace {

// A test lays down a store, runs a routine and compares the file with what it held before, byte by
// byte or leaf by leaf. Clock, disk and lock waiting are steered through seams, so a full disk or
// a busy lock needs no real one. SaveBLToDB takes its data from the forms, so fillSickLeave comes
// before it, while SetBLPrinted and SetBLExported work from a record number. Failures come back as
// a text beginning with 1, except that CheckBLNull throws and FindBLCorr shows a message.
class StoreMarksTest : public StoreTest {
 protected:
  void threeRecords() {
    const QString inst = QStringLiteral("2201111001");
    // The middle record's number has a leading space and a zero and still counts as 7. Tests below
    // find it as 7, and a save after these three records gets number 8, not 4.
    writeStore({{"1", "E20260000001", "8005201234", "0", inst, "", "0", ""},
                {" 07", "E20260000002", "8005201234", "0", inst, "", "0", ""},
                {"3", "E20260000003", "8005201234", "0", inst, "", "0", ""}});
  }
  // Every leaf of the store but the ones named, to see that nothing else changed.
  QStringList leavesBut(const QStringList& names) const {
    XmlDoc doc;
    doc.load(appPath() + "/" + kStore);
    QStringList out;
    // The walk calls itself, which a lambda held in an auto variable cannot do by name, hence the
    // std::function. An element without children counts as a leaf and is listed with its path;
    // paths carry no positions, so the order of the list tells the records apart.
    std::function<void(const XmlNode&, const QString&)> walk = [&](const XmlNode& n, const QString& path) {
      if (n.childCount() == 0) {
        if (!names.contains(n.name())) out << path + "=" + n.text();
        return;
      }
      for (const XmlNode& c : n.children()) walk(c, path + "/" + c.name());
    };
    walk(doc.root(), QString());
    return out;
  }
};

TEST_F(StoreMarksTest, EachPrintingIsCountedAndStamped) {
  threeRecords();
  const QStringList before = leavesBut({QStringLiteral("Printed"), QStringLiteral("DateLastPrinted"),
                                        QStringLiteral("TimeLastPrinted")});
  // The clock moves on an hour after each printing: the three fall at 10:00, 11:00 and 12:00, so
  // the stamp left behind is 12:00:00 and the count 3.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(SetBLPrinted(7), QStringLiteral("0"));
    Clock::advance(3600 * 1000);
  }
  EXPECT_EQ(leaf(1, {37}), QStringLiteral("3"));
  EXPECT_EQ(leaf(1, {38}), QStringLiteral("2026-03-16"));
  EXPECT_EQ(leaf(1, {39}), QStringLiteral("12:00:00")) << "the time of the third printing";
  EXPECT_EQ(leaf(0, {37}) + leaf(2, {37}), QStringLiteral("00"));
  EXPECT_EQ(leavesBut({QStringLiteral("Printed"), QStringLiteral("DateLastPrinted"), QStringLiteral("TimeLastPrinted")}),
            before);
}

// A store large enough to be read in chunks, where most records are told
// from their bytes: the marks find their record wherever it stands and however
// its number is written, and a save numbers after the largest.
TEST_F(StoreMarksTest, InALargeStoreEachRoutineFindsItsRecords) {
  // Builds 1500 records numbered by position, except that the one at the given place carries its
  // number as the given text.
  const auto large = [&](int at, const QString& number) {
    QList<Row> rows;
    const QString inst = QStringLiteral("2201111001");
    for (int n = 1; n <= 1500; ++n)
      rows.append({n == at ? number : QString::number(n), QStringLiteral("E2026%1").arg(n, 7, 10, QLatin1Char('0')),
                   QStringLiteral("8005201234"), "0", inst, "", "0", ""});
    writeStore(rows);
    // Guards the test itself: a store of no more than 1048576 bytes might be read whole, and the
    // chunked reading would then go untested.
    ASSERT_GT(readFile(kStore).size(), 1 << 20);
  };
  // The digits in front count and the letter behind them is ignored, so 700ш answers to 700. The
  // mark leaves the number's text as it was written.
  large(700, QStringLiteral("700ш"));
  EXPECT_TRUE(SetBLExported(2, 700).startsWith(QStringLiteral("0<RowNumber><Number>700ш</Number>")));
  EXPECT_EQ(leaf(699, {34}), QStringLiteral("2"));
  large(900, QStringLiteral(" 0900"));
  EXPECT_EQ(SetBLPrinted(900), QStringLiteral("0"));
  EXPECT_EQ(leaf(899, {37}), QStringLiteral("1"));
  EXPECT_EQ(leaf(898, {37}) + leaf(900, {37}), QStringLiteral("00"));
  const QByteArray before = readFile(kStore);
  // The two marks differ for a number that is not there: the submitted mark reports a failure, the
  // printed mark answers 0. Both leave the file's bytes alone.
  EXPECT_TRUE(SetBLExported(2, 1600).startsWith(QLatin1Char('1')));
  EXPECT_EQ(SetBLPrinted(1600), QStringLiteral("0"));
  EXPECT_EQ(readFile(kStore), before);

  fillSickLeave();
  int number = 0;
  // The next number follows the largest one in the store, not the last: 2500 in the middle gives
  // 2501 and 3000ш gives 3001. The text abc counts for nothing, so the largest is 1500 and the
  // next 1501.
  for (const auto& [at, stored, next] : {std::tuple{500, "2500", 2501}, std::tuple{600, "3000ш", 3001},
                                         std::tuple{1, "abc", 1501}}) {
    large(at, QString::fromUtf8(stored));
    EXPECT_EQ(SaveBLToDB(1, number), QStringLiteral("0"));
    EXPECT_EQ(number, next) << stored;
  }
}

TEST_F(StoreMarksTest, APrintingOfNoRecordSavesNothing) {
  // With no store at all a printing still answers 0, because there is no record to count it on.
  EXPECT_EQ(SetBLPrinted(1), QStringLiteral("0"));
  EXPECT_FALSE(QFile::exists(appPath() + "/" + kStore)) << "no store is created";
  threeRecords();
  const QByteArray before = readFile(kStore);
  EXPECT_EQ(SetBLPrinted(9), QStringLiteral("0"));
  EXPECT_EQ(readFile(kStore), before);
}

TEST_F(StoreMarksTest, ElementNamesOfThePrintedMarkAreMatchedExactly) {
  writeFile(kStore,
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root><RowNumber><Number>1</Number>"
            "<printed>0</printed></RowNumber></root>\n");
  // XML names are case-sensitive, so the element printed is not Printed. The record is found but
  // has no mark to change, and the file stays as it is.
  const QByteArray before = readFile(kStore);
  EXPECT_EQ(SetBLPrinted(1), QStringLiteral("0"));
  EXPECT_EQ(readFile(kStore), before);
}

TEST_F(StoreMarksTest, TheSubmittedMarkChangesOnlyExported) {
  threeRecords();
  const QStringList before = leavesBut({QStringLiteral("Exported")});
  const QString result = SetBLExported(2, 3);
  // On success the 0 is followed by the record's XML, already with the new Exported value.
  ASSERT_TRUE(result.startsWith(QStringLiteral("0<RowNumber><Number>3</Number>"))) << result.toStdString();
  EXPECT_TRUE(result.contains(QStringLiteral("<Exported>2</Exported>")));
  EXPECT_EQ(leaf(2, {34}), QStringLiteral("2"));
  EXPECT_EQ(leaf(0, {34}) + leaf(1, {34}), QStringLiteral("00"));
  EXPECT_EQ(leavesBut({QStringLiteral("Exported")}), before);
}

TEST_F(StoreMarksTest, TheSubmittedMarkOfNoRecordFailsAndSavesNothing) {
  EXPECT_TRUE(SetBLExported(2, 1).startsWith(QLatin1Char('1')));
  EXPECT_FALSE(QFile::exists(appPath() + "/" + kStore));
  threeRecords();
  const QByteArray before = readFile(kStore);
  EXPECT_EQ(SetBLExported(2, 9),
            QStringLiteral("1Липсва запис с номер 9 в хранилището на болничните листове."));
  // Record 1 exists here, so it is the code that is refused and not the number.
  EXPECT_TRUE(SetBLExported(1, 1).startsWith(QLatin1Char('1'))) << "only the code 2 marks";
  EXPECT_EQ(readFile(kStore), before);
}

// ---------------------------------------------------------------- damaged stores

struct Damaged {
  const char* fixture;
  const char* routine;
  std::function<bool()> reported;  // runs the routine; true when it reported the damage
};

void PrintTo(const Damaged& c, std::ostream* os) { PrintRow(os, "fixture", c.fixture, "routine", c.routine); }

class DamagedStores : public StoreMarksTest, public ::testing::WithParamInterface<Damaged> {};

TEST_P(DamagedStores, AreReportedAndNeverOverwritten) {
  const Damaged& d = GetParam();
  // The routine's name decides which store gets the damaged file: those with Osiguren in the name
  // work on the person store, the others on the sick-leave store.
  const bool persons = QString::fromLatin1(d.routine).contains(QStringLiteral("Osiguren"));
  const QString target = persons ? kPersons : kStore;
  copyFixture(QStringLiteral("store/") + d.fixture, target);
  const QByteArray before = readFile(target);
  fillSickLeave();
  // The FindBLCorr case counts the messages shown, so those from copying and filling must be gone
  // before the routine runs.
  MsgBoxSeam::clearShown();
  EXPECT_TRUE(d.reported()) << d.routine << " on " << d.fixture;
  EXPECT_EQ(readFile(target), before) << d.routine << " on " << d.fixture;
}

// A lone 1 does not pass: a failure has to carry a text that says what went wrong.
bool failed(const QString& result) { return result.startsWith(QLatin1Char('1')) && result.size() > 1; }

std::vector<Damaged> damagedCases() {
  std::vector<Damaged> cases;
  for (const char* fixture : {"not_xml.xml", "other_root.xml", "short_record.xml"}) {
    const bool shortRecord = QByteArray(fixture) == "short_record.xml";
    if (!shortRecord)  // a short record is kept by the writer, which appends after it
      cases.push_back({fixture, "SaveBLToDB", [] {
                         int n = 0;
                         const QString r = SaveBLToDB(1, n);
                         return failed(r) && r.endsWith(QStringLiteral(" Line number=1"));
                       }});
    cases.push_back({fixture, "LoadBLFromDB", [] {
                       int annulled = 0;
                       return failed(LoadBLFromDB(QStringLiteral("KelvatchNumber"), QStringLiteral("E20260000001"),
                                                  annulled, QString(), QString()));
                     }});
    // The same function with the insured person and the institution given as well. The 3 stands in
    // the label alone, which keeps the two generated test names apart.
    cases.push_back({fixture, "LoadBLFromDB3", [] {
                       int annulled = 0;
                       return failed(LoadBLFromDB(QStringLiteral("KelvatchNumber"), QStringLiteral("E20260000001"),
                                                  annulled, QStringLiteral("80052012340"),
                                                  QStringLiteral("2201111001")));
                     }});
    cases.push_back({fixture, "CheckBLNull", [] {
                       int found = 0;
                       // This look-up reports a damaged store by throwing, so the exception counts
                       // as the report and a normal return as a miss.
                       try {
                         CheckBLNull(QStringLiteral("E20260000001"), found, QString());
                       } catch (const std::runtime_error&) {
                         return true;
                       }
                       return false;
                     }});
    if (!shortRecord)  // the reports' look-up passes over a record too short to be a correction
      cases.push_back({fixture, "FindBLCorr", [] {
                       QString date, egn;
                       FindBLCorr(QStringLiteral("E20260000001"), QStringLiteral("2201111001"), date, egn);
                       const QStringList shown = MsgBoxSeam::texts();
                       return shown.size() == 1 && shown.first().startsWith(QStringLiteral("Възникна грешка: "));
                     }});
    cases.push_back({fixture, "SetBLExported", [] { return failed(SetBLExported(2, 1)); }});
    if (!shortRecord)  // a short record has no printed mark to change: nothing is saved
      cases.push_back({fixture, "SetBLPrinted", [] { return failed(SetBLPrinted(1)); }});
  }
  // A sick-leave store with a short record is damage to the person routines too, so that file is
  // tried on them without exception.
  for (const char* fixture : {"not_xml.xml", "short_record.xml", "short_person.xml"}) {
    cases.push_back({fixture, "SaveOsigurenDB", [] { return failed(SaveOsigurenDB()); }});
    cases.push_back({fixture, "LoadOsigurenDB", [] { return failed(LoadOsigurenDB(QStringLiteral("80052012340"))); }});
  }
  return cases;
}

// Names of generated tests may not contain a dot, so the ending is cut off: SaveBLToDB on
// not_xml.xml becomes SaveBLToDB_not_xml.
INSTANTIATE_TEST_SUITE_P(Table, DamagedStores, ::testing::ValuesIn(damagedCases()), [](const auto& info) {
  QString name = QString::fromLatin1(info.param.routine) + "_" + QString::fromLatin1(info.param.fixture);
  return name.remove(QStringLiteral(".xml")).toStdString();
});

// ---------------------------------------------------------------- the lock

TEST_F(StoreMarksTest, AWriterThatCannotGetTheLockSaysSoAndWritesNothing) {
  threeRecords();
  const QByteArray before = readFile(kStore);
  StoreLock other(appPath() + "/" + kStore);  // another copy of the program at work
  ASSERT_TRUE(other.acquire());
  int waited = 0;
  // The waiter stands in for sleeping and adds up the milliseconds asked for, so the test sees the
  // full 3000 without spending them.
  StoreLockSeam::setWaiter([&waited](int msecs) { waited += msecs; });
  fillSickLeave();
  int number = 0;
  const QString result = SaveBLToDB(1, number);
  EXPECT_TRUE(result.startsWith(QStringLiteral("1Файлът „"))) << result.toStdString();
  EXPECT_TRUE(result.contains(QStringLiteral("се променя от друго копие на програмата")));
  EXPECT_TRUE(result.endsWith(QStringLiteral(" Line number=1")));
  // Checked before the two marks are tried, since they meet the same held lock and could add to
  // the sum.
  EXPECT_EQ(waited, 3000) << "a few seconds, counted without a clock";
  EXPECT_TRUE(failed(SetBLPrinted(1)));
  EXPECT_TRUE(failed(SetBLExported(2, 1)));
  EXPECT_EQ(readFile(kStore), before);
}

// On a full disk the writers say so in their own form and keep the store.
TEST_F(StoreMarksTest, AFullDiskIsToldInTheWritersWordsAndTheStoreIsKept) {
  threeRecords();
  const QByteArray before = readFile(kStore);
  fillSickLeave();
  const QString told = QStringLiteral("1Файлът „") + QDir::toNativeSeparators(appPath() + "/" + kStore) +
                       QStringLiteral("“ не може да бъде записан: на диска няма свободно място");
  DiskSeam::failWritesAfter(700);
  int number = 0;
  const QString saved = SaveBLToDB(1, number);
  // The failure is set up again so that the second writer meets the same full disk as the first.
  // It is lifted before the file is read back.
  DiskSeam::failWritesAfter(700);
  const QString printed = SetBLPrinted(1);
  DiskSeam::reset();
  EXPECT_TRUE(saved.startsWith(told + QStringLiteral(" Line number="))) << saved.toStdString();
  EXPECT_TRUE(printed.startsWith(told)) << printed.toStdString();
  EXPECT_EQ(readFile(kStore), before);
}

// A disk whose folders cannot be flushed after a save: each save is told as
// saved and numbers after the last, as a doctor who tries again would see.
TEST_F(StoreMarksTest, SavesOnADiskWhoseFoldersFailToFlushAreSavedOnce) {
  threeRecords();
  fillSickLeave();
  DiskSeam::failFolderFlushesWith(EIO);
  QList<int> numbers;
  for (int i = 0; i < 3; ++i) {
    int number = 0;
    EXPECT_EQ(SaveBLToDB(1, number), QStringLiteral("0"));
    numbers << number;
  }
  // Read before the reset, which puts the disk seam back for whatever follows.
  const int warnings = int(DiskSeam::warnings().size());
  DiskSeam::reset();
  // The largest number at the start is 7, written as 07, so the three saves get 8, 9 and 10. A
  // save taken for failed and repeated would leave more than the six records counted below.
  EXPECT_EQ(numbers, (QList<int>{8, 9, 10}));
  EXPECT_EQ(warnings, 3);
  XmlDoc doc;
  ASSERT_EQ(doc.load(appPath() + "/" + kStore), XmlDoc::Load::Ok);
  EXPECT_EQ(doc.root().childCount(), 6);
}

TEST_F(StoreMarksTest, AWriterWaitsForTheLockToBeLetGo) {
  threeRecords();
  auto other = std::make_unique<StoreLock>(appPath() + "/" + kStore);
  ASSERT_TRUE(other->acquire());
  int waits = 0;
  // The other lock is let go during the second wait, so the writer gets it on its next try and
  // exactly two waits are counted. The lock sits in a unique_ptr so that the waiter can end it
  // early.
  StoreLockSeam::setWaiter([&](int) {
    if (++waits == 2) other.reset();  // the other copy has saved
  });
  fillSickLeave();
  int number = 0;
  EXPECT_EQ(SaveBLToDB(1, number), QStringLiteral("0"));
  EXPECT_EQ(number, 8);
  EXPECT_EQ(waits, 2);
}

TEST_F(StoreMarksTest, TheLockOfACopyThatEndedIsTakenOver) {
  threeRecords();
  // A lock file as a copy leaves it when it is killed while it saves.
  writeFile(kStore + ".lck", "2147483000\nyovra\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  int waits = 0;
  StoreLockSeam::setWaiter([&waits](int) { ++waits; });
  EXPECT_EQ(SetBLPrinted(1), QStringLiteral("0"));
  EXPECT_EQ(leaf(0, {37}), QStringLiteral("1"));
  EXPECT_EQ(waits, 0);
  EXPECT_FALSE(QFile::exists(appPath() + "/" + kStore + ".lck")) << "the lock goes with the save";
}

TEST_F(StoreMarksTest, TwoWritersAtOnceLoseNoRecord) {
  QDir().mkpath(appPath() + "/Yovra/DB");
  // The time limit is made so long that neither writer gives up; while one holds the lock the
  // other merely yields its turn and tries again.
  StoreLockSeam::setTimeout(1 << 30);
  StoreLockSeam::setWaiter([](int) { QThread::yieldCurrentThread(); });
  const QString path = appPath() + "/" + kStore;
  // Both threads count here, so the counter is atomic, and the results are checked on the main
  // thread after both have ended.
  std::atomic<int> failures = 0;
  const auto writer = [&] {
    for (int i = 0; i < 15; ++i) {
      int number = 0;
      // The record is appended straight to the store because Qt widgets may be used on the main
      // thread only, which rules out SaveBLToDB here.
      if (BLStore::AppendRecord(path, 1, QHash<QString, QString>{}, number) != QLatin1String("0")) ++failures;
    }
  };
  std::unique_ptr<QThread> a(QThread::create(writer)), b(QThread::create(writer));
  a->start();
  b->start();
  a->wait();
  b->wait();
  EXPECT_EQ(failures, 0);
  ASSERT_EQ(recordCount(), 30);
  // A lost save would leave fewer than 30 records. Two writers reading the same largest number
  // would leave 30 records but fewer distinct numbers, which the set brings out.
  QSet<QString> numbers;
  for (int i = 0; i < 30; ++i) numbers.insert(leaf(i, {0}));
  EXPECT_EQ(numbers.size(), 30) << "every record kept its own number";
}

}  // namespace
