#include "reports/core/blcorr.h"

#include "common/core/paths.h"
#include "platform/core/msgbox.h"
#include "platform/core/xmlstream.h"
#include "reports/core/blrecord.h"

using namespace BLRecord;

bool BLCorrIndex::Corrects(const XmlNode& r, const QString& institution) {
  // Nothing is trimmed; only the number ignores letter case (compared by the caller).
  return At(r, kCodeOperation) == QLatin1String("0") && At(r, kKelvIssuedBy, 2) == institution &&
         At(r, kDeleted, 1) == institution;
}

BLCorrIndex::BLCorrIndex(const QList<XmlNode>& records, const QString& institution) : institution_(institution) {
  for (const XmlNode& r : records) add(r);
}

void BLCorrIndex::add(const XmlNode& r) {
  if (!Corrects(r, institution_)) return;
  const QString key = At(r, kDeleted, 0).toUpper();
  if (!byNumber_.contains(key)) byNumber_.insert(key, {At(r, kDateSaved), At(r, kInsured, 1)});
}

bool BLCorrIndex::find(const QString& number, QString& saveDate, QString& egn) const {
  const auto it = byNumber_.constFind(number.toUpper());
  if (it == byNumber_.constEnd()) return false;
  saveDate = it->saveDate;
  egn = it->egn;
  return true;
}

QString FindBLCorr(const QString& number, const QString& institution, QString& saveDate, QString& egn) {
  const QString wanted = number.toUpper();
  QString date, identifier, error;
  bool found = false;
  const XmlDoc::Load loaded = ScanStore(
      PathBLStore(), QStringLiteral("root"), QStringLiteral("RowNumber"),
      [&](const XmlNode& r) {
        if (At(r, kDeleted, 0).toUpper() != wanted || !BLCorrIndex::Corrects(r, institution)) return true;
        date = At(r, kDateSaved);
        identifier = At(r, kInsured, 1);
        found = true;
        return false;
      },
      error);
  if (loaded == XmlDoc::Load::Damaged) {
    MsgBox(QStringLiteral("Възникна грешка: ") + error, vbOKOnly);
    return QStringLiteral("0");
  }
  if (!found) return QStringLiteral("0");
  saveDate = date;
  egn = identifier;
  return QStringLiteral("2");
}
