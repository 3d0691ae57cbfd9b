// A second copy of the program's store routines, started by the tests with
// QProcess: it works on the data folder it is given while the test's own
// process works on the same folder, or ends itself by SIGKILL at a chosen
// step, as a copy killed there would.
//
//   storeworker <folder> append <first> <count>
//     stores count sick leaves of the institution 1234567890, numbered
//     E<first>, E<first + 1>, ..., each by the store writer under its lock,
//     and prints the number of each one stored.
//   storeworker <folder> export <bl|lkk|bl2> <step|none>
//     runs that export of 16 March 2026 10:00 and is killed at the step.
//   storeworker <store> exit <returning|inVisit>
//     ends while the store (document element root, records R) is being
//     read: returning from main while another thread reads and rewrites it
//     over and over, or by exit() from within a record's visit.
#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "common/core/paths.h"
#include "platform/core/apppath.h"
#include "platform/core/xmlstream.h"
#include "reports/core/exportfile.h"
#include "sickleave/store/core/blrecord.h"

namespace {

const QString kInstitution = QStringLiteral("1234567890");

int Append(qint64 first, int count) {
  for (int i = 0; i < count; ++i) {
    const QString number = QStringLiteral("E%1").arg(first + i, 11, 10, QLatin1Char('0'));
    const QHash<QString, QString> values = {{QStringLiteral("KelvatchNumber"), number},
                                            {QStringLiteral("ClientMedInsRegNumber"), kInstitution},
                                            {QStringLiteral("FirstName"), QStringLiteral("Иван")}};
    // Another copy may keep the store longer than the writer waits: tried
    // again, as a user would, until it is stored.
    for (int tries = 0;; ++tries) {
      int newNumber = 0;
      const QString res = BLStore::AppendRecord(PathBLStore(), 0, values, newNumber);
      if (res.startsWith(QLatin1Char('0'))) break;
      if (tries == 50) {
        fprintf(stderr, "%s: %s\n", qPrintable(number), res.toUtf8().constData());
        return 1;
      }
    }
    printf("%s\n", qPrintable(number));
    fflush(stdout);
  }
  return 0;
}

int ExitWhileReading(const QString& store, const QString& how) {
  if (how == QLatin1String("inVisit")) {
    int visited = 0;
    QString error;
    ScanStore(store, QStringLiteral("root"), QStringLiteral("R"),
              [&](const XmlNode&) {
                if (++visited == 1000) std::exit(0);
                return true;
              },
              error);
    return 1;  // the visit never came
  }
  static std::atomic<bool> reading = false;
  std::thread([store] {
    for (;;) {
      QString error;
      ScanStore(store, QStringLiteral("root"), QStringLiteral("R"),
                [&](const XmlNode&) {
                  reading = true;
                  return true;
                },
                error);
      StoreRewrite(store, QStringLiteral("root"), QStringLiteral("R"))
          .run(false, [](XmlNode) { return false; }, [](XmlNode) { return true; });
    }
  }).detach();
  while (!reading) std::this_thread::yield();
  return 0;
}

int Export(const QString& kind, const QString& killAt) {
  static const QHash<QString, ExportFile::Step> steps = {
      {QStringLiteral("Locked"), ExportFile::Step::Locked},
      {QStringLiteral("PartWritten"), ExportFile::Step::PartWritten},
      {QStringLiteral("Pending"), ExportFile::Step::Pending},
      {QStringLiteral("MarksSaved"), ExportFile::Step::MarksSaved},
      {QStringLiteral("Placed"), ExportFile::Step::Placed}};
  if (steps.contains(killAt)) {
    const ExportFile::Step at = steps.value(killAt);
    ExportFile::StepSeam::set([at](ExportFile::Step step) {
      if (step == at) ::raise(SIGKILL);
    });
  }
  const QDateTime now(QDate(2026, 3, 16), QTime(10, 0, 0));
  ExportResult r;
  if (kind == QLatin1String("bl"))
    r = ExportBLRecords(kInstitution, now);
  else if (kind == QLatin1String("lkk"))
    r = ExportLKKRecords(kInstitution, now);
  else
    r = ExportBLRecordAgain(QStringLiteral("E20240000002"), 12, 1, kInstitution, now);
  printf("%d %d\n", int(r.outcome), r.count);
  return r.outcome == ExportResult::Failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 4) return 2;
  SetAppPathOverride(args[1]);
  if (args[2] == QLatin1String("append")) return Append(args[3].toLongLong(), args.value(4).toInt());
  if (args[2] == QLatin1String("export")) return Export(args[3], args.value(4));
  if (args[2] == QLatin1String("exit")) return ExitWhileReading(args[1], args[3]);
  return 2;
}
