#include "reports/core/exportfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <stdexcept>

#include "common/core/dates.h"
#include "common/core/paths.h"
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

// Writes the export document beside its final place and moves it there only
// when it is complete; an existing file of that name stays as it is.
bool WriteNewFile(XmlDoc& doc, const QString& path, QString& error) {
  if (QFileInfo::exists(path)) {
    error = QStringLiteral("Файлът „%1“ вече съществува.").arg(QDir::toNativeSeparators(path));
    return false;
  }
  QString temp;
  {
    QTemporaryFile placeholder(QFileInfo(path).absolutePath() + QStringLiteral("/.export-XXXXXX.part"));
    placeholder.setAutoRemove(false);
    if (!placeholder.open()) {
      error = QStringLiteral("Файлът „%1“ не може да бъде записан: %2")
                  .arg(QDir::toNativeSeparators(path), placeholder.errorString());
      return false;
    }
    temp = placeholder.fileName();
  }
  if (!doc.save(temp)) {
    error = doc.errorString();
    QFile::remove(temp);
    return false;
  }
  // rename never replaces an existing file.
  if (!QFile::rename(temp, path)) {
    error = QStringLiteral("Файлът „%1“ не може да бъде създаден.").arg(QDir::toNativeSeparators(path));
    QFile::remove(temp);
    return false;
  }
  return true;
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

ExportResult Run(const Plan& plan, const QDateTime& now) {
  ExportResult result;
  const QDate today = now.date();
  MakeFolders(QStringLiteral("Yovra"), plan.subFolder);
  const QString path = AppPath() + QStringLiteral("/Yovra/") + plan.subFolder + QLatin1Char('/') + plan.fileName;

  XmlDoc store;
  // A store that cannot be read is reported, never taken for an empty one.
  if (store.loadStore(plan.storePath, QStringLiteral("root"), QStringLiteral("RowNumber")) == XmlDoc::Load::Damaged) {
    result.outcome = ExportResult::Failed;
    result.error = store.errorString();
    return result;
  }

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
    result.outcome = ExportResult::Failed;
    result.error = QString::fromStdString(e.what());
    return result;
  }
  if (result.count == 0) return result;  // nothing to export: no file, the store as it was

  if (!WriteNewFile(out, path, result.error)) {
    result.outcome = ExportResult::Failed;
    return result;
  }
  if (!store.save(plan.storePath)) {
    // Without its marks the file would be filed again by the next export.
    QFile::remove(path);
    result.outcome = ExportResult::Failed;
    result.error = store.errorString();
    return result;
  }
  result.outcome = ExportResult::Written;
  result.path = path;
  return result;
}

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
