#include "reports/core/blcorr.h"

#include "common/core/paths.h"
#include "platform/core/msgbox.h"
#include "reports/core/blrecord.h"

using namespace BLRecord;

bool BLCorrIndex::Corrects(const XmlNode& r, const QString& institution) {
  // Nothing is trimmed; only the number ignores letter case (compared by the caller).
  return At(r, kCodeOperation) == QLatin1String("0") && At(r, kKelvIssuedBy, 2) == institution &&
         At(r, kDeleted, 1) == institution;
}

BLCorrIndex::BLCorrIndex(const QList<XmlNode>& records, const QString& institution) {
  for (const XmlNode& r : records) {
    if (!Corrects(r, institution)) continue;
    const QString key = At(r, kDeleted, 0).toUpper();
    if (!byNumber_.contains(key)) byNumber_.insert(key, {At(r, kDateSaved), At(r, kInsured, 1)});
  }
}

bool BLCorrIndex::find(const QString& number, QString& saveDate, QString& egn) const {
  const auto it = byNumber_.constFind(number.toUpper());
  if (it == byNumber_.constEnd()) return false;
  saveDate = it->saveDate;
  egn = it->egn;
  return true;
}

QString FindBLCorr(const QString& number, const QString& institution, QString& saveDate, QString& egn) {
  XmlDoc doc;
  if (doc.loadStore(PathBLStore(), QStringLiteral("root"), QStringLiteral("RowNumber")) == XmlDoc::Load::Damaged) {
    MsgBox(QStringLiteral("Възникна грешка: ") + doc.errorString(), vbOKOnly);
    return QStringLiteral("0");
  }
  const QString wanted = number.toUpper();
  for (const XmlNode& r : doc.root().children()) {
    if (At(r, kDeleted, 0).toUpper() != wanted || !BLCorrIndex::Corrects(r, institution)) continue;
    saveDate = At(r, kDateSaved);
    egn = At(r, kInsured, 1);
    return QStringLiteral("2");
  }
  return QStringLiteral("0");
}
