#pragma once
// The plain writer of records: a node of elements and texts written
// straight into windows-1251 bytes, as libxml2's serialiser writes it, without
// libxml2's output buffers (which cost more than the record, for every
// record). Knows trees and the code page; no file, no thread.
#include <libxml/tree.h>

#include <QByteArray>
#include <QByteArrayView>
#include <span>
#include <utility>

namespace xmlinternal {

// The elements below top that are written with other texts, as
// XmlNode::setText would leave them (UTF-8).
using Replaced = std::span<const std::pair<xmlNodePtr, QByteArrayView>>;

// A plain node (elements with names in ASCII, no attributes or
// namespaces, and texts) as libxml2's serialiser writes it into
// windows-1251: an element without children as "<name/>", in a text "<",
// ">", "&" and a carriage return as references, a character the code page
// lacks as a decimal reference (the Unicode tag characters left out, as
// iconv leaves them out). Written here, straight into the code page, not
// through libxml2's output buffers, which cost more than the record for every
// record. The elements in replaced are written with the texts given instead
// of their own content. Appended to out; false (out as it was) when a text
// is not UTF-8.
bool renderPlain(xmlNodePtr top, QByteArray& out, Replaced replaced = {});

}  // namespace xmlinternal
