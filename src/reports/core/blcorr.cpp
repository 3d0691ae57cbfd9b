/*
 * Answers which stored record corrected a sick leave number for an institution, either by one pass
 * over the store or from an index filled beforehand. Both ways apply the same test, Corrects, and
 * upper-case the number on both sides. Both settle on the earliest passing record: the index
 * refuses later ones and the pass stops at its first hit.
 */
#include "reports/core/blcorr.h"

#include "common/core/paths.h"
#include "platform/core/msgbox.h"
#include "platform/core/xmlstream.h"
#include "reports/core/blrecord.h"

using namespace BLRecord;

bool BLCorrIndex::Corrects(const XmlNode& r, const XmlLeaf::Key& institution) {
  // Nothing is trimmed; only the number ignores letter case (compared by the caller).
  return XmlLeaf::Text(r.child(kCodeOperation)).bytes() == QByteArrayView("0") &&
         institution.equals(XmlLeaf::Text(r.child(kKelvIssuedBy).child(2)).bytes()) &&
         institution.equals(XmlLeaf::Text(r.child(kDeleted).child(1)).bytes());
}

BLCorrIndex::BLCorrIndex(const QList<XmlNode>& records, const QString& institution) : institution_(institution) {
  for (const XmlNode& r : records) add(r);
}

void BLCorrIndex::add(const XmlNode& r) {
  if (!Corrects(r, institution_)) return;
  const QString key = At(r, kDeleted, 0).toUpper();
  // QHash::insert replaces the value of a key already there, so without this test a later
  // correction would displace the first.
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
  const XmlLeaf::Key wanted(number.toUpper()), byInstitution(institution);
  QString date, identifier, error;
  bool found = false;
  const XmlDoc::Load loaded = ScanStore(
      PathBLStore(), QStringLiteral("root"), QStringLiteral("RowNumber"),
      [&](const XmlNode& r) {
        // Returning true goes on to the next record; the false further down ends the scan at the
        // first hit.
        if (!wanted.upperEquals(XmlLeaf::Text(r.child(kDeleted).child(0)).bytes()) ||
            !BLCorrIndex::Corrects(r, byInstitution))
          return true;
        date = At(r, kDateSaved);
        identifier = At(r, kInsured, 1);
        found = true;
        return false;
      },
      error);
  // Damage outranks a hit: even with found set the answer is "0", and because the hit sits in
  // locals the out-arguments stay as they were.
  if (loaded == XmlDoc::Load::Damaged) {
    MsgBox(QStringLiteral("Възникна грешка: ") + error, vbOKOnly);
    return QStringLiteral("0");
  }
  if (!found) return QStringLiteral("0");
  saveDate = date;
  egn = identifier;
  return QStringLiteral("2");
}
