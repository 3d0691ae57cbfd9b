/*
 * Binds the general store scan to the ЛКК file, its root and its record element.
 */
#include "lkk/store/core/lkkstorefile.h"

#include "common/core/paths.h"
#include "platform/core/xmlstream.h"

namespace lkkstore {

XmlDoc::Load scan(const std::function<bool(const XmlNode&)>& visit, QString& error) {
  return ScanStore(PathLKKStore(), QStringLiteral("root"), QStringLiteral("RowNumber"), visit, error);
}

}  // namespace lkkstore
