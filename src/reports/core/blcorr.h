#pragma once
// Which stored record corrected the sick leave of a number for an institution:
// a record of operation "0" whose Deleted group names that number (letter case
// ignored) and that institution, issued by that same institution.
#include <QHash>
#include <QList>
#include <QString>

#include "platform/core/xmldoc.h"
#include "platform/core/xmlleaf.h"

// Loads the store. "2" found (saveDate and egn set to the correcting record's
// DateSaved and EGN), "0" none; the out-arguments change only when found. A
// failure is shown as "Възникна грешка: " and its description.
QString FindBLCorr(const QString& number, const QString& institution, QString& saveDate, QString& egn);

// The same question over records already read, answered for many numbers at
// once: the first correcting record of each number, in store order.
class BLCorrIndex {
 public:
  explicit BLCorrIndex(const QString& institution) : institution_(institution) {}
  BLCorrIndex(const QList<XmlNode>& records, const QString& institution);
  // Adds one record, in store order.
  void add(const XmlNode& record);
  bool find(const QString& number, QString& saveDate, QString& egn) const;

  // The test one record passes, read from the record's bytes.
  static bool Corrects(const XmlNode& record, const XmlLeaf::Key& institution);

 private:
  struct Hit {
    QString saveDate, egn;
  };
  XmlLeaf::Key institution_;
  QHash<QString, Hit> byNumber_;
};
