// A second copy of the program for the tests that run two copies at once:
// started by a test with QProcess, a data folder and a command, it does what
// the command says while the test's own process works on the same folder, and
// reports on stdout, one line per thing done.
//
// Through the registration's routines, as its windows call them:
//   storetool <data folder> register <count> <tag>  registers count doctors named tag-1 ... tag-count
//   storetool <data folder> ranges <count> <first>  enters count ranges of ten numbers from range <first>
//   storetool <data folder> issue <count>            takes count numbers from the ranges as a sick leave
//                                                    does; prints each number while it holds it
//   storetool <store path> hold [stop|kill <step> [<errno>]]
//                                                    holds the store's lock until stdin closes; stopped
//                                                    (SIGSTOP) or killed at a step of taking it
//                                                    (Created, Flocked, Written, Linked). Stopped, it
//                                                    tries once when it goes on, and says "refused"
//                                                    when the lock is another's. With errno, link(2)
//                                                    fails so and the step is that of the lock file
//                                                    made in place, after its private file's
// Through the stores and the exports alone, with no windows (no QApplication):
//   storetool <data folder> append <first> <count>   stores count sick leaves of the institution 1234567890,
//                                                    numbered E<first>, E<first + 1>, ..., each by the store
//                                                    writer under its lock; prints each number stored
//   storetool <data folder> export <bl|lkk|bl2> <step|none>
//                                                    runs that export of 16 March 2026 10:00 and ends itself
//                                                    by SIGKILL at the step, as a copy killed there would
//   storetool <store> exit <returning|inVisit>       ends while the store (document element root, records R)
//                                                    is being read: returning from main while another thread
//                                                    reads and rewrites it over and over, or by exit() from
//                                                    within a record's visit
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QTextStream>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "common/core/paths.h"
#include "common/core/shared.h"
#include "platform/core/apppath.h"
#include "platform/core/msgbox.h"
#include "platform/core/diskio.h"
#include "platform/core/storelock.h"
#include "platform/core/xmlstream.h"
#include "registration/digitrow.h"
#include "registration/frmRegistr.h"
#include "registration/numbersstore.h"
#include "registration/registrstore.h"
#include "reports/core/exportfile.h"
#include "sickleave/store/core/blrecord.h"

namespace {

// The institution whose ranges and registrations the tests fill.
const QString kInstitution = QStringLiteral("0101222222");
// The institution whose sick leaves the tests store and export.
const QString kStoreInstitution = QStringLiteral("1234567890");

void say(const QString& line) {
  std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
  std::fflush(stdout);
}

int fail(const QString& why) {
  std::fputs(qPrintable(QStringLiteral("failed: ") + why + QLatin1Char('\n')), stderr);
  return 1;
}

int registerDoctors(int count, const QString& tag) {
  frmRegistr& f = frmRegistr::instance();
  f.cboRegNames->setListIndex(f.cboRegNames->ListCount() - 1);  // "Нов потребител ..."
  FillDigitRow(f.txtBul, QStringLiteral("123456786"));
  FillDigitRow(f.txtBolnicaNom, kInstitution);
  f.txtLZIme->setText(QStringLiteral("МБАЛ"));
  f.cboBolOblast->setListIndex(0);
  f.txtBolNasMiasto->setText(QStringLiteral("Благоевград"));
  f.txtBolAddress->setText(QStringLiteral("ул. Яне Сандански 1"));
  f.optLekar->setValue(true);
  f.txtImena->setText(QStringLiteral("Георги"));
  f.txtImena_prezime->setText(QStringLiteral("Иванов"));
  FillDigitRow(f.txtEGN, QStringLiteral("7501010010"));
  f.chkEGN->setValue(1);
  FillDigitRow(f.txtUIN, QStringLiteral("2300001234"));
  for (int i = 1; i <= count; ++i) {
    const QString name = tag + QLatin1Char('-') + QString::number(i);
    f.txtImena_fam->setText(name);
    if (!SaveRegistr(f)) return fail(MsgBoxSeam::texts().join(QLatin1Char('\n')));
    say(name);
  }
  return 0;
}

int enterRanges(int count, int first) {
  for (int i = 0; i < count; ++i) {
    // Ten numbers per range, each range its own block of a thousand.
    const qint64 from = 20260000000LL + qint64(first + i) * 1000;
    const QString result = SaveDiapNum(QString::number(from), QString::number(from + 9));
    if (result != QLatin1String("0")) return fail(result.mid(1));
    say(QString::number(from));
  }
  return 0;
}

int issueNumbers(int count) {
  for (int issued = 0; issued < count;) {
    int diap = 0;
    const QString next = GetNextNum(diap);
    if (next.isEmpty()) return fail(QStringLiteral("no free number"));
    const QString number = QStringLiteral("E") + next;
    NumberClaim claim;
    QString why;
    switch (claim.claim(number, diap, why)) {
      case NumberClaim::Result::Taken:
        continue;  // the other copy was first: take the next one, as the user is told to
      case NumberClaim::Result::Failed:
        return fail(why);
      case NumberClaim::Result::Held:
        break;
    }
    say(number);  // the sick leave stored under it
    const QString recorded = claim.record(number, diap);
    if (recorded != QLatin1String("0")) return fail(recorded.mid(1));
    ++issued;
  }
  return 0;
}

int holdLock(const QString& storePath, const QString& how, const QString& step, int linkFailure) {
  static const QStringList steps = {"Created", "Flocked", "Written", "Linked"};
  const int at = steps.indexOf(step);
  if (!how.isEmpty() && at < 0) return fail(QStringLiteral("unknown step ") + step);
  DiskSeam::failLinksWith(linkFailure);
  if (!how.isEmpty()) {
    const int signal = how == QLatin1String("kill") ? SIGKILL : SIGSTOP;
    // Where links fail the private file's steps come first, and are passed.
    // Once: a stopped copy that goes on may make its lock file again.
    StoreLockSeam::setStepHook([at, signal, passes = linkFailure != 0 ? 1 : 0](StoreLockSeam::Step reached) mutable {
      if (int(reached) == at && passes-- == 0) ::raise(signal);
    });
    // Once it goes on, one look: the lock is another's or it is this one's.
    StoreLockSeam::setTimeout(0);
  }
  StoreLock lock(storePath);
  if (!lock.acquire()) {
    if (!how.isEmpty()) {
      say(QStringLiteral("refused"));
      return 0;
    }
    return fail(lock.errorString());
  }
  say(QStringLiteral("held"));
  QTextStream in(stdin);
  while (!in.atEnd()) in.readLine();
  return 0;
}

int appendSickLeaves(qint64 first, int count) {
  for (int i = 0; i < count; ++i) {
    const QString number = QStringLiteral("E%1").arg(first + i, 11, 10, QLatin1Char('0'));
    const QHash<QString, QString> values = {{QStringLiteral("KelvatchNumber"), number},
                                            {QStringLiteral("ClientMedInsRegNumber"), kStoreInstitution},
                                            {QStringLiteral("FirstName"), QStringLiteral("Иван")}};
    // Another copy may keep the store longer than the writer waits: tried
    // again, as a user would, until it is stored.
    for (int tries = 0;; ++tries) {
      int newNumber = 0;
      const QString res = BLStore::AppendRecord(PathBLStore(), 0, values, newNumber);
      if (res.startsWith(QLatin1Char('0'))) break;
      if (tries == 50) return fail(number + QStringLiteral(": ") + res);
    }
    say(number);
  }
  return 0;
}

int exportKilledAt(const QString& kind, const QString& killAt) {
  static const QHash<QString, ExportFile::Step> steps = {
      {QStringLiteral("Locked"), ExportFile::Step::Locked},
      {QStringLiteral("PartWritten"), ExportFile::Step::PartWritten},
      {QStringLiteral("Pending"), ExportFile::Step::Pending},
      {QStringLiteral("Looked"), ExportFile::Step::Looked},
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
    r = ExportBLRecords(kStoreInstitution, now);
  else if (kind == QLatin1String("lkk"))
    r = ExportLKKRecords(kStoreInstitution, now);
  else
    r = ExportBLRecordAgain(QStringLiteral("E20240000002"), 12, 1, kStoreInstitution, now);
  say(QStringLiteral("%1 %2").arg(int(r.outcome)).arg(r.count));
  return r.outcome == ExportResult::Failed ? 1 : 0;
}

int exitWhileReading(const QString& store, const QString& how) {
  if (how == QLatin1String("inVisit")) {
    int visited = 0;
    QString error;
    ScanStore(store, QStringLiteral("root"), QStringLiteral("R"),
              [&](const XmlNode&) {
                if (++visited == 1000) std::exit(0);
                return true;
              },
              error);
    return fail(QStringLiteral("the visit never came"));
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

}  // namespace

int main(int argc, char** argv) {
  // The store and export commands are the core alone, as a copy without windows.
  const QByteArray command = argc > 2 ? QByteArray(argv[2]) : QByteArray();
  if (command == "append" || command == "export" || command == "exit") {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) return 2;
    if (command == "exit") return exitWhileReading(args[1], args[3]);
    if (args.size() < 5) return 2;
    SetAppPathOverride(args[1]);
    if (command == "append") return appendSickLeaves(args[3].toLongLong(), args[4].toInt());
    return exportKilledAt(args[3], args[4]);
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  if (args.size() < 3) return fail(QStringLiteral("usage: storetool <folder> <command> [count] [tag]"));
  MsgBoxSeam::startScript();  // a message is a failure to report, never a window to wait on
  if (command == "hold") return holdLock(args[1], args.value(3), args.value(4), args.value(5).toInt());
  SetAppPathOverride(args[1]);
  ClientMedInsRegNumber = kInstitution;
  const int count = args.value(3).toInt();
  if (command == "register") return registerDoctors(count, args.value(4));
  if (command == "ranges") return enterRanges(count, args.value(4).toInt());
  if (command == "issue") return issueNumbers(count);
  return fail(QStringLiteral("unknown command ") + args[2]);
}
