// The bulk exports of sick leaves and ЛКК decisions: the files against golden
// files, the selection, the store marks, and failures that leave nothing behind.
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <algorithm>
#include <functional>

#include "platform/core/clock.h"
#include "platform/core/cp1251.h"
#include "platform/core/diskio.h"
#include "platform/core/xmlleaf.h"
#include "platform/core/msgbox.h"
#include "platform/core/submittedmarks.h"
#include "reports/core/exportfile.h"
#include "reports/exports.h"
#include "reportstest.h"
#include "reports/core/blrecord.h"
#include "sickleave/store/core/blmarks.h"
#include "sickleave/store/core/blrecord.h"
#include "support/rowprint.h"

namespace {

class ExportTest : public ReportsTest {};

const QString kFile = QStringLiteral("Yovra_Exported_16-03-2026 10_00_00.xml");

TEST_F(ExportTest, SickLeavesOfTheInstitutionGoIntoOneFileAsTheGoldenFile) {
  ExportBL();
  // Records 1 (Latin E), 3 (Cyrillic Е, empty Exported) and 12 (an annulment):
  // not 2 (online), 5 (series P), 7 (another institution) or 9 (exported).
  const QString file = path(QStringLiteral("Yovra/Export/") + kFile);
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Екоспортирани са 3 БЛ във файл ") + file});
  EXPECT_EQ(canonical(file), canonical(testDataPath(QStringLiteral("reports/golden_Yovra_Exported.xml"))));
  EXPECT_EQ(filesIn(QStringLiteral("Yovra/Export")), QStringList{kFile});  // no temporary file is left
}

TEST_F(ExportTest, TheStoreMarksExactlyTheExportedRecords) {
  XmlDoc before;
  ASSERT_EQ(before.load(path(kStore)), XmlDoc::Load::Ok);
  ExportBL();
  XmlDoc after;
  ASSERT_EQ(after.load(path(kStore)), XmlDoc::Load::Ok);
  ASSERT_EQ(after.root().childCount(), before.root().childCount());
  for (const char* n : {"1", "3", "12"}) {
    const XmlNode r = record(after, QLatin1String(n));
    EXPECT_EQ(r.child(34).text(), QStringLiteral("1")) << n;
    EXPECT_EQ(r.child(35).xml(),
              QStringLiteral("<DateExport><DateExportDay>16</DateExportDay><DateExportMonth>3</DateExportMonth>"
                             "<DateExportYear>2026</DateExportYear></DateExport>"))
        << n;
    // Everything else of the record, its Number and print marks included, is as it was.
    XmlNode expected = record(before, QLatin1String(n));
    expected.child(34).setText(QStringLiteral("1"));
    expected.child(35).child(0).setText(QStringLiteral("16"));
    expected.child(35).child(1).setText(QStringLiteral("3"));
    expected.child(35).child(2).setText(QStringLiteral("2026"));
    EXPECT_EQ(r.xml(), expected.xml()) << n;
  }
  for (const char* n : {"2", "5", "7", "9"})
    EXPECT_EQ(record(after, QLatin1String(n)).xml(), record(before, QLatin1String(n)).xml()) << n;
}

// Every leaf of a store's records (path and text) but the marks an export
// or a printing sets.
QStringList leavesButMarks(const XmlDoc& doc) {
  static const QSet<QString> marks = {"Printed",       "DateLastPrinted", "TimeLastPrinted",   "Exported",
                                      "DateExportDay", "DateExportMonth", "DateExportYear"};
  QStringList out;
  std::function<void(const XmlNode&, const QString&)> walk = [&](const XmlNode& n, const QString& at) {
    if (n.childCount() == 0) {
      if (!marks.contains(n.name())) out << at + QLatin1Char('=') + n.text();
      return;
    }
    for (const XmlNode& c : n.children()) walk(c, at + QLatin1Char('/') + c.name());
  };
  walk(doc.root(), QString());
  return out;
}

// Stores whose records lean on the document element (a namespace prefix it
// declares, a prefixed attribute, its xml:space with a comment in a record),
// in windows-1251 and in UTF-8: a sick leave is marked printed, one stored
// and the institution's exported, and the store reads back with its records
// as they were but for those marks and the new one.
TEST_F(ExportTest, StoresWhoseRecordsLeanOnTheDocumentElementAreMarkedAppendedAndExported) {
  const QByteArray fixture = readFile(QLatin1String(kStore));
  const struct {
    const char* what;
    QByteArray root, recordStart, recordEnd, kept;
  } shapes[] = {
      {"prefixed element", "<root xmlns:p=\"urn:p\">", "<RowNumber>", "<p:Note>x</p:Note></RowNumber>", "<p:Note>"},
      {"prefixed attribute", "<root xmlns:p=\"urn:p\">", "<RowNumber p:a=\"1\">", "</RowNumber>", "p:a=\"1\""},
      {"space kept, with a comment", "<root xml:space=\"preserve\">", "<RowNumber> ", " <!-- c --> </RowNumber>",
       "<!-- c -->"},
  };
  for (const auto& shape : shapes)
    for (const bool utf8 : {false, true}) {
      SCOPED_TRACE(testing::Message() << shape.what << (utf8 ? ", UTF-8" : ", windows-1251"));
      QByteArray bytes = fixture;
      bytes.replace("<root>", shape.root).replace("<RowNumber>", shape.recordStart).replace("</RowNumber>", shape.recordEnd);
      if (utf8)
        bytes = cp1251::decode(bytes).toUtf8().replace("encoding=\"windows-1251\"", "encoding=\"UTF-8\"");
      writeFile(QLatin1String(kStore), bytes);
      XmlDoc before;
      ASSERT_EQ(before.loadStore(path(kStore), "root", "RowNumber"), XmlDoc::Load::Ok) << before.errorString().toStdString();

      EXPECT_EQ(SetBLPrinted(2), QStringLiteral("0"));
      int number = 0;
      const QString appended = BLStore::AppendRecord(
          path(kStore), 1,
          QHash<QString, QString>{{"KelvatchNumber", "E20260000099"}, {"ClientMedInsRegNumber", "1234567890"}}, number);
      EXPECT_EQ(appended, QStringLiteral("0")) << appended.toStdString();
      const ExportResult exported = ExportBLRecords(QStringLiteral("1234567890"), QDateTime(QDate(2026, 3, 16), QTime(10, 0)));
      EXPECT_EQ(exported.outcome, ExportResult::Written) << exported.error.toStdString();
      EXPECT_EQ(exported.count, 4);
      QFile::remove(exported.path);

      XmlDoc after;
      ASSERT_EQ(after.loadStore(path(kStore), "root", "RowNumber"), XmlDoc::Load::Ok) << after.errorString().toStdString();
      ASSERT_EQ(after.root().childCount(), before.root().childCount() + 1);
      XmlLeaf::Remove(after.root().child(after.root().childCount() - 1));
      EXPECT_EQ(leavesButMarks(after), leavesButMarks(before));
      EXPECT_EQ(BLRecord::Named(record(after, "2"), "Printed").text(), QStringLiteral("1"));
      for (const char* n : {"1", "3", "12"})
        EXPECT_EQ(record(after, QLatin1String(n)).child(BLRecord::kExported).text(), "1") << n;
      EXPECT_EQ(readFile(QLatin1String(kStore)).count(shape.kept), before.root().childCount()) << "on every record";
    }
}

// A store large enough to be read in chunks by several threads, with picked
// records whose rows and marks are not written the plain way (an element name
// outside ASCII), texts written with references, records of every shape a
// row is copied by (groups within groups, leaves holding elements, print and
// date elements at each level, names in other letter case, marks holding
// elements), and a kept submitted mark: the file and the store come out byte
// for byte as the rows and marks made one record at a time.
TEST_F(ExportTest, ALargeStoreIsExportedAndMarkedAsOneRecordAtATime) {
  XmlDoc big;
  big.create();
  QSet<int> picked;
  int n = 0;
  for (int round = 0; round < 40; ++round) {
    XmlDoc fixture;
    ASSERT_EQ(fixture.load(path(kStore)), XmlDoc::Load::Ok);
    for (XmlNode copy : fixture.root().children()) {
      const bool picks = QStringList{"1", "3", "12"}.contains(copy.child(0).text());
      big.root().appendChild(copy);
      copy.child(0).setText(QString::number(++n));
      if (picks) picked.insert(n);
      // Records only a tree can take, in the second half of the store: the
      // first half is taken from its bytes.
      const bool late = round >= 20;
      if (picks && late && round % 9 == 4) copy.appendElement(QStringLiteral("Бележка"), QStringLiteral("не е латиница"));
      if (round % 5 == 2) copy.child(5).setText(QStringLiteral("а < б & в > г\r ā"));
      if (picks && round % 4 == 1) {
        XmlNode extra = copy.appendElement(QStringLiteral("Extra"));
        XmlNode group = extra.appendElement(QStringLiteral("G"));
        if (late) group.appendElement(QStringLiteral("L"), QStringLiteral("а")).appendElement("Deep", QStringLiteral("б & в"));
        group.appendElement(QStringLiteral("M"), QStringLiteral("б & в"));
        // A leaf of elements, copied as its text: one chunk of the first half read as a tree.
        if (round == 5) group.appendElement(QStringLiteral("L2")).appendElement("Deep", "x");
        group.appendElement(QStringLiteral("DateExportDay"), QStringLiteral("9"));
        group.appendElement(QStringLiteral("Printed"), QStringLiteral("1"));
        group.appendElement(QStringLiteral("Empty"));
        extra.appendElement(QStringLiteral("dateexportmonth"), QStringLiteral("x"));
        extra.appendElement(QStringLiteral("Printed"), QStringLiteral("1"));
        extra.appendElement(QStringLiteral("Empty"));
        copy.appendElement(QStringLiteral("PRINTED"), QStringLiteral("1"));
        copy.appendElement(QStringLiteral("number"), QStringLiteral("77"));
        copy.appendElement(QStringLiteral("Exported"));
        copy.appendElement(QStringLiteral("Number")).appendElement(QStringLiteral("Inner"), QStringLiteral("5"));
        copy.appendElement(QStringLiteral("Blank"), QString());
      }
      if (picks && late && round % 4 == 3) copy.appendElement(QStringLiteral("Note"), round % 8 == 3 ? "@>@" : "@&@");
      if (picks && late && round % 4 == 2) copy.appendElement(QStringLiteral("Empty2"));
      if (picks && late && round % 6 == 3) {
        // The marks hold elements of their own.
        copy.child(34).setText(QString());
        copy.child(34).appendElement(QStringLiteral("Was"), QStringLiteral("0"));
        copy.child(35).child(1).appendElement(QStringLiteral("Old"), QStringLiteral("3"));
      }
    }
  }
  ASSERT_TRUE(big.save(path(kStore)));
  // Some picked records written otherwise than the store's writer writes
  // them, in ways the parser reads as the same: those are read as trees.
  QByteArray stored = readFile(kStore)
                          .replace("<Note>@&gt;@</Note>", "<Note>@>@</Note>")
                          .replace("<Note>@&amp;@</Note>", "<Note>@&#38;@</Note>")
                          .replace("<Empty2/>", "<Empty2></Empty2>");
  ASSERT_GT(stored.size(), 1 << 20);
  const int submitted = *std::max_element(picked.begin(), picked.end()) / 4;  // where the bytes are taken
  ASSERT_TRUE(picked.contains(submitted) || picked.contains(submitted - 1) || picked.contains(submitted + 1));
  const int kept = picked.contains(submitted) ? submitted : picked.contains(submitted - 1) ? submitted - 1 : submitted + 1;

  // With a submitted mark kept for later, and without: the records are then
  // worked on from their bytes where they can be.
  for (const bool keep : {true, false}) {
    writeFile(kStore, stored);
    QFile::remove(path(QStringLiteral("Yovra/Export/") + kFile));
    MsgBoxSeam::clearShown();
    QString error;
    if (keep) {
      ASSERT_EQ(SubmittedMarks::Keep(path(kStore), kept, 34, error), SubmittedMarks::Keeping::Kept)
          << error.toStdString();
    }

    // The rows and marks one record at a time.
    const QDate today(2026, 3, 16);
    XmlDoc marked, rows;
    ASSERT_EQ(marked.load(path(kStore)), XmlDoc::Load::Ok);
    rows.create();
    int count = 0;
    for (XmlNode r : marked.root().children()) {
      const int number = r.child(0).text().toInt();
      if (keep && number == kept) {
        r.child(34).setText(QStringLiteral("2"));
      } else if (picked.contains(number)) {
        ExportFile::AppendCopy(rows.root(), r, ++count, today);
        ExportFile::Mark(r, 34, 35, today);
      }
    }
    QFile::remove(path(QStringLiteral("rows.xml")));
    ASSERT_TRUE(marked.save(path(QStringLiteral("marked.xml"))));
    ASSERT_TRUE(rows.saveNew(path(QStringLiteral("rows.xml"))));

    ExportBL();
    EXPECT_EQ(MsgBoxSeam::texts().value(0).section(QLatin1Char(' '), 2, 2), QString::number(count)) << keep;
    EXPECT_EQ(readFile(QStringLiteral("Yovra/Export/") + kFile), readFile(QStringLiteral("rows.xml"))) << keep;
    EXPECT_EQ(readFile(kStore), readFile(QStringLiteral("marked.xml"))) << keep;
  }
}

// The export file's pending name is flushed to the disk before the marks
// are saved: after a power cut a part file is thrown away, and the records
// marked in the store would never be filed.
TEST_F(ExportTest, ThePendingNameIsOnTheDiskBeforeTheMarksAreSaved) {
  int atPart = -1, atPending = -1;
  ExportFile::StepSeam::set([&](ExportFile::Step step) {
    if (step == ExportFile::Step::PartWritten) atPart = XmlSaveSeam::syncCount();
    if (step == ExportFile::Step::Pending) atPending = XmlSaveSeam::syncCount();
  });
  ExportBL();
  ExportFile::StepSeam::set({});
  ASSERT_GE(atPart, 0);
  EXPECT_GT(atPending, atPart);
}

TEST_F(ExportTest, ASecondExportFindsNothingAndWritesNoFile) {
  ExportBL();
  Clock::advance(1000);
  MsgBoxSeam::clearShown();
  const QByteArray store = readFile(kStore);
  ExportBL();
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Липсват данни за експорт!")});
  EXPECT_EQ(filesIn(QStringLiteral("Yovra/Export")), QStringList{kFile});
  EXPECT_EQ(readFile(kStore), store);
}

TEST_F(ExportTest, AnEmptyOrMissingStoreHasNothingToExport) {
  QFile::remove(path(kStore));
  ExportBL();
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Липсват данни за експорт!")});
  EXPECT_TRUE(filesIn(QStringLiteral("Yovra/Export")).isEmpty());
  EXPECT_FALSE(QFile::exists(path(kStore)));  // not created either
}

// Each way an export can fail leaves neither a file nor a mark.
struct Failure {
  const char* name;
  int skipSaves;  // -1: no save fails; 0 the export file's save; 1 the store's save
  bool fileExists;
  bool damagedStore;
};

void PrintTo(const Failure& c, std::ostream* os) {
  PrintRow(os, "name", c.name, "skipSaves", c.skipSaves, "fileExists", c.fileExists, "damagedStore", c.damagedStore);
}

class ExportFailureTest : public ExportTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(ExportFailureTest, LeavesNoFileAndNoMarks) {
  const Failure& f = GetParam();
  if (f.damagedStore) writeFile(kStore, "<?xml version=\"1.0\"?><root><RowNumber><Number>1</Num");
  if (f.fileExists) writeFile(QStringLiteral("Yovra/Export/") + kFile, "an earlier export");
  if (f.skipSaves >= 0) XmlSaveSeam::failNextSaveAfter(10, f.skipSaves);
  const QByteArray store = readFile(kStore);

  ExportBL();
  XmlSaveSeam::failNextSaveAfter(-1);

  const QStringList shown = MsgBoxSeam::texts();
  ASSERT_EQ(shown.size(), 1);
  // The message alone: no cause after it, no name of a file the user never sees.
  EXPECT_EQ(shown[0], QStringLiteral("Възникна грешка. Данните не са експортирани."));
  EXPECT_EQ(readFile(kStore), store);
  if (f.fileExists) {
    EXPECT_EQ(filesIn(QStringLiteral("Yovra/Export")), QStringList{kFile});
    EXPECT_EQ(readFile(QStringLiteral("Yovra/Export/") + kFile), QByteArray("an earlier export"));
  } else {
    EXPECT_TRUE(filesIn(QStringLiteral("Yovra/Export")).isEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(Failures, ExportFailureTest,
                         ::testing::Values(Failure{"ExportFileCannotBeWritten", 0, false, false},
                                           Failure{"StoreCannotBeWritten", 1, false, false},
                                           Failure{"FileOfThatSecondExists", -1, true, false},
                                           Failure{"StoreCannotBeRead", -1, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A full disk is the one cause the message names, with the file.
TEST_F(ExportTest, AFullDiskIsToldWithTheFileThatCouldNotBeWritten) {
  const QByteArray store = readFile(kStore);
  DiskSeam::failWritesAfter(100);
  ExportBL();
  DiskSeam::reset();
  const QStringList shown = MsgBoxSeam::texts();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Възникна грешка. Данните не са експортирани.\r\nФайлът „")));
  // By the name the file would have had, not the hidden one it is written under.
  EXPECT_TRUE(shown[0].endsWith(QStringLiteral("/Yovra/Export/") + kFile +
                                QStringLiteral("“ не може да бъде записан: на диска няма свободно място")))
      << shown[0].toStdString();
  EXPECT_EQ(readFile(kStore), store);
  EXPECT_TRUE(filesIn(QStringLiteral("Yovra/Export")).isEmpty());
}

// A folder whose flush fails or cannot be done. Once the store with the marks
// stands in its place the export is done and its file goes into place, with a
// warning when the store's folder failed; a failure to flush the file's name
// before that leaves no file and no mark.
TEST_F(ExportTest, AFolderFlushThatFailsNeverLosesAMarkedFile) {
  const struct {
    const char* folder;
    int errnum;
    bool exported;
    int warnings;
  } cases[] = {{"Yovra/DB", EIO, true, 1},
               {"Yovra/DB", EINVAL, true, 0},
               {"Yovra/Export", EINVAL, true, 0},
               {"Yovra/Export", EIO, false, 0}};
  const QByteArray fixture = readFile(kStore);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.folder << ", errno " << c.errnum);
    writeFile(kStore, fixture);
    QDir(path(QStringLiteral("Yovra/Export"))).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("Yovra/Export"))));
    MsgBoxSeam::clearShown();
    DiskSeam::failFolderFlushesWith(c.errnum, path(QString::fromUtf8(c.folder)));
    ExportBL();
    const QStringList warnings = DiskSeam::warnings();
    DiskSeam::reset();
    EXPECT_EQ(warnings.size(), c.warnings) << warnings.join('\n').toStdString();
    if (!c.exported) {
      EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Възникна грешка. Данните не са експортирани.")});
      EXPECT_EQ(readFile(kStore), fixture);
      EXPECT_TRUE(filesIn(QStringLiteral("Yovra/Export")).isEmpty());
      continue;
    }
    EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Екоспортирани са 3 БЛ във файл ") +
                                               path(QStringLiteral("Yovra/Export/") + kFile)});
    EXPECT_EQ(canonical(path(QStringLiteral("Yovra/Export/") + kFile)),
              canonical(testDataPath(QStringLiteral("reports/golden_Yovra_Exported.xml"))));
    EXPECT_EQ(filesIn(QStringLiteral("Yovra/Export")), QStringList{kFile});
    XmlDoc marked;
    ASSERT_EQ(marked.load(path(kStore)), XmlDoc::Load::Ok);
    for (const char* n : {"1", "3", "12"}) EXPECT_EQ(record(marked, QLatin1String(n)).child(34).text(), "1") << n;
  }
}

// On a stick (FAT or exFAT: no hard links, no rename that keeps a name) the
// export puts its file in place, and never over a file of the same name.
TEST_F(ExportTest, OnAStickTheFileGoesIntoPlaceAndNeverOverAnother) {
  DiskSeam::actAsStick();
  ExportBL();
  const QString file = path(QStringLiteral("Yovra/Export/") + kFile);
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Екоспортирани са 3 БЛ във файл ") + file});
  EXPECT_EQ(filesIn(QStringLiteral("Yovra/Export")), QStringList{kFile});
  // New sick leaves within the same second: the first file stays as it is.
  const QByteArray first = readFile(QStringLiteral("Yovra/Export/") + kFile);
  copyFixture(QStringLiteral("reports/Yovra_DB.xml"), QLatin1String(kStore));
  MsgBoxSeam::clearShown();
  ExportBL();
  DiskSeam::reset();
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Възникна грешка. Данните не са експортирани.")});
  EXPECT_EQ(readFile(QStringLiteral("Yovra/Export/") + kFile), first);
  EXPECT_EQ(filesIn(QStringLiteral("Yovra/Export")), QStringList{kFile});
}

TEST_F(ExportTest, TwoExportsInTheSameSecond) {
  ExportBL();
  const QByteArray first = readFile(QStringLiteral("Yovra/Export/") + kFile);
  // New sick leaves to export, within the same second.
  copyFixture(QStringLiteral("reports/Yovra_DB.xml"), QLatin1String(kStore));
  const QByteArray store = readFile(kStore);
  MsgBoxSeam::clearShown();
  ExportBL();
  ASSERT_EQ(MsgBoxSeam::texts().size(), 1);
  EXPECT_EQ(MsgBoxSeam::texts()[0], QStringLiteral("Възникна грешка. Данните не са експортирани."));
  EXPECT_EQ(readFile(QStringLiteral("Yovra/Export/") + kFile), first);
  EXPECT_EQ(readFile(kStore), store);  // still unexported: the next export takes them
  Clock::advance(1000);
  MsgBoxSeam::clearShown();
  ExportBL();
  EXPECT_TRUE(MsgBoxSeam::texts()[0].startsWith(QStringLiteral("Екоспортирани са 3 БЛ във файл ")));
  EXPECT_EQ(filesIn(QStringLiteral("Yovra/Export")).size(), 2);
}

TEST_F(ExportTest, LKKDecisionsOfTheInstitutionGoIntoOneFileAsTheGoldenFile) {
  ExportLKK();
  const QString file = path(QStringLiteral("Yovra/Export/eLKK_Exported_16-03-2026 10_00_00.xml"));
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Екоспортирани са 2 Тамбри във файл ") + file});
  EXPECT_EQ(canonical(file), canonical(testDataPath(QStringLiteral("reports/golden_eLKK_Exported.xml"))));
  XmlDoc after;
  ASSERT_EQ(after.load(path(kLKKStore)), XmlDoc::Load::Ok);
  const QStringList exported = {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(after.root().child(i).child(37).text(), exported[i]) << i;
  EXPECT_EQ(after.root().child(3).child(38).child(2).text(), QStringLiteral("2026"));
  EXPECT_EQ(after.root().child(2).child(38).child(2).text(), QString());
}

}  // namespace
