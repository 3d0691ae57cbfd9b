#include "platform/core/stream/chunk.h"

#include <libxml/parserInternals.h>

#include <cstring>

#include "platform/core/cp1251.h"
#include "platform/core/stream/codepage.h"
#include "platform/core/xmlinternal.h"

namespace xmlinternal {

Spares& chunkBuffers() {
  static Spares* const spares = new Spares(kChunkBytes + 3 * kReadBlock, 2 * kMaxParserThreads + 5);
  return *spares;
}

Chunk::~Chunk() {
  dropTree();
  chunkBuffers().give(std::move(bytes));
}

// Parses a whole document from memory as xmlReadMemory does, the encoding
// settled before the parser starts; null when it is not well-formed.
xmlDocPtr parseMemory(const QByteArray& bytes, const char* encoding) {
  xmlParserCtxtPtr context = xmlCreateMemoryParserCtxt(bytes.constData(), int(bytes.size()));
  if (context == nullptr) return nullptr;
  xmlCtxtUseOptions(context, kParseOptions);
  if (xmlCharEncodingHandlerPtr handler = handlerOf(encoding)) xmlSwitchToEncoding(context, handler);
  xmlParseDocument(context);
  xmlDocPtr doc = context->myDoc;
  context->myDoc = nullptr;
  if (!context->wellFormed && doc != nullptr) {
    xmlFreeDoc(doc);
    doc = nullptr;
  }
  xmlFreeParserCtxt(context);
  return doc;
}

// Line breaks are few in a store (its writer writes none between tags): they
// are looked for, not counted byte by byte.
qint64 countNewlines(QByteArrayView bytes) {
  qint64 count = 0;
  for (const char *at = bytes.data(), *end = at + bytes.size();
       (at = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)))) != nullptr; ++at)
    ++count;
  return count;
}

namespace {

// Whether the chunk is plain and may go without a tree: none of its records
// is for the edits (glance), or the work ahead was done on the bytes of each
// (rawAhead: made holds it, and its records are visited all the same).
bool withoutTree(Chunk& chunk) {
  if ((chunk.glance == nullptr && chunk.rawAhead == nullptr) || chunk.keepBlanks || chunk.offset == 0 ||
      chunk.spans.empty())
    return false;
  QByteArrayView records = chunk.content();
  if (chunk.last) {
    // The last chunk too, when after its records the document element only
    // closes: nothing but blanks follows, which the parser leaves out.
    records = records.first(qsizetype(chunk.spans.back().end - chunk.offset));
    const QByteArrayView tail = chunk.content().sliced(records.size());
    qsizetype i = 0;
    while (i < tail.size() && isBlank(tail[i])) ++i;
    const QByteArray close = "</" + *chunk.rootName + ">";
    if (!tail.sliced(i).startsWith(close)) return false;
    for (i += close.size(); i < tail.size(); ++i)
      if (!isBlank(tail[i])) return false;
  }
  if (!IsPlainRun(records, chunk.offset, *chunk.recordName, chunk.spans)) return false;
  try {
    if (chunk.glance != nullptr) {
      for (const MarkupGuard::Span& span : chunk.spans)
        if ((*chunk.glance)(chunk.record(span))) return false;
      return true;
    }
    for (const MarkupGuard::Span& span : chunk.spans) {
      chunk.made.emplace_back();
      if (!(*chunk.rawAhead)(chunk.record(span), chunk.made.back())) {
        chunk.made.clear();
        return false;
      }
    }
  } catch (...) {
    chunk.made.clear();
    return false;  // the edit meets the record itself
  }
  chunk.visited = true;
  return true;
}

}  // namespace

void Chunk::parse() {
  Chunk& chunk = *this;
  chunk.made.clear();
  chunk.turnsBlanksOn = false;
  chunk.visited = false;
  chunk.plain = withoutTree(chunk);
  if (chunk.plain) {
    chunk.newlines = countNewlines(chunk.content());
    return;
  }
  xmlarena::Arena* const arena = xmlarena::take();
  xmlDocPtr doc = nullptr;
  {
    const xmlarena::Use use(arena);
    ErrorCapture capture;  // libxml2's handlers are per thread
    doc = parseMemory(chunk.bytes, chunk.encoding);
    if (doc != nullptr &&
        (xmlDocGetRootElement(doc) == nullptr || doc->intSubset != nullptr || doc->extSubset != nullptr)) {
      xmlFreeDoc(doc);
      doc = nullptr;
    }
    if (doc == nullptr) chunk.damage = capture.damage();
  }
  chunk.doc = doc;
  chunk.arena = arena;
  if (doc == nullptr) chunk.dropTree();
  if (doc != nullptr) {
    const xmlNodePtr root = xmlDocGetRootElement(doc);
    xmlNodePtr node = root->children;
    if (chunk.offset == 0 && node != nullptr && node->type == XML_TEXT_NODE) chunk.turnsBlanksOn = true;
    if (chunk.keepBlanks && node != nullptr) node = node->next;
    // (A text made only of character references between the records would
    // not keep libxml2's blanks, but is taken to here: then the blanks after
    // it come out kept; nothing is lost.)
    for (; node != nullptr && !chunk.turnsBlanksOn; node = node->next)
      if (node->type == XML_TEXT_NODE && node->content != nullptr)
        for (const xmlChar* c = node->content; *c != 0 && !chunk.turnsBlanksOn; ++c)
          chunk.turnsBlanksOn = !IS_BLANK_CH(*c);
    if (chunk.ahead != nullptr) {
      for (xmlNodePtr record = root->children; record != nullptr; record = record->next) {
        if (record->type != XML_ELEMENT_NODE) continue;
        chunk.made.emplace_back();
        try {
          (*chunk.ahead)(XmlNode(record), chunk.made.back());
        } catch (...) {
          chunk.made.back().clear();  // the visit does the work itself, and meets the throw in order
        }
      }
    }
  }
  chunk.newlines = countNewlines(chunk.content());
}

std::unique_ptr<PoolWork> WarmUpChunk() {
  static const QByteArray* const bytes = [] {
    const QByteArray head = QByteArray("<?xml version=\"1.0\" encoding=\"") + kEncoding + "\"?>\n<root>";
    auto* b = new QByteArray(head);
    QByteArray record = "<R><N>0</N>";
    for (int f = 0; f < 40; ++f)
      record += "<F><A>" + cp1251::encode(QStringLiteral("Иван Петров, ул. „Шипка“ ")) + QByteArray::number(f) +
                "</A><B/></F>";
    record += "</R>";
    while (b->size() < head.size() + kChunkBytes) *b += record;
    return b;
  }();
  auto chunk = std::make_unique<Chunk>();
  chunk->bytes = *bytes + "</root>";
  chunk->contentAt = bytes->indexOf("<R>");
  chunk->contentEnd = bytes->size();
  chunk->encoding = kEncoding;
  return chunk;
}

}  // namespace xmlinternal
