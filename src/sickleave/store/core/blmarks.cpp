/*
 * Changes marks on records already in the sick-leave store: the export mark of one record, or the
 * print count and print time of every record with a number. Both routines run a StoreRewrite with
 * a glance for the number and a callback that edits a matching record and returns whether it did.
 * They share no state between calls, and turn standard exceptions into a "1" result.
 */
#include "sickleave/store/core/blmarks.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "common/core/dates.h"
#include "common/core/paths.h"
#include "common/core/recordglance.h"
#include "platform/core/clock.h"
#include "platform/core/xmldoc.h"
#include "platform/core/xmlleaf.h"
#include "platform/core/xmlstream.h"
#include "sickleave/store/core/blstorefile.h"

namespace {

// Relies on Number being the first element of a record.
bool hasNumber(const XmlNode& rec, int number) {
  return LeadingNumberUtf8(XmlLeaf::Text(rec.child(0)).bytes()) == number;
}

QString failure(const QString& reason) { return QStringLiteral("1") + reason; }

QString missingStore() {
  return QStringLiteral("Хранилището на болничните листове „%1“ липсва.").arg(PathBLStore());
}

}  // namespace

QString SetBLExported(double code, int number) {
  try {
    // Any other code is refused before the store is opened.
    if (code != 2) return failure(QStringLiteral("Непознат код на отметка: %1.").arg(code));
    StoreRewrite rewrite(PathBLStore(), QStringLiteral("root"), QStringLiteral("RowNumber"));
    rewrite.setGlance(NumberGlance(number));
    QString marked;
    bool found = false;
    const StoreRewrite::Result result = rewrite.run(
        false,
        [&](XmlNode rec) {
          // Once one record is marked, later ones with the same number are left alone;
          // SetBLPrinted marks them all.
          if (found || !hasNumber(rec, number)) return false;
          BLStore::ChildAt(rec, {BLStore::kExportedPosition}).setText(QString::number(code));
          // Taken after the change, so the caller receives the record with its new mark.
          marked = rec.xml();
          found = true;
          return true;
        },
        [&](XmlNode) { return found; });
    switch (result) {
      case StoreRewrite::Result::Written:
        return QStringLiteral("0") + marked;
      case StoreRewrite::Result::Missing:
        return failure(missingStore());
      case StoreRewrite::Result::Failed:
        return failure(rewrite.errorString());
      // Leaves the switch for the "no such record" reason below.
      case StoreRewrite::Result::Unchanged:
        break;
    }
    return failure(QStringLiteral("Липсва запис с номер %1 в хранилището на болничните листове.").arg(number));
  } catch (const std::exception& e) {
    return failure(QString::fromUtf8(e.what()));
  }
}

QString SetBLPrinted(int number) {
  try {
    StoreRewrite rewrite(PathBLStore(), QStringLiteral("root"), QStringLiteral("RowNumber"));
    rewrite.setGlance(NumberGlance(number));
    // Read once, so the date and time belong together even around midnight, and all matching
    // records get the same stamp.
    const QDateTime now = Clock::now();
    const auto mark = [&](XmlNode rec) {
      if (!hasNumber(rec, number)) return false;
      bool marked = false;
      for (XmlNode c : rec.children()) {
        const QString name = c.name();
        if (name == QLatin1String("Printed")) {
          // "3" becomes "4" and a negative count restarts at "1". The upper bound keeps the
          // conversion to qint64 in range.
          const double count = std::floor(LeadingNumber(c.text()));
          c.setText(QString::number(qint64(std::clamp(count, 0.0, 1e15)) + 1));
        } else if (name == QLatin1String("DateLastPrinted")) {
          c.setText(now.date().toString(QStringLiteral("yyyy-MM-dd")));
        } else if (name == QLatin1String("TimeLastPrinted")) {
          c.setText(now.time().toString(QStringLiteral("H:mm:ss")));
        } else {
          continue;
        }
        marked = true;
      }
      return marked;
    };
    // Only a failed rewrite is an error here; a missing store or number still gives "0".
    if (rewrite.run(false, mark, [](XmlNode) { return true; }) == StoreRewrite::Result::Failed)
      return failure(rewrite.errorString());
    return QStringLiteral("0");
  } catch (const std::exception& e) {
    return failure(QString::fromUtf8(e.what()));
  }
}
