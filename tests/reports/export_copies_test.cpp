// The exports beside other copies of the program: a copy storing sick leaves
// while exports run, a copy killed at each step of an export, a link at the
// export file's name, and submitted marks that could not be saved in time.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "platform/core/clock.h"
#include "platform/core/msgbox.h"
#include "platform/core/submittedmarks.h"
#include "reports/core/exportfile.h"
#include "reports/exports.h"
#include "reportstest.h"

namespace {

class ExportCopiesTest : public ReportsTest {
 protected:
  // The KelvatchNumber of every row of every export file in Yovra/Export.
  QStringList filedNumbers() const {
    QStringList numbers;
    for (const QString& name : filesIn(QStringLiteral("Yovra/Export"))) {
      XmlDoc file;
      if (file.load(path(QStringLiteral("Yovra/Export/") + name)) != XmlDoc::Load::Ok) {
        numbers << QStringLiteral("<unreadable ") + name + QLatin1Char('>');
        continue;
      }
      for (const XmlNode& row : file.root().children()) numbers << row.child(1).text();
    }
    return numbers;
  }
};

TEST_F(ExportCopiesTest, SickLeavesStoredByAnotherCopyWhileExportsRunAreKeptAndFiledOnce) {
  QProcess worker;
  worker.start(QStringLiteral(YOVRA_STORETOOL),
               {appPath(), QStringLiteral("append"), QStringLiteral("20260000000"), QStringLiteral("80")});
  ASSERT_TRUE(worker.waitForStarted());
  // Exports, each in a file of its own second, for as long as the other copy stores.
  QDateTime now(QDate(2026, 3, 16), QTime(10, 0, 0));
  int exports = 0;
  // An export that found the store kept longer than it waits is only refused
  // (as the user would be told); it is tried again by the next turn.
  while (!worker.waitForFinished(1)) {
    ExportBLRecords(ClientMedInsRegNumber, now);
    now = now.addSecs(1);
    ++exports;
  }
  ASSERT_EQ(worker.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(worker.exitCode(), 0) << worker.readAllStandardError().toStdString();
  const ExportResult last = ExportBLRecords(ClientMedInsRegNumber, now);
  ASSERT_NE(last.outcome, ExportResult::Failed) << last.error.toStdString();
  const QStringList stored = QString::fromLatin1(worker.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(stored.size(), 80);

  // Every sick leave the other copy stored is in the store, once.
  XmlDoc store;
  ASSERT_EQ(store.load(path(kStore)), XmlDoc::Load::Ok);
  QStringList inStore;
  for (const XmlNode& r : store.root().children()) inStore << r.child(1).text();
  for (const QString& n : stored) EXPECT_EQ(inStore.count(n), 1) << n.toStdString();
  // Each is in exactly one export file, and so are the three of the fixture.
  const QStringList filed = filedNumbers();
  for (const QString& n : stored) EXPECT_EQ(filed.count(n), 1) << n.toStdString();
  EXPECT_EQ(filed.size(), stored.size() + 3) << exports << " exports";
  EXPECT_TRUE(filesIn(QStringLiteral("Yovra/DB")).filter(QStringLiteral(".xml.")).isEmpty());
}

// An export killed at a step: after the next start there is either no file
// and no mark, or the complete file with its records marked.
struct Kill {
  const char* kind;  // bl, lkk, bl2
  const char* step;  // where the export is killed ("none": it runs to its end)
  bool filed;        // whether the file and its marks are there after the next start
};

void PrintTo(const Kill& k, std::ostream* os) { *os << k.kind << " killed at " << k.step; }

class ExportKillTest : public ExportCopiesTest, public ::testing::WithParamInterface<Kill> {};

TEST_P(ExportKillTest, LeavesNoFileAndNoMarkOrAFileWithItsMarks) {
  const Kill& k = GetParam();
  const QString kind = QLatin1String(k.kind);
  const bool lkk = kind == QLatin1String("lkk"), again = kind == QLatin1String("bl2");
  const QString store = QLatin1String(lkk ? kLKKStore : kStore);
  const QString folder = again ? QStringLiteral("Yovra/Export2") : QStringLiteral("Yovra/Export");
  const QString name = lkk     ? QStringLiteral("eLKK_Exported_16-03-2026 10_00_00.xml")
                       : again ? QStringLiteral("Yovra_E20240000002_Exported_16-03-2026 10_00_00.xml")
                               : QStringLiteral("Yovra_Exported_16-03-2026 10_00_00.xml");
  const QString golden = lkk     ? QStringLiteral("reports/golden_eLKK_Exported.xml")
                         : again ? QStringLiteral("reports/golden_Yovra_E20240000002_Exported.xml")
                                 : QStringLiteral("reports/golden_Yovra_Exported.xml");
  const QByteArray before = readFile(store);

  QProcess copy;
  copy.start(QStringLiteral(YOVRA_STORETOOL), {appPath(), QStringLiteral("export"), kind, QLatin1String(k.step)});
  ASSERT_TRUE(copy.waitForFinished(60000));
  EXPECT_EQ(copy.exitStatus(), QLatin1String(k.step) == QLatin1String("none") ? QProcess::NormalExit
                                                                               : QProcess::CrashExit);

  SettleExportsAtStart();

  EXPECT_EQ(filesIn(QStringLiteral("Yovra/Export")).filter(QRegularExpression(QStringLiteral("^\\."))), QStringList());
  EXPECT_EQ(filesIn(QStringLiteral("Yovra/Export2")).filter(QRegularExpression(QStringLiteral("^\\."))), QStringList());
  if (!k.filed) {
    EXPECT_EQ(filesIn(folder), QStringList());
    EXPECT_EQ(readFile(store), before);
    return;
  }
  ASSERT_EQ(filesIn(folder), QStringList{name});
  EXPECT_EQ(canonical(path(folder + QLatin1Char('/') + name)), canonical(testDataPath(golden)));
  // Every record in the file is marked: the next export finds none of them.
  if (again) {
    XmlDoc after;
    ASSERT_EQ(after.load(path(store)), XmlDoc::Load::Ok);
    EXPECT_EQ(record(after, QStringLiteral("12")).child(34).text(), QStringLiteral("1"));
  } else {
    const QDateTime later(QDate(2026, 3, 16), QTime(11, 0, 0));
    const ExportResult next = lkk ? ExportLKKRecords(ClientMedInsRegNumber, later)
                                  : ExportBLRecords(ClientMedInsRegNumber, later);
    EXPECT_EQ(next.outcome, ExportResult::Nothing);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ExportKillTest,
    ::testing::Values(Kill{"bl", "Locked", false}, Kill{"bl", "PartWritten", false}, Kill{"bl", "Pending", false},
                      Kill{"bl", "Looked", false}, Kill{"bl", "MarksSaved", true}, Kill{"bl", "Placed", true}, Kill{"bl", "none", true},
                      Kill{"lkk", "Locked", false}, Kill{"lkk", "PartWritten", false},
                      Kill{"lkk", "Pending", false}, Kill{"lkk", "MarksSaved", true}, Kill{"lkk", "Placed", true},
                      Kill{"bl2", "PartWritten", false}, Kill{"bl2", "Pending", false},
                      Kill{"bl2", "MarksSaved", true}),
    [](const auto& info) { return std::string(info.param.kind) + "_" + info.param.step; });

TEST_F(ExportCopiesTest, TheNextExportSettlesWhatAKilledOneLeftBeforeItReads) {
  // Killed with its marks saved: the next export puts that file in place and
  // files none of its records again; an earlier version's part file goes.
  writeFile(QStringLiteral("Yovra/Export/.export-Ab12Cd.part"), "<?xml version=\"1.0\"?><root><Row");
  QProcess copy;
  copy.start(QStringLiteral(YOVRA_STORETOOL),
             {appPath(), QStringLiteral("export"), QStringLiteral("bl"), QStringLiteral("MarksSaved")});
  ASSERT_TRUE(copy.waitForFinished(60000));
  ASSERT_EQ(copy.exitStatus(), QProcess::CrashExit);
  Clock::advance(1000);
  ExportBL();
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Липсват данни за експорт!")});
  EXPECT_EQ(filesIn(QStringLiteral("Yovra/Export")), QStringList{QStringLiteral("Yovra_Exported_16-03-2026 10_00_00.xml")});
}

// A link at the export file's name, whether it points at a file or nowhere.
class ExportLinkTest : public ExportCopiesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ExportLinkTest, IsNeitherWrittenThroughNorReplaced) {
  const bool targetExists = GetParam();
  const QString link = path(QStringLiteral("Yovra/Export/Yovra_Exported_16-03-2026 10_00_00.xml"));
  const QString target = path(QStringLiteral("elsewhere.xml"));
  if (targetExists) writeFile(QStringLiteral("elsewhere.xml"), "someone else's file");
  QDir().mkpath(path(QStringLiteral("Yovra/Export")));
  ASSERT_TRUE(QFile::link(target, link));
  const QByteArray store = readFile(kStore);

  ExportBL();

  ASSERT_EQ(MsgBoxSeam::texts().size(), 1);
  EXPECT_TRUE(MsgBoxSeam::texts()[0].startsWith(QStringLiteral("Възникна грешка. Данните не са експортирани.")));
  EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
  EXPECT_EQ(QFile::exists(target), targetExists);
  if (targetExists) {
    EXPECT_EQ(readFile(QStringLiteral("elsewhere.xml")), QByteArray("someone else's file"));
  }
  EXPECT_EQ(readFile(kStore), store);
  EXPECT_EQ(QDir(path(QStringLiteral("Yovra/Export"))).entryList(QDir::Files | QDir::Hidden | QDir::System),
            QStringList{QFileInfo(link).fileName()});
}

INSTANTIATE_TEST_SUITE_P(Targets, ExportLinkTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ToAFile" : "Dangling"; });

// A sick leave the portal confirmed whose mark could not be saved then.
TEST_F(ExportCopiesTest, AKeptSubmittedMarkKeepsItsRecordOutOfEveryExport) {
  QString error;
  ASSERT_EQ(SubmittedMarks::Keep(path(kStore), 3, 34, error), SubmittedMarks::Keeping::Kept) << error.toStdString();
  ASSERT_EQ(SubmittedMarks::Keep(path(kStore), 3, 34, error), SubmittedMarks::Keeping::Kept)
      << "kept twice is kept once";
  ExportBL();
  // Records 1 and 12 only; 3 is marked submitted in the store.
  EXPECT_EQ(MsgBoxSeam::texts().value(0).left(18), QStringLiteral("Екоспортирани са 2"));
  XmlDoc after;
  ASSERT_EQ(after.load(path(kStore)), XmlDoc::Load::Ok);
  EXPECT_EQ(record(after, QStringLiteral("3")).child(34).text(), QStringLiteral("2"));
  EXPECT_EQ(filesIn(QStringLiteral("Yovra/DB")).filter(QStringLiteral(".submitted-")), QStringList());
}

// Another copy keeps a submitted mark while an export holds the store (the
// portal confirmed the record meanwhile). Kept before the export looks at the
// marks a last time, the mark keeps its record out of the file and the store
// marks it the portal's; kept after that, the mark finds its record exported
// and is not kept.
TEST_F(ExportCopiesTest, AMarkKeptWhileAnExportRunsKeepsItsRecordOutOrFindsItExported) {
  const struct {
    const char* what;
    ExportFile::Step at;
    bool decisions;
    int number;
    SubmittedMarks::Keeping keeping;
    int count;
    const char* stored;  // its Exported in the store afterwards
  } cases[] = {
      {"sick leaves, before the look", ExportFile::Step::Pending, false, 3, SubmittedMarks::Keeping::Kept, 2, "2"},
      {"decisions, before the look", ExportFile::Step::Pending, true, 4, SubmittedMarks::Keeping::Kept, 1, "2"},
      {"sick leaves, after it", ExportFile::Step::MarksSaved, false, 3, SubmittedMarks::Keeping::Exported, 3, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    copyFixture(QStringLiteral("reports/Yovra_DB.xml"), QLatin1String(kStore));
    copyFixture(QStringLiteral("reports/eLKK_DB.xml"), QLatin1String(kLKKStore));
    QDir(path(QStringLiteral("Yovra/Export"))).removeRecursively();
    MsgBoxSeam::clearShown();
    const QString store = path(QLatin1String(c.decisions ? kLKKStore : kStore));
    const int exportedPos = c.decisions ? 37 : 34;
    std::optional<SubmittedMarks::Keeping> keeping;
    ExportFile::StepSeam::set([&](ExportFile::Step step) {
      QString error;
      if (step == c.at && !keeping) keeping = SubmittedMarks::Keep(store, c.number, exportedPos, error);
    });
    if (c.decisions)
      ExportLKK();
    else
      ExportBL();
    ExportFile::StepSeam::set({});
    EXPECT_EQ(keeping, c.keeping);
    EXPECT_TRUE(MsgBoxSeam::texts().value(0).startsWith(QStringLiteral("Екоспортирани са %1 ").arg(c.count)))
        << MsgBoxSeam::texts().value(0).toStdString();
    XmlDoc after;
    ASSERT_EQ(after.load(store), XmlDoc::Load::Ok);
    EXPECT_EQ(record(after, QString::number(c.number)).child(exportedPos).text(), QLatin1String(c.stored));
    EXPECT_EQ(filesIn(QStringLiteral("Yovra/DB")).filter(QStringLiteral(".submitted-")), QStringList());
  }
}

// The keeping of a mark waits while an export takes its last look at the
// marks and puts its store in place: it then finds its record exported.
TEST_F(ExportCopiesTest, AMarkIsNotKeptBetweenTheExportsLastLookAndItsStore) {
  std::promise<void> waits;
  SubmittedMarksSeam::onGateWait([&waits] { waits.set_value(); });
  std::optional<SubmittedMarks::Keeping> keeping;
  std::thread other;
  bool waited = false;
  ExportFile::StepSeam::set([&](ExportFile::Step step) {
    if (step != ExportFile::Step::Looked) return;
    other = std::thread([&] {
      QString error;
      keeping = SubmittedMarks::Keep(path(kStore), 3, 34, error);
    });
    waited = waits.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  });
  ExportBL();
  ExportFile::StepSeam::set({});
  other.join();
  SubmittedMarksSeam::reset();
  EXPECT_TRUE(waited) << "the mark waited for the export";
  EXPECT_EQ(keeping, SubmittedMarks::Keeping::Exported);
  EXPECT_TRUE(MsgBoxSeam::texts().value(0).startsWith(QStringLiteral("Екоспортирани са 3 ")));
  EXPECT_EQ(filesIn(QStringLiteral("Yovra/DB")).filter(QStringLiteral(".submitted-")), QStringList());
}

TEST_F(ExportCopiesTest, AKeptSubmittedMarkIsSetAtTheNextStart) {
  QString error;
  ASSERT_EQ(SubmittedMarks::Keep(path(kLKKStore), 1, 37, error), SubmittedMarks::Keeping::Kept);
  SettleExportsAtStart();
  XmlDoc after;
  ASSERT_EQ(after.load(path(kLKKStore)), XmlDoc::Load::Ok);
  EXPECT_EQ(record(after, QStringLiteral("1")).child(37).text(), QStringLiteral("2"));
  EXPECT_EQ(filesIn(QStringLiteral("Yovra/DB")).filter(QStringLiteral(".submitted-")), QStringList());
}

}  // namespace
