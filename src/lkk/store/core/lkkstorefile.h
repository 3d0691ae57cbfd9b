#pragma once
// The ЛКК decision store file, shared by its writer, its finder and its mark.
#include <QString>
#include <functional>

#include "platform/core/xmldoc.h"

namespace lkkstore {

constexpr int kRecordChildren = 40;
constexpr int kExportedPosition = 37;

// Reads the records of the store in one pass (see ScanStore).
XmlDoc::Load scan(const std::function<bool(const XmlNode& record)>& visit, QString& error);

}  // namespace lkkstore
