#include "lkk/store/core/lkkstorefile.h"

#include "common/core/paths.h"

namespace lkkstore {

XmlDoc::Load load(XmlDoc& doc) {
  return doc.loadStore(PathLKKStore(), QStringLiteral("root"), QStringLiteral("RowNumber"));
}

QString locked(const QString&, const std::function<QString()>& write) { return write(); }

}  // namespace lkkstore
