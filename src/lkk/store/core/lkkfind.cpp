#include "lkk/store/core/lkkfind.h"

#include "common/core/dates.h"
#include "common/core/paths.h"
#include "common/core/recordglance.h"
#include "lkk/store/core/lkkstorefile.h"
#include "platform/core/xmlleaf.h"
#include "platform/core/xmlstream.h"

namespace {

// Walking one record stops after this many children.
constexpr int kMostChildrenWalked = 101;

bool sameName(const XmlNode& node, const QString& name) {
  return node.name().compare(name, Qt::CaseInsensitive) == 0;
}

// What one selected record says: whether it was issued on the date looked
// for, and whether it annuls the decision of that number.
struct RecordFacts {
  bool dated = false;
  bool annuls = false;
};

// A date group too short to read is a damaged record: false with the reason.
bool inspect(const XmlNode& record, const QString& value, const double date[3], bool useDate, RecordFacts& facts,
             QString& error) {
  const QList<XmlNode> children = record.children();
  const QString lastName = children.isEmpty() ? QString() : children.last().name();
  for (int i = 0; i < children.size() && i < kMostChildrenWalked; ++i) {
    const XmlNode& child = children[i];
    if (sameName(child, lastName)) break;
    if (sameName(child, QStringLiteral("DateIssued"))) {
      const QList<XmlNode> parts = child.children();
      if (parts.size() < 3) {
        error = QStringLiteral("запис %1 на хранилището на решенията на ЛКК е непълен (дата на издаване).")
                    .arg(record.firstChild(QStringLiteral("Number")).text());
        return false;
      }
      if (useDate && LeadingNumber(parts[0].text()) == date[0] && LeadingNumber(parts[1].text()) == date[1] &&
          LeadingNumber(parts[2].text()) == date[2])
        facts.dated = true;
    } else if (sameName(child, QStringLiteral("Deleted"))) {
      for (const XmlNode& deleted : child.children())
        if (sameName(deleted, QStringLiteral("DeletedLKKCertificateNumber")) &&
            deleted.text().trimmed().compare(value, Qt::CaseInsensitive) == 0)
          facts.annuls = true;
    }
  }
  return true;
}

bool selects(const XmlNode& record, const XmlLeaf::Key& fieldName, const XmlLeaf::Key& value) {
  for (XmlNode child = XmlLeaf::First(record); !child.isNull(); child = XmlLeaf::Next(child))
    if (fieldName.equalsIgnoringCase(XmlLeaf::Name(child)) && value.equalsIgnoringCase(XmlLeaf::Text(child).bytes()))
      return true;
  return false;
}

}  // namespace

QString FindLKKInDB(const QString& fieldName, const QString& value, int& annulled, const QString& dateField,
                    const QString& ddmmyyyy) {
  annulled = 0;
  // Only the issue date is looked at; with any other date field nothing is found.
  const bool useDate = dateField.compare(QStringLiteral("DateIssued"), Qt::CaseInsensitive) == 0;
  const double date[3] = {LeadingNumber(ddmmyyyy.left(2)), LeadingNumber(ddmmyyyy.mid(2, 2)),
                          LeadingNumber(ddmmyyyy.right(4))};
  bool found = false;
  QString error, damage;
  const XmlLeaf::Key fieldKey(fieldName), valueKey(value);
  // A damaged store is reported: "not found" would let a decision be taken
  // for missing (or an annulment for not yet made).
  const XmlDoc::Load loaded = lkkstore::scan(
      [&](const XmlNode& record) {
        if (!selects(record, fieldKey, valueKey)) return true;
        RecordFacts facts;
        if (!inspect(record, value, date, useDate, facts, error)) return false;
        found = found || facts.dated;
        // Commissions number their decisions anew: an annulment counts for the
        // decision of its own date only (the annulment repeats that date).
        if (facts.annuls && (facts.dated || !useDate)) annulled = -1;
        return true;
      },
      damage);
  if (loaded == XmlDoc::Load::Damaged) {
    annulled = 0;
    return QStringLiteral("1") + damage;
  }
  if (!error.isEmpty()) return QStringLiteral("1") + error;
  return found ? QStringLiteral("0") : QStringLiteral("2");
}

QString SetLKKExported(double code, int number) {
  if (code != 2) return QStringLiteral("1Непознат код на отметката за подаване: %1.").arg(code);
  StoreRewrite rewrite(PathLKKStore(), QStringLiteral("root"), QStringLiteral("RowNumber"));
  rewrite.setGlance(NumberGlance(number));
  QString marked, error;
  bool done = false;
  const StoreRewrite::Result result = rewrite.run(
      false,
      [&](XmlNode record) {
        if (done || LeadingNumberUtf8(XmlLeaf::Text(record.child(0)).bytes()) != number) return false;
        done = true;
        if (record.childCount() < lkkstore::kExportedPosition + 1) {
          error = QStringLiteral("Запис %1 на хранилището на решенията на ЛКК е непълен.").arg(number);
          return false;
        }
        record.child(lkkstore::kExportedPosition).setText(QStringLiteral("2"));
        marked = record.xml();
        return true;
      },
      [&](XmlNode) { return error.isEmpty(); });
  switch (result) {
    case StoreRewrite::Result::Written:
      return QStringLiteral("0") + marked;
    case StoreRewrite::Result::Failed:
      return QStringLiteral("1") + rewrite.errorString();
    case StoreRewrite::Result::Missing:
    case StoreRewrite::Result::Unchanged:
      break;
  }
  if (!error.isEmpty()) return QStringLiteral("1") + error;
  return QStringLiteral("1Липсва решение на ЛКК с пореден номер %1 в локалната база.").arg(number);
}
