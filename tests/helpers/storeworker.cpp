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
#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <csignal>
#include <cstdio>

#include "common/core/paths.h"
#include "platform/core/apppath.h"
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
  if (args.size() < 5) return 2;
  SetAppPathOverride(args[1]);
  if (args[2] == QLatin1String("append")) return Append(args[3].toLongLong(), args[4].toInt());
  if (args[2] == QLatin1String("export")) return Export(args[3], args[4]);
  return 2;
}
