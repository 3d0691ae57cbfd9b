#include "lkk/store/core/lkkstorefile.h"

#include <QDir>
#include <QFileInfo>

#include "common/core/paths.h"
#include "platform/core/storelock.h"

namespace lkkstore {

XmlDoc::Load load(XmlDoc& doc) {
  return doc.loadStore(PathLKKStore(), QStringLiteral("root"), QStringLiteral("RowNumber"));
}

QString locked(const QString& failurePrefix, const std::function<QString()>& write) {
  const QString path = PathLKKStore();
  // The lock file lies beside the store, so its folder must be there first.
  QDir().mkpath(QFileInfo(path).absolutePath());
  StoreLock lock(path);
  if (!lock.acquire()) return failurePrefix + lock.errorString();
  return write();
}

}  // namespace lkkstore
