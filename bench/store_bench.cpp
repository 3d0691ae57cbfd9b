// The stores at a size (YOVRA_BENCH_COUNT records each: sick leaves, ЛКК
// decisions and insured persons): each routine beside one raw libxml2 parse
// (+ save) of the same file and beside its streaming limit, taken in turns in
// the same process after one round that is not timed: a SAX scan of the file for a routine that only reads, a
// read + copy + fsync + rename of it for one that writes (read once and copied
// into two files for the export, which writes its file beside the store and
// the store). The report window over the whole store has limits of its own:
// the preview's first page beside the report's data (BuildSpravka of the same
// records), the report written as PDF beside the same texts drawn straight by
// a PDF writer. Run through scripts/bench.sh, one benchmark per process, so
// that the peak memory of each is its own.
//
//   yovra_bench --generate DIR       writes the stores into DIR
//   YOVRA_BENCH_DIR=DIR yovra_bench  runs the benchmarks on them
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "common/core/shared.h"
#include "platform/core/apppath.h"
#include "platform/core/msgbox.h"
#include "platform/core/xmlstream.h"
#include "platform/ui/bandedreport.h"
#include "platform/ui/form.h"
#include "reports/makespravka.h"
#include "reports/rptBigReport.h"
#include "sickleave/forms/frmBList2014Osiguren.h"
#include "sickleave/forms/frmTarvelist2014.h"
#include "common/core/paths.h"
#include "lkk/store/core/lkkfind.h"
#include "lkk/store/core/lkkrecord.h"
#include "reports/core/blcorr.h"
#include "reports/core/blprint.h"
#include "reports/core/exportfile.h"
#include "reports/core/spravka.h"
#include "sickleave/store/blstore.h"
#include "lkkstore/samples.h"
#include "storegen.h"

namespace {

// The records of each store: 32,767, or fewer (YOVRA_BENCH_COUNT, the same
// count given to --generate).
int g_full = 32767;

// The generated stores: full/ (32,767 records each), save/ (32,766), export/
// (the sick leaves, none exported), work/ (the one changed).
QString g_dir;

QString Full(const QString& file) { return g_dir + "/full/Yovra/DB/" + file; }
QString Work(const QString& file) { return g_dir + "/work/Yovra/DB/" + file; }
const QString kBL = QStringLiteral("Yovra_DB.xml");
const QString kPersonsFile = QStringLiteral("Yovra_Person_DB.xml");
const QString kLKK = QStringLiteral("eLKK_DB.xml");
const QString kInstitution = QStringLiteral("2201111001");

// A fresh copy of a store where the routines work on it.
void Restore(const QString& from, const QString& file) {
  QFile::remove(Work(file));
  QFile::copy(from, Work(file));
}

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKB(const char* field) {
  long kb = 0;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, field, length) == 0 && line[length] == ':') kb = std::atol(line + length + 1);
    std::fclose(f);
  }
  return kb;
}

// The peak memory of one run of an operation: the highest resident memory of
// the process while it runs (VmHWM, set back to the resident memory just
// before through /proc/self/clear_refs) less the resident memory before.
class PeakMemory {
 public:
  PeakMemory() {
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
      reset_ = std::fputs("5", f) >= 0;
      reset_ = std::fclose(f) == 0 && reset_;
    }
    before_ = StatusKB("VmRSS");
    if (!reset_) before_ = std::max(before_, StatusKB("VmHWM"));
  }
  double megabytes() const { return double(std::max(0L, StatusKB("VmHWM") - before_)) / 1024.0; }

 private:
  bool reset_ = false;
  long before_ = 0;
};

// The sick leave the writer stores: typed as in the entry form.
void FillForms() {
  ClientMedInsRegNumber = QStringLiteral("2201111001");
  BLMode = 1;
  frmTarvelist2014& f = frmTarvelist2014::instance();
  const QString egn = QStringLiteral("8505104567");
  for (int i = 0; i < 10; ++i) f.txtEGN[i]->setText(egn.mid(i, 1));
  f.chkEGN->setValue(1);
  f.chkM->setValue(1);
  f.txtDiagMKBtxt->setText(QStringLiteral("Остър назофарингит (хрема)"));
  f.chkSickMode[3]->setValue(1);
  frmBList2014Osiguren& d = frmBList2014Osiguren::instance();
  d.txtEGNIme1->setText(QStringLiteral("Петър"));
  d.txtEGNIme3->setText(QStringLiteral("Петров"));
  d.txtFirmName->setText(QStringLiteral("„Завод“ ООД"));
}

// ---------------------------------------------------------------- raw libxml2

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// One raw parse of a file, and with save its save over the same path.
void Raw(const QByteArray& path, bool save) {
  xmlDocPtr doc = xmlReadFile(path.constData(), nullptr, XML_PARSE_NOBLANKS | XML_PARSE_NONET);
  if (save) xmlSaveFileEnc(path.constData(), doc, "windows-1251");
  xmlFreeDoc(doc);
}

// The streaming limit of a routine that reads: one SAX pass over the file
// that builds nothing.
void SaxScan(const QByteArray& path) {
  xmlSAXHandler sax{};
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                          const xmlChar**) {};
  sax.endElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*) {};
  sax.characters = [](void*, const xmlChar*, int) {};
  xmlSAXUserParseFile(&sax, nullptr, path.constData());
}

// The streaming limit of a routine that writes: the file read and copied into
// new files beside it (one for each file the routine writes), each flushed to
// the disk and renamed, the first over the file.
void CopyOver(const QByteArray& path, int files) {
  const int in = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  std::vector<int> out;
  for (int i = 0; i < files; ++i) {
    const QByteArray temporary = path + ".copy" + QByteArray::number(i);
    out.push_back(::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  }
  static char block[1 << 20];
  ssize_t n = 0;
  while ((n = ::read(in, block, sizeof block)) > 0)
    for (int fd : out)
      if (::write(fd, block, size_t(n)) != n) break;
  for (int fd : out) {
    ::fsync(fd);
    ::close(fd);
  }
  ::close(in);
  for (int i = 0; i < files; ++i)
    ::rename((path + ".copy" + QByteArray::number(i)).constData(),
             i == 0 ? path.constData() : (path + ".copied" + QByteArray::number(i)).constData());
  QByteArray folder = path.left(path.lastIndexOf('/'));
  const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ::fsync(dir);
  ::close(dir);
}

void RawAlone(benchmark::State& state, const QString& file, bool save) {
  Restore(Full(file), file);
  const QByteArray path = QFile::encodeName(Work(file));
  for (auto _ : state) {
    const PeakMemory peak;
    Raw(path, save);
    state.counters["peak_MB"] = peak.megabytes();
  }
}

void BM_RawParseSave_BL(benchmark::State& s) { RawAlone(s, kBL, true); }
void BM_RawParse_BL(benchmark::State& s) { RawAlone(s, kBL, false); }
void BM_RawParseSave_Persons(benchmark::State& s) { RawAlone(s, kPersonsFile, true); }
void BM_RawParse_Persons(benchmark::State& s) { RawAlone(s, kPersonsFile, false); }
void BM_RawParseSave_LKK(benchmark::State& s) { RawAlone(s, kLKK, true); }
void BM_RawParse_LKK(benchmark::State& s) { RawAlone(s, kLKK, false); }

// ---------------------------------------------------------------- the routines

// A routine beside its raw counterpart and its streaming limit, taken in
// turns in the same process so that all meet the same load of the machine:
// ratio is the routine's time over the raw time, limit_ratio over the limit's.
// The memory is the routine's own peak in its first run. writes: how many
// files the routine writes, each the size of the store (none: it only reads).
// limit, when given, is the routine's limit instead of the store's scan or copy.
template <class F>
void BesideRaw(benchmark::State& state, const QString& from, const QString& file, int writes, F routine,
               const std::function<void()>& ownLimit = {}) {
  const bool changes = writes > 0;
  FillForms();
  Restore(from, file);
  const auto copyOf = [&](const char* suffix) {
    const QString name = Work(file) + QLatin1String(suffix);
    QFile::remove(name);
    QFile::copy(from, name);
    return QFile::encodeName(name);
  };
  const QByteArray rawPath = copyOf(".raw"), limitPath = copyOf(".limit");
  double routineTotal = 0, rawTotal = 0, limitTotal = 0;
  int turn = 0;
  bool timed = false;  // the first round is not
  const auto raw = [&] {
    const Clock::time_point t = Clock::now();
    Raw(rawPath, changes);
    if (timed) rawTotal += Seconds(t);
  };
  const auto limit = [&] {
    const Clock::time_point t = Clock::now();
    if (ownLimit)
      ownLimit();
    else if (changes)
      CopyOver(limitPath, writes);
    else
      SaxScan(limitPath);
    if (timed) limitTotal += Seconds(t);
  };
  const auto run = [&] {
    const PeakMemory peak;
    const Clock::time_point t = Clock::now();
    const QString result = routine();
    const double took = Seconds(t);
    if (result.startsWith(QLatin1Char('1'))) state.SkipWithError(result.toUtf8().constData());
    if (!timed) {
      state.counters["peak_MB"] = peak.megabytes();
      return;
    }
    state.SetIterationTime(took);
    routineTotal += took;
  };
  // One round untimed first, the memory counted there: the first of the
  // three to run in a fresh process meets memory the system has not handed
  // out yet (the pages of a new file among them), which the others then
  // take as it is freed.
  if (changes) Restore(from, file);
  run(), raw(), limit();
  timed = true;
  for (auto _ : state) {
    if (changes) Restore(from, file);
    // The one that runs first after another's memory was freed meets a
    // different heap: the order changes from run to run.
    switch (turn++ % 3) {
      case 0:
        run(), raw(), limit();
        break;
      case 1:
        raw(), limit(), run();
        break;
      default:
        limit(), run(), raw();
        break;
    }
  }
  state.counters["raw_ms"] = rawTotal * 1000.0 / double(state.iterations());
  state.counters["ratio"] = routineTotal / rawTotal;
  state.counters["limit_ms"] = limitTotal * 1000.0 / double(state.iterations());
  state.counters["limit_ratio"] = routineTotal / limitTotal;
}

template <class F>
void Changing(benchmark::State& state, const QString& from, const QString& file, F routine, int files = 1) {
  BesideRaw(state, from, file, files, routine);
}

template <class F>
void Reading(benchmark::State& state, const QString& file, F routine, const std::function<void()>& limit = {}) {
  Restore(Full(kBL), kBL);
  Restore(Full(kPersonsFile), kPersonsFile);
  Restore(Full(kLKK), kLKK);
  BesideRaw(state, Full(file), file, 0, routine, limit);
}

void BM_SaveBLToDB(benchmark::State& s) {
  // The full store less its last record: one more record still has a number.
  Changing(s, g_dir + "/save/Yovra/DB/" + kBL, kBL, [] {
    int n = 0;
    return SaveBLToDB(1, n);
  });
}
void BM_SetBLExported(benchmark::State& s) {
  Changing(s, Full(kBL), kBL, [] { return SetBLExported(2, g_full); });
}
void BM_SetBLPrinted(benchmark::State& s) {
  Changing(s, Full(kBL), kBL, [] { return SetBLPrinted(g_full); });
}
void BM_SaveOsigurenDB(benchmark::State& s) {
  Changing(s, Full(kPersonsFile), kPersonsFile, [] { return SaveOsigurenDB(); });
}
void BM_LoadBLFromDB(benchmark::State& s) {
  Reading(s, kBL, [] {
    int annulled = 0;
    return LoadBLFromDB(QStringLiteral("KelvatchNumber"), StoreGen::NumberOf(g_full), annulled, QString(), QString());
  });
}
void BM_LoadBLFromDB_ThreeKeys(benchmark::State& s) {
  Reading(s, kBL, [] {
    int annulled = 0;
    return LoadBLFromDB(QStringLiteral("KelvatchNumber"), StoreGen::NumberOf(g_full), annulled,
                        StoreGen::EgnOf(g_full % 20000) + "0", QStringLiteral("2201111001"));
  });
}
void BM_CheckBLNull(benchmark::State& s) {
  Reading(s, kBL, [] {
    int found = 0;
    return CheckBLNull(StoreGen::NumberOf(g_full), found, QString());
  });
}
void BM_FindBLCorr(benchmark::State& s) {
  Reading(s, kBL, [] {
    QString date, egn;
    return FindBLCorr(StoreGen::NumberOf(g_full), QStringLiteral("2201111001"), date, egn);
  });
}
void BM_LoadOsigurenDB(benchmark::State& s) {
  Reading(s, kPersonsFile, [] { return LoadOsigurenDB(StoreGen::EgnOf(g_full - 1) + "0"); });
}

// ---- the ЛКК decision store

// The decision the writer stores: the one the store's tests give it, with the
// next certificate number.
LKKRecord Decision() {
  LKKRecord r = sampleDecision();
  r.certificateNumber = StoreGen::DecisionOf(g_full);
  return r;
}

void BM_AppendLKKRecord(benchmark::State& s) {
  // The full store less its last record: one more record still has a number.
  Changing(s, g_dir + "/save/Yovra/DB/" + kLKK, kLKK, [] {
    int n = 0;
    return AppendLKKRecord(Decision(), n);
  });
}
void BM_FindLKKInDB(benchmark::State& s) {
  Reading(s, kLKK, [] {
    int annulled = 0;
    return FindLKKInDB(QStringLiteral("LKKCertificateNumber"), StoreGen::DecisionOf(g_full), annulled,
                       QStringLiteral("DateIssued"), QStringLiteral("10032026"));
  });
}
void BM_SetLKKExported(benchmark::State& s) {
  Changing(s, Full(kLKK), kLKK, [] { return SetLKKExported(2, g_full); });
}

// ---- the reports over the sick-leave store

QString ReportStatus(const Spravka& r) { return r.status; }

void BM_Spravka_DateIssued(benchmark::State& s) {
  Reading(s, kBL, [] {
    return ReportStatus(BuildSpravka(QStringLiteral("DateIssued"), QStringLiteral("2026-03-01"),
                                     QStringLiteral("2026-03-31"), QString(), kInstitution));
  });
}
void BM_Spravka_Identifier(benchmark::State& s) {
  Reading(s, kBL, [] {
    return ReportStatus(
        BuildSpravka(QStringLiteral("Insured"), StoreGen::EgnOf(g_full % 20000), QString(), QString(), kInstitution));
  });
}
void BM_Spravka_Names(benchmark::State& s) {
  Reading(s, kBL, [] {
    return ReportStatus(BuildSpravka(QStringLiteral("Insured"), QStringLiteral("Цветелина"),
                                     QStringLiteral("Атанасова"), QStringLiteral("Белчева"), kInstitution));
  });
}
void BM_Spravka_Number(benchmark::State& s) {
  Reading(s, kBL, [] {
    return ReportStatus(
        BuildSpravka(QStringLiteral("KelvatchNumber"), StoreGen::NumberOf(g_full), QString(), QString(), kInstitution));
  });
}
void BM_Spravka_Incapacity(benchmark::State& s) {
  Reading(s, kBL, [] {
    return ReportStatus(BuildSpravka(QStringLiteral("SickLeaveStartDate"), QStringLiteral("2026-03-01"),
                                     QStringLiteral("2026-03-31"), QString(), kInstitution));
  });
}
// ---- the report window over the whole store

// The report of every sick leave of the year, as "Справки" makes it.
Spravka WholeYear() {
  return BuildSpravka(QStringLiteral("DateIssued"), QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"),
                      QString(), kInstitution);
}

// From "Справка" to the report's first page on the screen, through the
// program's own path; its limit is the report's data alone.
void BM_ReportPreview(benchmark::State& s) {
  ModalSeam::setTestMode(true);
  Reading(
      s, kBL,
      [] {
        int pages = 0;
        ModalSeam::onNextModal([&pages](Form& f) {
          BandedReportSeam::resetPagesPainted();
          while (BandedReportSeam::pagesPainted() == 0 && f.isVisible()) QCoreApplication::processEvents();
          pages = static_cast<rptBigReport&>(f).pageCount();
          f.Hide();
        });
        ClientMedInsRegNumber = kInstitution;
        const QString status = MakeSpravka(QStringLiteral("DateIssued"), QStringLiteral("2026-01-01"),
                                           QStringLiteral("2026-12-31"), QString());
        return pages > 0 ? status : QStringLiteral("1the report was not shown");
      },
      [] { WholeYear(); });
}

// The same texts and lines at the same places in the same fonts as the
// report's pages, drawn straight onto a PDF writer: what writing the PDF
// itself costs.
void BarePdf(const BandedReport& report, const QString& path) {
  QPdfWriter pdf(path);
  BandedReportRender::SetupPrinter(report, pdf);
  const ReportPages pages(report, pdf.pageLayout());
  const double scale = pdf.resolution() / 1440.0;
  QPainter p(&pdf);
  const auto section = [&](const ReportSection& section, int y, int row) {
    for (const ReportItem& i : section.items) {
      const QRectF box(i.left * scale, (y + i.top) * scale, i.width * scale, i.height * scale);
      if (i.type == ReportItem::Rule) {
        p.drawLine(box.topLeft(), box.topRight());
      } else {
        p.setFont(i.font);
        p.drawText(box, int(i.align) | Qt::TextWordWrap, i.type == ReportItem::Field ? report.data->value(row, i.name) : i.text);
      }
    }
  };
  for (int n = 0; n < pages.count(); ++n) {
    if (n > 0) pdf.newPage();
    const ReportPage& page = pages.page(n);
    int y = page.reportHeader ? report.reportHeader.height : 0;
    if (page.reportHeader) section(report.reportHeader, 0, -1);
    for (int row = page.firstRow; row < page.firstRow + page.rowCount; ++row, y += report.detail.height)
      section(report.detail, y, row);
    section(report.pageFooter, int(pages.paper().paintRect(QPageLayout::Inch).height() * 1440) - report.pageFooter.height, -1);
  }
}

// The whole store's report written as PDF from the report window; its limit
// is the bare PDF writer.
void BM_ReportPdf(benchmark::State& s) {
  Restore(Full(kBL), kBL);
  const Spravka year = WholeYear();
  rptBigReport::unload();
  rptBigReport& r = rptBigReport::instance();
  r.setDataSource(year.table);
  r.setOrientation(QPageLayout::Landscape);
  const QString pdf = g_dir + "/work/report.pdf", bare = g_dir + "/work/bare.pdf";
  Reading(
      s, kBL, [&r, &pdf] {
        QString error;
        return r.SavePdf(pdf, &error) ? QStringLiteral("0") : QStringLiteral("1") + error;
      },
      [&r, &bare] { BarePdf(r.report(), bare); });
  s.counters["pages"] = r.pageCount();
  rptBigReport::unload();
}

void BM_ExportBLRecords(benchmark::State& s) {
  // A copy of the store whose every record is still to be filed.
  Changing(s, g_dir + "/export/Yovra/DB/" + kBL, kBL, [] {
    const QDateTime at(QDate(2026, 3, 10), QTime(10, 0));
    QFile::remove(g_dir + "/work/Yovra/Export/Yovra_Exported_" + ExportFile::Stamp(at) + ".xml");
    const ExportResult r = ExportBLRecords(kInstitution, at);
    if (r.outcome != ExportResult::Written) return QStringLiteral("1") + r.error;
    return r.count == g_full ? QStringLiteral("0") : QStringLiteral("1%1 records exported").arg(r.count);
  }, 2);  // the export file and the store
}
void BM_FindBLForPrint(benchmark::State& s) {
  Reading(s, kBL, [] {
    BLPrintData data;
    return LoadBLPrintData(QStringLiteral("KelvatchNumber"), StoreGen::NumberOf(g_full), 0, data);
  });
}

// Each order of a routine, its raw parse and its limit once (fewer through
// YOVRA_BENCH_ITERATIONS when the full stores take too long).
int Iterations() {
  const int asked = qEnvironmentVariableIntValue("YOVRA_BENCH_ITERATIONS");
  return asked > 0 ? asked : 3;
}

void Register() {
  const std::pair<const char*, void (*)(benchmark::State&)> all[] = {
      {"BM_RawParseSave_BL", BM_RawParseSave_BL},
      {"BM_RawParse_BL", BM_RawParse_BL},
      {"BM_RawParseSave_Persons", BM_RawParseSave_Persons},
      {"BM_RawParse_Persons", BM_RawParse_Persons},
      {"BM_SaveBLToDB", BM_SaveBLToDB},
      {"BM_LoadBLFromDB", BM_LoadBLFromDB},
      {"BM_LoadBLFromDB_ThreeKeys", BM_LoadBLFromDB_ThreeKeys},
      {"BM_CheckBLNull", BM_CheckBLNull},
      {"BM_FindBLCorr", BM_FindBLCorr},
      {"BM_SetBLExported", BM_SetBLExported},
      {"BM_SetBLPrinted", BM_SetBLPrinted},
      {"BM_SaveOsigurenDB", BM_SaveOsigurenDB},
      {"BM_LoadOsigurenDB", BM_LoadOsigurenDB},
      {"BM_RawParseSave_LKK", BM_RawParseSave_LKK},
      {"BM_RawParse_LKK", BM_RawParse_LKK},
      {"BM_AppendLKKRecord", BM_AppendLKKRecord},
      {"BM_FindLKKInDB", BM_FindLKKInDB},
      {"BM_SetLKKExported", BM_SetLKKExported},
      {"BM_Spravka_DateIssued", BM_Spravka_DateIssued},
      {"BM_Spravka_Identifier", BM_Spravka_Identifier},
      {"BM_Spravka_Names", BM_Spravka_Names},
      {"BM_Spravka_Number", BM_Spravka_Number},
      {"BM_Spravka_Incapacity", BM_Spravka_Incapacity},
      {"BM_ExportBLRecords", BM_ExportBLRecords},
      {"BM_ReportPreview", BM_ReportPreview},
      {"BM_ReportPdf", BM_ReportPdf},
      {"BM_FindBLForPrint", BM_FindBLForPrint},
  };
  for (const auto& [name, fn] : all) {
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(name, fn);
    // The whole store's report takes half a minute as PDF: two rounds tell enough.
    const bool slow = QByteArray(name) == "BM_ReportPdf";
    b->Unit(benchmark::kMillisecond)->Iterations(slow ? std::min(2, Iterations()) : Iterations());
    if (!QByteArray(name).startsWith("BM_Raw")) b->UseManualTime();
  }
}

// The memory a process keeps, once idle again, from readying the threads
// that read large stores ("ready"), from a pass over the full store ("pass":
// a look-up that reads it whole), or from both in turn ("ready,pass"):
// printed as "retained <kB> kB, peak <kB> kB (<step> <ms> ms, ...)"
// (scripts/startup.sh), the peak being the highest resident memory meanwhile
// and the times those of the steps.
int Retained(const QString& steps) {
  Restore(Full(kBL), kBL);
  QString date, egn;
  const PeakMemory peak;
  const long before = StatusKB("VmRSS");
  QStringList took;
  for (const QString& step : steps.split(QLatin1Char(','))) {
    const Clock::time_point t = Clock::now();
    if (step == QLatin1String("ready"))
      PrepareStoreStreams();
    else if (step == QLatin1String("pass"))
      FindBLCorr(StoreGen::NumberOf(g_full), kInstitution, date, egn);
    else
      return 2;
    took << QStringLiteral("%1 %2 ms").arg(step).arg(Seconds(t) * 1000, 0, 'f', 0);
    // The threads give back what they do not keep within a moment.
    std::this_thread::sleep_for(std::chrono::seconds(2));
  }
  std::printf("retained %ld kB, peak %.0f kB (%s)\n", StatusKB("VmRSS") - before, peak.megabytes() * 1024,
              qPrintable(took.join(QStringLiteral(", "))));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsSet("YOVRA_BENCH_COUNT")) g_full = qEnvironmentVariableIntValue("YOVRA_BENCH_COUNT");
  if (g_full < 2 || g_full > 32767) {
    std::fprintf(stderr, "YOVRA_BENCH_COUNT is a count of records from 2 to 32767\n");
    return 2;
  }
  if (argc == 3 && std::strcmp(argv[1], "--generate") == 0) {
    const QString dir = QString::fromLocal8Bit(argv[2]);
    for (const char* sub : {"full", "save", "export", "work"}) QDir().mkpath(dir + "/" + sub + "/Yovra/DB");
    const bool ok = StoreGen::WriteSickLeaves(dir + "/full/Yovra/DB/Yovra_DB.xml", g_full, 1) &&
                    StoreGen::WriteSickLeaves(dir + "/save/Yovra/DB/Yovra_DB.xml", g_full - 1, 1) &&
                    StoreGen::WriteSickLeaves(dir + "/export/Yovra/DB/Yovra_DB.xml", g_full, 1, true) &&
                    StoreGen::WritePersons(dir + "/full/Yovra/DB/Yovra_Person_DB.xml", g_full, 2) &&
                    StoreGen::WriteDecisions(dir + "/full/Yovra/DB/eLKK_DB.xml", g_full, 3) &&
                    StoreGen::WriteDecisions(dir + "/save/Yovra/DB/eLKK_DB.xml", g_full - 1, 3);
    std::printf("%s\n", ok ? "stores written" : "the stores could not be written");
    return ok ? 0 : 1;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  MsgBoxSeam::startScript();  // a routine's message never waits for a click
  g_dir = qEnvironmentVariable("YOVRA_BENCH_DIR");
  if (g_dir.isEmpty()) {
    std::fprintf(stderr, "YOVRA_BENCH_DIR names the folder of the generated stores\n");
    return 2;
  }
  SetAppPathOverride(g_dir + "/work");
  if (argc == 3 && std::strcmp(argv[1], "--retained") == 0) return Retained(QString::fromLatin1(argv[2]));
  PrepareStoreStreams();  // as the program does once its first window is up
  Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
