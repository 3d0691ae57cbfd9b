#include "registration/numbersstore.h"

#include <QDate>
#include <QFile>
#include <limits>
#include <stdexcept>

#include "common/core/paths.h"
#include "common/core/shared.h"
#include "platform/core/clock.h"
#include "platform/core/xmldoc.h"
#include "registration/textvalue.h"

namespace {

// Positions of the leaves of a range record.
enum { kDiapNum, kFromNum, kToNum, kLetter, kRegMedIns, kDateSaved, kLastUsed, kLeafCount };

const char* const kLeafNames[kLeafCount] = {"DiapNum",         "FromNum",   "ToNum",      "Letter",
                                            "RegMedInsNumber", "DateSaved", "LastUsedNum"};

constexpr qint64 kMaxKey = 32767;  // range numbers are 16-bit

struct Range {
  qint64 diapNum = 0;
  qint64 fromSeq = 0, toSeq = 0, lastSeq = 0;
  qint64 year = 0;
  bool untouched = true;
};

QString seq7(const QString& num) { return num.right(7); }

// A range record read by position; a record short of leaves cannot be numbered from.
Range readRange(const XmlNode& rec) {
  if (rec.childCount() < kLeafCount)
    throw std::runtime_error(QStringLiteral("Непълен запис на диапазон в %1").arg(PathNumbersStore()).toStdString());
  Range r;
  const QString from = rec.child(kFromNum).text();
  const QString last = rec.child(kLastUsed).text();
  r.diapNum = LeadingInt(rec.child(kDiapNum).text());
  r.year = LeadingValue(from.left(4));
  r.fromSeq = LeadingValue(seq7(from));
  r.toSeq = LeadingValue(seq7(rec.child(kToNum).text()));
  r.lastSeq = LeadingValue(seq7(last));
  // Only an empty last number means "nothing used yet": a range whose first
  // sequence is 0000000 must not give that number again once it was used.
  r.untouched = last.trimmed().isEmpty();
  return r;
}

bool ownRange(const XmlNode& rec) { return rec.child(kRegMedIns).text() == ClientMedInsRegNumber; }

// Loads the store for reading. Missing: false, nothing to read, and a new
// empty store in doc. Unreadable or not this store: throws.
bool loadForReading(XmlDoc& doc) {
  switch (doc.loadStore(PathNumbersStore(), QStringLiteral("root"), QStringLiteral("YovraNumbers"))) {
    case XmlDoc::Load::Ok:
      return true;
    case XmlDoc::Load::Missing:
      return false;
    case XmlDoc::Load::Damaged:
      break;
  }
  throw std::runtime_error(doc.errorString().toStdString());
}

QList<XmlNode> records(const XmlDoc& doc) { return doc.root().children(); }

QString failure(const std::exception& e) { return QStringLiteral("1") + QString::fromUtf8(e.what()); }

}  // namespace

QString SaveDiapNum(const QString& fromNum, const QString& toNum) {
  try {
    MakeFolders(QStringLiteral("Yovra"), QStringLiteral("ServiceFolder"));
    XmlDoc doc;
    loadForReading(doc);
    qint64 largest = 0;
    for (const XmlNode& rec : records(doc)) largest = std::max(largest, LeadingValue(rec.child(kDiapNum).text()));
    if (largest >= kMaxKey) return QStringLiteral("1Препълване: няма свободен номер на диапазон.");

    XmlNode rec = doc.root().appendElement(QStringLiteral("YovraNumbers"));
    const QString values[kLeafCount] = {QString::number(largest + 1),
                                        fromNum,
                                        toNum,
                                        QStringLiteral("E"),
                                        ClientMedInsRegNumber,
                                        Clock::now().date().toString(QStringLiteral("yyyy-MM-dd")),
                                        QString()};
    for (int i = 0; i < kLeafCount; ++i) rec.appendElement(QString::fromLatin1(kLeafNames[i]), values[i]);
    if (!doc.save(PathNumbersStore())) return QStringLiteral("1") + doc.errorString();
    return QStringLiteral("0");
  } catch (const std::exception& e) {
    return failure(e);
  }
}

QString CheckDiapOverlap(const QString& fromNum, const QString& toNum) {
  try {
    XmlDoc doc;
    if (!loadForReading(doc)) return QStringLiteral("0");
    const qint64 from = LeadingValue(fromNum), to = LeadingValue(toNum);
    for (const XmlNode& rec : records(doc)) {
      if (rec.childCount() < kLeafCount || !ownRange(rec)) continue;
      if (from <= LeadingValue(rec.child(kToNum).text()) && to >= LeadingValue(rec.child(kFromNum).text()))
        return QStringLiteral("1Припокриване на номера от диапазон №") + rec.child(kDiapNum).text();
    }
    return QStringLiteral("0");
  } catch (const std::exception& e) {
    return failure(e);
  }
}

QString GetNextNum(int& diapNum) {
  XmlDoc doc;
  if (!loadForReading(doc)) return QString();
  for (const XmlNode& rec : records(doc)) {
    if (rec.childCount() >= kLeafCount && !ownRange(rec)) continue;
    const Range r = readRange(rec);
    qint64 next;
    if (r.untouched)
      next = r.fromSeq;
    else if (r.fromSeq <= r.lastSeq && r.lastSeq < r.toSeq)
      next = r.lastSeq + 1;
    else
      continue;
    diapNum = int(r.diapNum);
    return QString::number(r.year) + QStringLiteral("%1").arg(next, 7, 10, QLatin1Char('0'));
  }
  return QString();
}

QString CountFreeNums(int& freeCount) {
  freeCount = 0;
  qint64 total = 0;
  try {
    XmlDoc doc;
    if (!loadForReading(doc)) return QStringLiteral("0");
    for (const XmlNode& rec : records(doc)) {
      if (rec.childCount() >= kLeafCount && !ownRange(rec)) continue;
      const Range r = readRange(rec);
      if (r.untouched)
        // A range typed with a smaller last sequence (a later year) still gives its first number.
        total += std::max<qint64>(r.toSeq - r.fromSeq + 1, 1);
      else if (r.fromSeq <= r.lastSeq && r.lastSeq < r.toSeq)
        total += r.toSeq - r.lastSeq;
      // Hundreds of ranges can hold more numbers than an int counts: that many is plenty.
      freeCount = int(std::min<qint64>(total, std::numeric_limits<int>::max()));
    }
    return QStringLiteral("0");
  } catch (const std::exception& e) {
    return failure(e);
  }
}

QString SaveLastUsedNum(const QString& lastNumber, int diapNum) {
  try {
    XmlDoc doc;
    if (!loadForReading(doc))
      return QStringLiteral("1Липсва файлът с диапазоните от номера на БЛ (%1).").arg(PathNumbersStore());
    bool changed = false;
    for (const XmlNode& rec : records(doc)) {
      if (rec.childCount() < kLeafCount) continue;
      if (LeadingValue(rec.child(kDiapNum).text()) == diapNum && ownRange(rec)) {
        rec.child(kLastUsed).setText(lastNumber);
        changed = true;
        break;
      }
    }
    // No range of that number: the file stays as it is.
    if (changed && !doc.save(PathNumbersStore())) return QStringLiteral("1") + doc.errorString();
    return QStringLiteral("0");
  } catch (const std::exception& e) {
    return failure(e);
  }
}
