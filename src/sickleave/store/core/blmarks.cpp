#include "sickleave/store/core/blmarks.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "common/core/dates.h"
#include "common/core/paths.h"
#include "platform/core/clock.h"
#include "platform/core/storelock.h"
#include "platform/core/xmldoc.h"
#include "sickleave/store/core/blstorefile.h"

namespace {

constexpr int kExportedPosition = 34;

bool hasNumber(const XmlNode& rec, int number) { return LeadingNumber(rec.child(0).text()) == number; }

QString failure(const QString& reason) { return QStringLiteral("1") + reason; }

QString missingStore() {
  return QStringLiteral("Хранилището на болничните листове „%1“ липсва.").arg(PathBLStore());
}

}  // namespace

QString SetBLExported(double code, int number) {
  try {
    if (code != 2) return failure(QStringLiteral("Непознат код на отметка: %1.").arg(code));
    StoreChange change(PathBLStore(), QStringLiteral("root"), QStringLiteral("RowNumber"));
    switch (change.open(false)) {
      case StoreChange::Open::Ok:
        break;
      case StoreChange::Open::Missing:
        return failure(missingStore());
      case StoreChange::Open::Failed:
        return failure(change.errorString());
    }
    for (const XmlNode& rec : change.doc().root().children()) {
      if (!hasNumber(rec, number)) continue;
      BLStore::ChildAt(rec, {kExportedPosition}).setText(QString::number(code));
      if (!change.save()) return failure(change.errorString());
      return QStringLiteral("0") + rec.xml();
    }
    return failure(QStringLiteral("Липсва запис с номер %1 в хранилището на болничните листове.").arg(number));
  } catch (const std::exception& e) {
    return failure(QString::fromUtf8(e.what()));
  }
}

QString SetBLPrinted(int number) {
  try {
    StoreChange change(PathBLStore(), QStringLiteral("root"), QStringLiteral("RowNumber"));
    switch (change.open(false)) {
      case StoreChange::Open::Ok:
        break;
      case StoreChange::Open::Missing:
        return QStringLiteral("0");
      case StoreChange::Open::Failed:
        return failure(change.errorString());
    }
    const QDateTime now = Clock::now();
    bool marked = false;
    for (const XmlNode& rec : change.doc().root().children()) {
      if (!hasNumber(rec, number)) continue;
      for (XmlNode c : rec.children()) {
        const QString name = c.name();
        if (name == QLatin1String("Printed")) {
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
    }
    if (marked && !change.save()) return failure(change.errorString());
    return QStringLiteral("0");
  } catch (const std::exception& e) {
    return failure(QString::fromUtf8(e.what()));
  }
}
