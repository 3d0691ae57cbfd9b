#pragma once
// The ЛКК decision store file, shared by its writer, its finder and its mark.
#include <QString>
#include <functional>

#include "platform/core/xmldoc.h"

namespace lkkstore {

constexpr int kRecordChildren = 40;
constexpr int kExportedPosition = 37;

// Loads the store as a store (root with RowNumber records). Missing: a new
// empty store. Damaged: errorString() tells why; the file must not be written.
XmlDoc::Load load(XmlDoc& doc);

// Runs a read-modify-write of the store so that no other writer works on the
// file meanwhile; returns what write returns, or failurePrefix and the reason
// when the store cannot be had.
QString locked(const QString& failurePrefix, const std::function<QString()>& write);

}  // namespace lkkstore
