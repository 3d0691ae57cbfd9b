#include "registration/numbersstore.h"

#include <QDate>
#include <QFile>
#include <limits>
#include <stdexcept>

#include "common/core/paths.h"
#include "common/core/shared.h"
#include "platform/core/clock.h"
#include "platform/core/storelock.h"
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

// The next number an open range gives (11 digits, no series letter), or an
// empty text when it is used up.
QString nextOf(const Range& r) {
  qint64 next;
  if (r.untouched)
    next = r.fromSeq;
  else if (r.fromSeq <= r.lastSeq && r.lastSeq < r.toSeq)
    next = r.lastSeq + 1;
  else
    return QString();
  return QString::number(r.year) + QStringLiteral("%1").arg(next, 7, 10, QLatin1Char('0'));
}

// The first range of the current institution numbered diapNum, or a null node.
XmlNode ownRangeNumbered(const XmlDoc& doc, int diapNum) {
  for (const XmlNode& rec : doc.root().children())
    if (rec.childCount() >= kLeafCount && LeadingValue(rec.child(kDiapNum).text()) == diapNum && ownRange(rec))
      return rec;
  return XmlNode();
}

const QString kRoot = QStringLiteral("root");
const QString kRecord = QStringLiteral("YovraNumbers");

QString missingStore() {
  return QStringLiteral("1Липсва файлът с диапазоните от номера на БЛ (%1).").arg(PathNumbersStore());
}

// Loads the store for reading. Missing: false, nothing to read, and a new
// empty store in doc. Unreadable or not this store: throws.
bool loadForReading(XmlDoc& doc) {
  switch (doc.loadStore(PathNumbersStore(), kRoot, kRecord)) {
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
    // Under the lock, so that two copies never give two ranges one number.
    StoreChange change(PathNumbersStore(), kRoot, kRecord);
    change.openOrThrow(true);
    XmlDoc& doc = change.doc();
    qint64 largest = 0;
    for (const XmlNode& rec : records(doc)) largest = std::max(largest, LeadingValue(rec.child(kDiapNum).text()));
    if (largest >= kMaxKey) return QStringLiteral("1Препълване: няма свободен номер на диапазон.");

    XmlNode rec = doc.root().appendElement(kRecord);
    const QString values[kLeafCount] = {QString::number(largest + 1),
                                        fromNum,
                                        toNum,
                                        QStringLiteral("E"),
                                        ClientMedInsRegNumber,
                                        Clock::now().date().toString(QStringLiteral("yyyy-MM-dd")),
                                        QString()};
    for (int i = 0; i < kLeafCount; ++i) rec.appendElement(QString::fromLatin1(kLeafNames[i]), values[i]);
    if (!change.save()) return QStringLiteral("1") + change.errorString();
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
    const QString next = nextOf(r);
    if (next.isEmpty()) continue;
    diapNum = int(r.diapNum);
    return next;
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
    StoreChange change(PathNumbersStore(), kRoot, kRecord);
    if (!change.openOrThrow(false)) return missingStore();
    const XmlNode rec = ownRangeNumbered(change.doc(), diapNum);
    // No range of that number: the file stays as it is.
    if (rec.isNull()) return QStringLiteral("0");
    rec.child(kLastUsed).setText(lastNumber);
    if (!change.save()) return QStringLiteral("1") + change.errorString();
    return QStringLiteral("0");
  } catch (const std::exception& e) {
    return failure(e);
  }
}

NumberClaim::NumberClaim() = default;

NumberClaim::~NumberClaim() = default;

NumberClaim::Result NumberClaim::claim(const QString& number, int diapNum, QString& why) {
  change_.reset();
  why.clear();
  try {
    auto change = std::make_unique<StoreChange>(PathNumbersStore(), kRoot, kRecord);
    if (!change->openOrThrow(false)) {
      why = missingStore().mid(1);
      return Result::Failed;
    }
    // The range hands its numbers out in rising order: one at or below its
    // last used number is taken (or the range was closed meanwhile).
    const XmlNode rec = ownRangeNumbered(change->doc(), diapNum);
    const Range r = rec.isNull() ? Range() : readRange(rec);
    if (!r.untouched && LeadingValue(seq7(number)) <= r.lastSeq) {
      why = QStringLiteral("Номер %1 вече не е свободен: друго копие на програмата го е дало на друг болничен лист "
                           "или е приключило диапазона му.")
                .arg(number);
      return Result::Taken;
    }
    change_ = std::move(change);
    return Result::Held;
  } catch (const std::exception& e) {
    why = QString::fromUtf8(e.what());
    return Result::Failed;
  }
}

QString NumberClaim::record(const QString& lastNumber, int diapNum) {
  if (!change_) return SaveLastUsedNum(lastNumber, diapNum);
  const std::unique_ptr<StoreChange> change = std::move(change_);
  const XmlNode rec = ownRangeNumbered(change->doc(), diapNum);
  // No range of that number: the file stays as it is.
  if (rec.isNull()) return QStringLiteral("0");
  rec.child(kLastUsed).setText(lastNumber);
  if (!change->save()) return QStringLiteral("1") + change->errorString();
  return QStringLiteral("0");
}
