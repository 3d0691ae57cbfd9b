#include "reports/core/exportfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

#include "common/core/dates.h"
#include "common/core/paths.h"
#include "platform/core/storelock.h"
#include "platform/core/submittedmarks.h"
#include "reports/core/blinfo.h"
#include "reports/core/blrecord.h"

namespace ExportFile {

namespace {

constexpr int kMaxCount = 32767;  // the count is a 16-bit number

bool IsPrintElement(const XmlNode& n) {
  return BLRecord::SameName(n, "Printed") || BLRecord::SameName(n, "DateLastPrinted") ||
         BLRecord::SameName(n, "TimeLastPrinted");
}

QString DatePart(const XmlNode& g, const QDate& today) {
  if (BLRecord::SameName(g, "DateExportDay")) return QString::number(today.day());
  if (BLRecord::SameName(g, "DateExportMonth")) return QString::number(today.month());
  if (BLRecord::SameName(g, "DateExportYear")) return QString::number(today.year());
  return g.text();
}

std::runtime_error Incomplete(const XmlNode& record) {
  return std::runtime_error(
      QStringLiteral("Запис № %1 в хранилището е непълен.").arg(record.child(0).text()).toStdString());
}

std::function<void(Step)> g_stepHook;

void Reached(Step step) {
  if (g_stepHook) g_stepHook(step);
}

// Whether anything stands at the name: a file, a folder, or a link (also one
// that points nowhere, which QFileInfo::exists does not see).
bool Occupied(const QString& path) {
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

// Gives a file its new name in the same folder, never over anything that
// stands at that name and never through a link there.
bool MoveIntoPlace(const QString& from, const QString& to) {
#ifdef Q_OS_UNIX
  const QByteArray f = QFile::encodeName(from), t = QFile::encodeName(to);
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // A folder whose file system cannot rename without replacing: a hard link
  // fails as well when the name is taken.
  if (::link(f.constData(), t.constData()) != 0) return false;
  ::unlink(f.constData());
  return true;
#else
  return !Occupied(to) && QFile::rename(from, to);
#endif
}

// The names an export's file has before it is in place: ".export-<name>.part"
// while it is written, ".export-<name>.pending" once it is complete and until
// its records are marked in the store.
const QString kTempPrefix = QStringLiteral(".export-");
const QString kPart = QStringLiteral(".part");
const QString kPending = QStringLiteral(".pending");

QString TempPath(const QString& folder, const QString& fileName, const QString& suffix) {
  return folder + QLatin1Char('/') + kTempPrefix + fileName + suffix;
}

// The date an export file's row carries in its DateExport group.
QDate ExportDateOf(const XmlNode& row) {
  const XmlNode group = BLRecord::Named(row, QStringLiteral("DateExport"));
  if (group.childCount() < 3) return {};
  return QDate(group.child(2).text().toInt(), group.child(1).text().toInt(), group.child(0).text().toInt());
}

bool MarkedOn(const XmlNode& record, const Plan& plan, const QDate& date) {
  if (record.childCount() <= plan.dateExportPos || LeadingNumber(record.child(plan.exportedPos).text()) != 1)
    return false;
  const XmlNode group = record.child(plan.dateExportPos);
  return group.childCount() >= 3 && LeadingNumber(group.child(0).text()) == date.day() &&
         LeadingNumber(group.child(1).text()) == date.month() && LeadingNumber(group.child(2).text()) == date.year();
}

// Whether every row of a complete export file stands in the store as a record
// marked exported on the file's date, in the store's order: then the marks of
// the export that wrote it were saved.
bool AllMarked(const XmlDoc& file, const XmlDoc& store, const Plan& plan) {
  const QList<XmlNode> rows = file.isEmpty() ? QList<XmlNode>() : file.root().children();
  if (rows.isEmpty() || store.isEmpty()) return false;
  const QDate date = ExportDateOf(rows.first());
  if (!date.isValid()) return false;
  XmlDoc copies;
  copies.create();
  qsizetype k = 0;
  for (const XmlNode& record : store.root().children()) {
    if (k == rows.size()) break;
    if (!MarkedOn(record, plan, date)) continue;
    AppendCopy(copies.root(), record, int(k + 1), date);
    if (copies.root().child(copies.root().childCount() - 1).xml() == rows[k].xml()) ++k;
  }
  return k == rows.size();
}

// Where a store's export files lie (folders under Yovra) and how their names begin.
struct ExportFiles {
  QStringList folders;
  QString prefix;
};

ExportFiles FilesOf(const Plan& plan) {
  if (plan.storePath == PathLKKStore()) return {{QStringLiteral("Export")}, QStringLiteral("eLKK_")};
  return {{QStringLiteral("Export"), QStringLiteral("Export2")}, QStringLiteral("Yovra_")};
}

// What an export killed midway left in the folders of this store's export
// files, settled with the store's lock held and the store as it stands: a
// part file is removed; a complete file whose records are all marked is put
// in its place; one whose records are not marked is removed, since its marks
// were never saved and its records wait for the next export.
void SettleKilledExports(const Plan& plan, const XmlDoc& store) {
  const ExportFiles files = FilesOf(plan);
  for (const QString& sub : files.folders) {
    QDir folder(AppPath() + QStringLiteral("/Yovra/") + sub);
    if (!folder.exists()) continue;
    const QStringList names =
        folder.entryList({kTempPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
      const bool part = name.endsWith(kPart), pending = name.endsWith(kPending);
      const QString target = name.mid(kTempPrefix.size(), name.size() - kTempPrefix.size() -
                                                               (part ? kPart.size() : kPending.size()));
      // ".export-XXXXXX.part": what exports of earlier versions left.
      const bool earlier = part && target.size() == 6 && !target.contains(QLatin1Char('.'));
      if (!earlier && (!(part || pending) || !target.startsWith(files.prefix))) continue;
      const QString path = folder.filePath(name);
      if (pending) {
        XmlDoc file;
        if (file.load(path) == XmlDoc::Load::Ok && AllMarked(file, store, plan) &&
            MoveIntoPlace(path, folder.filePath(target)))
          continue;
        // Marked but its name taken meanwhile: kept, and tried again next time.
        if (Occupied(folder.filePath(target)) && file.load(path) == XmlDoc::Load::Ok && AllMarked(file, store, plan))
          continue;
      }
      folder.remove(name);
    }
  }
}

// Before a store is read for an export: what killed exports left is settled,
// and records the portal confirmed whose mark could not be saved then get it
// (in the loaded store, saved with it), so they are never exported.
SubmittedMarks::Applied SettleLoaded(const Plan& plan, XmlDoc& store) {
  SettleKilledExports(plan, store);
  return SubmittedMarks::Apply(store, plan.storePath, plan.exportedPos);
}

ExportResult Failure(const QString& error) {
  ExportResult result;
  result.outcome = ExportResult::Failed;
  result.error = error;
  return result;
}

}  // namespace

QString Stamp(const QDateTime& at) {
  return at.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")).replace(QLatin1Char(':'), QLatin1Char('_'));
}

void AppendCopy(XmlNode root, const XmlNode& record, int count, const QDate& today) {
  XmlNode row = root.appendElement(QStringLiteral("RowNumber"));
  for (const XmlNode& c : record.children()) {
    if (IsPrintElement(c)) continue;
    XmlNode copyC = row.appendElement(c.name());
    if (c.childCount() > 0) {
      for (const XmlNode& g : c.children()) {
        XmlNode copyG = copyC.appendElement(g.name());
        if (g.childCount() > 0) {
          for (const XmlNode& l : g.children()) copyG.appendElement(l.name(), l.text());
        } else {
          copyG.setText(DatePart(g, today));
        }
      }
    } else if (BLRecord::SameName(c, "Exported")) {
      copyC.setText(QStringLiteral("1"));
    } else if (BLRecord::SameName(c, "Number")) {
      copyC.setText(QString::number(count));
    } else {
      copyC.setText(c.text());
    }
  }
}

void Mark(XmlNode record, int exportedPos, int dateExportPos, const QDate& today) {
  record.child(exportedPos).setText(QStringLiteral("1"));
  XmlNode date = record.child(dateExportPos);
  date.child(0).setText(QString::number(today.day()));
  date.child(1).setText(QString::number(today.month()));
  date.child(2).setText(QString::number(today.year()));
}

void Settle(const Plan& plan) {
  if (!QFileInfo(QFileInfo(plan.storePath).absolutePath()).isDir()) return;
  StoreLock lock(plan.storePath);
  if (!lock.acquire()) return;  // another copy works on the store: its next export settles
  XmlDoc store;
  if (store.loadStore(plan.storePath, QStringLiteral("root"), QStringLiteral("RowNumber")) == XmlDoc::Load::Damaged)
    return;
  const SubmittedMarks::Applied submitted = SettleLoaded(plan, store);
  if (!submitted.changed || store.save(plan.storePath)) SubmittedMarks::Discard(submitted.files);
}

ExportResult Run(const Plan& plan, const QDateTime& now) {
  ExportResult result;
  const QDate today = now.date();
  MakeFolders(QStringLiteral("Yovra"), plan.subFolder);
  const QString folder = AppPath() + QStringLiteral("/Yovra/") + plan.subFolder;
  const QString path = folder + QLatin1Char('/') + plan.fileName;

  // No folder, no store: nothing to export and nowhere to lock.
  if (!QFileInfo(QFileInfo(plan.storePath).absolutePath()).isDir()) return result;
  // From the read of the store to the save of its marks no other copy changes
  // the store: a record stored meanwhile would be lost with that save, and
  // two exports at once would file the same records twice.
  StoreLock lock(plan.storePath);
  if (!lock.acquire()) return Failure(lock.errorString());
  Reached(Step::Locked);

  XmlDoc store;
  // A store that cannot be read is reported, never taken for an empty one.
  if (store.loadStore(plan.storePath, QStringLiteral("root"), QStringLiteral("RowNumber")) == XmlDoc::Load::Damaged)
    return Failure(store.errorString());
  const SubmittedMarks::Applied submitted = SettleLoaded(plan, store);

  XmlDoc out;
  try {
    int count = 0;
    for (XmlNode record : store.root().children()) {
      if (!plan.select(record)) continue;
      if (record.childCount() <= plan.dateExportPos || record.child(plan.dateExportPos).childCount() < 3)
        throw Incomplete(record);
      if (++count > kMaxCount) throw std::runtime_error("Повече от 32767 записа за един файл.");
      if (count == 1) out.create();
      AppendCopy(out.root(), record, count, today);
      Mark(record, plan.exportedPos, plan.dateExportPos, today);
    }
    result.count = count;
  } catch (const std::exception& e) {
    return Failure(QString::fromStdString(e.what()));
  }
  if (result.count == 0) {
    // Nothing to export: no file, the store as it was but for the submitted marks.
    if (!submitted.changed || store.save(plan.storePath)) SubmittedMarks::Discard(submitted.files);
    return result;
  }
  if (Occupied(path))
    return Failure(QStringLiteral("Файлът „%1“ вече съществува.").arg(QDir::toNativeSeparators(path)));

  // The file is complete under a name of its own before the marks are saved,
  // and comes into place only after them: killed at any point, the export
  // leaves either no file and no mark, or a complete file whose records are
  // marked, which the next export or start puts in place.
  const QString part = TempPath(folder, plan.fileName, kPart);
  const QString pending = TempPath(folder, plan.fileName, kPending);
  if (!out.saveNew(part)) return Failure(out.errorString());
  Reached(Step::PartWritten);
  if (!MoveIntoPlace(part, pending)) {
    QFile::remove(part);
    return Failure(QStringLiteral("Файлът „%1“ не може да бъде създаден.").arg(QDir::toNativeSeparators(path)));
  }
  Reached(Step::Pending);
  if (!store.save(plan.storePath)) {
    // Without its marks the file would be filed again by the next export.
    QFile::remove(pending);
    return Failure(store.errorString());
  }
  Reached(Step::MarksSaved);
  SubmittedMarks::Discard(submitted.files);
  if (!MoveIntoPlace(pending, path))
    return Failure(QStringLiteral("Файлът „%1“ не може да бъде създаден; записите в него са отбелязани като "
                                  "експортирани и той ще бъде поставен на мястото си при следващия експорт.")
                       .arg(QDir::toNativeSeparators(path)));
  Reached(Step::Placed);
  result.outcome = ExportResult::Written;
  result.path = path;
  return result;
}

namespace StepSeam {
void set(std::function<void(Step)> hook) { g_stepHook = std::move(hook); }
}  // namespace StepSeam

}  // namespace ExportFile

using BLRecord::At;

namespace {

// Positions in the ЛКК decision store.
constexpr int kLKKInstitution = 34, kLKKExported = 37, kLKKDateExport = 38;

void RequireChildren(const XmlNode& record, int count) {
  if (record.childCount() < count)
    throw std::runtime_error(
        QStringLiteral("Запис № %1 в хранилището е непълен.").arg(record.child(0).text()).toStdString());
}

bool NotExported(const QString& exported) { return LeadingNumber(exported) == 0; }

}  // namespace

ExportResult ExportBLRecords(const QString& institution, const QDateTime& now) {
  ExportFile::Plan plan;
  plan.storePath = PathBLStore();
  plan.subFolder = QStringLiteral("Export");
  plan.fileName = QStringLiteral("Yovra_Exported_") + ExportFile::Stamp(now) + QStringLiteral(".xml");
  plan.exportedPos = BLRecord::kExported;
  plan.dateExportPos = BLRecord::kDateExport;
  plan.select = [institution](const XmlNode& r) {
    RequireChildren(r, BLRecord::kDateExport + 1);
    return At(r, BLRecord::kClientMedInsRegNumber).trimmed() == institution && NotExported(At(r, BLRecord::kExported)) &&
           BLRecord::IsESeries(At(r, BLRecord::kKelvatchNumber));
  };
  return ExportFile::Run(plan, now);
}

void SettleExportsAtStart() {
  ExportFile::Plan bl;
  bl.storePath = PathBLStore();
  bl.exportedPos = BLRecord::kExported;
  bl.dateExportPos = BLRecord::kDateExport;
  ExportFile::Settle(bl);
  ExportFile::Plan lkk;
  lkk.storePath = PathLKKStore();
  lkk.exportedPos = kLKKExported;
  lkk.dateExportPos = kLKKDateExport;
  ExportFile::Settle(lkk);
}

ExportResult ExportLKKRecords(const QString& institution, const QDateTime& now) {
  ExportFile::Plan plan;
  plan.storePath = PathLKKStore();
  plan.subFolder = QStringLiteral("Export");
  plan.fileName = QStringLiteral("eLKK_Exported_") + ExportFile::Stamp(now) + QStringLiteral(".xml");
  plan.exportedPos = kLKKExported;
  plan.dateExportPos = kLKKDateExport;
  plan.select = [institution](const XmlNode& r) {
    RequireChildren(r, kLKKDateExport + 1);
    return NotExported(At(r, kLKKExported)) && At(r, kLKKInstitution).trimmed() == institution;
  };
  return ExportFile::Run(plan, now);
}

ExportResult ExportBLRecordAgain(const QString& number, int recordNumber, int state, const QString& institution,
                                 const QDateTime& now) {
  ExportFile::Plan plan;
  plan.storePath = PathBLStore();
  plan.subFolder = QStringLiteral("Export2");
  plan.fileName =
      QStringLiteral("Yovra_") + number + QStringLiteral("_Exported_") + ExportFile::Stamp(now) + QStringLiteral(".xml");
  plan.exportedPos = BLRecord::kExported;
  plan.dateExportPos = BLRecord::kDateExport;
  const QString wanted = number.toUpper();
  plan.select = [=](const XmlNode& r) {
    RequireChildren(r, BLRecord::kDateExport + 1);
    return BLRecord::IsESeries(At(r, BLRecord::kKelvatchNumber)) &&
           LeadingNumber(At(r, BLRecord::kNumber)) == recordNumber && FitsState(r, wanted, state, institution);
  };
  return ExportFile::Run(plan, now);
}
