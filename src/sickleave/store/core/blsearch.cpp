/*
 * Scans the sick-leave store record by record to collect the records a search matches, or to learn
 * whether a stored record names a given number as replaced. Both searches run as a callback of
 * ScanForReading, whose return value steers the scan: FindRecords returns true to see every
 * record, CheckBLNull returns false at its first hit. Numbers are first compared on the raw bytes
 * of the leaf and then by NumberKey. FindRecords turns an exception into its result text, while
 * CheckBLNull lets it reach the caller.
 */
#include "sickleave/store/core/blsearch.h"

#include <QStringList>
#include <cmath>
#include <stdexcept>

#include "common/core/paths.h"
#include "platform/core/xmldoc.h"
#include "platform/core/xmlleaf.h"
#include "sickleave/store/core/blrecord.h"
#include "sickleave/store/core/blstorefile.h"

namespace BLStore {

namespace {

// Bounds the loop of TakeRecord by index, inclusive: children 0 to 100 are visited, 101 at most.
constexpr int kMaxVisited = 100;

bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The record number as a 16-bit whole number, as the form keeps it.
int RecordNumber(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok)
    throw std::runtime_error(
        QStringLiteral("Номерът на запис „%1“ в хранилището не е число.").arg(text).toStdString());
  // Rounding comes before the range check, so 32767.4 is taken as 32767 while 32767.5 becomes
  // 32768 and is refused.
  const double rounded = std::nearbyint(v);
  if (rounded < -32768 || rounded > 32767)
    throw std::runtime_error(
        QStringLiteral("Номерът на запис „%1“ в хранилището е извън допустимите граници.").arg(text).toStdString());
  return int(rounded);
}

// Goes depth first, so the leaves keep the order of the record. The caller passes a path that is
// already upper-cased; only the names added here are converted.
void CollectLeaves(const XmlNode& node, const QString& path, QList<QPair<QString, QString>>& leaves) {
  const QList<XmlNode> children = node.children();
  if (children.isEmpty()) {
    leaves.append({path, node.text()});
    return;
  }
  for (const XmlNode& c : children) CollectLeaves(c, path + QLatin1Char('/') + c.name().toUpper(), leaves);
}

FoundRecord TakeRecord(const XmlNode& rec, const QString& kelv) {
  FoundRecord found;
  found.number = RecordNumber(rec.child(0).text());
  const QList<XmlNode> children = rec.children();
  // The list cannot be empty here: FindRecords has already reached child 8 of the same record
  // through ChildAt.
  const QString last = children.last().name();
  for (int i = 0; i < children.size() && i <= kMaxVisited; ++i) {
    const XmlNode& c = children[i];
    // Stops at the first child that bears the last child's name, so the last child itself is never
    // collected. With children A, B, C, B only A is taken.
    if (sameText(c.name(), last)) break;
    CollectLeaves(c, c.name().toUpper(), found.leaves);
    if (sameText(c.name(), QStringLiteral("Deleted"))) {
      const XmlNode deleted = c.firstChild(QStringLiteral("DeletedKelvNumber"));
      const QString annulled = deleted.text().trimmed();
      // A blank number is ruled out first, so it cannot count as equal to a blank number of the
      // record itself.
      if (!deleted.isNull() && !annulled.isEmpty() && NumberKey(annulled) == NumberKey(kelv)) found.annulment = true;
    }
  }
  return found;
}

}  // namespace

QString FindRecords(const QString& path, const QString& field, const QString& value, const QString& egnWithKind,
                    const QString& institution, QList<FoundRecord>& found) {
  found.clear();
  try {
    const bool threeKeys = sameText(field, QStringLiteral("KelvatchNumber")) && !egnWithKind.trimmed().isEmpty() &&
                           !institution.trimmed().isEmpty();
    const bool byNumber = sameText(field, QStringLiteral("KelvatchNumber"));
    const QString valueKey = byNumber ? NumberKey(value) : value;
    // The kind is the last character: "85051012330" splits into "8505101233" and "0".
    const QString egn = egnWithKind.left(10), kind = egnWithKind.right(1);
    const XmlLeaf::Key egnKey(egn), kindKey(kind), institutionKey(institution), fieldKey(field), valueText(value);
    const bool exists = ScanForReading(path, QStringLiteral("RowNumber"), [&](const XmlNode& rec) {
      // A record too short for any of these is damaged, whichever search runs.
      const XmlNode kelvNode = ChildAt(rec, {1}), institutionNode = ChildAt(rec, {7, 2}),
                    egnNode = ChildAt(rec, {8, 1}), kindNode = ChildAt(rec, {8, 2});
      bool match = false;
      if (threeKeys) {
        const XmlLeaf::Text kelv(kelvNode);
        match = egnKey.trimmedEquals(XmlLeaf::Text(egnNode).bytes()) &&
                kindKey.trimmedEquals(XmlLeaf::Text(kindNode).bytes()) && SameDigits(kelv.bytes(), valueKey) &&
                NumberKey(kelvNode.text().trimmed()) == valueKey &&
                institutionKey.trimmedEquals(XmlLeaf::Text(institutionNode).bytes());
      } else {
        // A leaf with the right name but another text does not end the walk, as a later one of
        // that name may still match. The break after a match keeps the record from being added
        // twice.
        for (XmlNode c = XmlLeaf::First(rec); !c.isNull(); c = XmlLeaf::Next(c)) {
          if (!fieldKey.equalsIgnoringCase(XmlLeaf::Name(c))) continue;
          const XmlLeaf::Text text(c);
          if (byNumber ? SameDigits(text.bytes(), valueKey) && NumberKey(c.text()) == valueKey
                       : valueText.equalsIgnoringCase(text.bytes())) {
            match = true;
            break;
          }
        }
      }
      if (match) found.append(TakeRecord(rec, kelvNode.text()));
      return true;
    });
    if (!exists) return QStringLiteral("2");
    return found.isEmpty() ? QStringLiteral("2") : QStringLiteral("0");
  } catch (const std::exception& e) {
    // Matches added before the failing record are dropped too.
    found.clear();
    return QStringLiteral("1") + QString::fromUtf8(e.what());
  }
}

}  // namespace BLStore

using namespace BLStore;

QString CheckBLNull(const QString& number, int& found, const QString& egnWithKind) {
  // Set before the scan because the scan's own result is ignored: with no store file the callback
  // never runs and the answer stays 0.
  found = 0;
  const bool forPerson = !egnWithKind.trimmed().isEmpty();
  const QString key = NumberKey(number);
  const QString egn = egnWithKind.left(10), kind = egnWithKind.right(1);
  const XmlLeaf::Key egnKey(egn), kindKey(kind), none{QString()};
  ScanForReading(PathBLStore(), QStringLiteral("RowNumber"), [&](const XmlNode& rec) {
    // A record too short for any of these is damaged.
    const XmlNode egnNode = ChildAt(rec, {8, 1}), kindNode = ChildAt(rec, {8, 2}), replacedNode = ChildAt(rec, {27, 0});
    const XmlLeaf::Text replaced(replacedNode);
    // A blank replaced number is passed over first, so a record that replaces nothing cannot
    // match.
    if (none.trimmedEquals(replaced.bytes()) || !SameDigits(replaced.bytes(), key) ||
        NumberKey(replacedNode.text().trimmed()) != key)
      return true;
    if (forPerson && (!egnKey.trimmedEquals(XmlLeaf::Text(egnNode).bytes()) ||
                      !kindKey.trimmedEquals(XmlLeaf::Text(kindNode).bytes())))
      return true;
    found = -1;
    // Ends the scan, so a damaged record after the first hit is not reported.
    return false;
  });
  return QStringLiteral("0");
}
