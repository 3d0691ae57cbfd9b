#include "platform/core/stream/piece.h"

#include <libxml/parserInternals.h>

#include <cstring>

#include "platform/core/cp1251.h"
#include "platform/core/stream/codepage.h"
#include "platform/core/xmlinternal.h"

namespace xmlinternal {

Spares& pieceBuffers() {
  static Spares* const spares = new Spares(kPieceBytes + 3 * kReadBlock, 2 * kMaxParserThreads + 5);
  return *spares;
}

Piece::~Piece() {
  dropTree();
  pieceBuffers().give(std::move(bytes));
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

// Whether the piece is plain and may go without a tree: none of its records
// is for the edits (glance), or the work ahead was done on the bytes of each
// (rawAhead: made holds it, and its records are visited all the same).
bool withoutTree(Piece& piece) {
  if ((piece.glance == nullptr && piece.rawAhead == nullptr) || piece.keepBlanks || piece.offset == 0 ||
      piece.spans.empty())
    return false;
  QByteArrayView records = piece.content();
  if (piece.last) {
    // The last piece too, when after its records the document element only
    // closes: nothing but blanks follows, which the parser leaves out.
    records = records.first(qsizetype(piece.spans.back().end - piece.offset));
    const QByteArrayView tail = piece.content().sliced(records.size());
    qsizetype i = 0;
    while (i < tail.size() && isBlank(tail[i])) ++i;
    const QByteArray close = "</" + *piece.rootName + ">";
    if (!tail.sliced(i).startsWith(close)) return false;
    for (i += close.size(); i < tail.size(); ++i)
      if (!isBlank(tail[i])) return false;
  }
  if (!IsPlainRun(records, piece.offset, *piece.recordName, piece.spans)) return false;
  try {
    if (piece.glance != nullptr) {
      for (const MarkupGuard::Span& span : piece.spans)
        if ((*piece.glance)(piece.record(span))) return false;
      return true;
    }
    for (const MarkupGuard::Span& span : piece.spans) {
      piece.made.emplace_back();
      if (!(*piece.rawAhead)(piece.record(span), piece.made.back())) {
        piece.made.clear();
        return false;
      }
    }
  } catch (...) {
    piece.made.clear();
    return false;  // the edit meets the record itself
  }
  piece.visited = true;
  return true;
}

}  // namespace

void Piece::parse() {
  Piece& piece = *this;
  piece.made.clear();
  piece.turnsBlanksOn = false;
  piece.visited = false;
  piece.plain = withoutTree(piece);
  if (piece.plain) {
    piece.newlines = countNewlines(piece.content());
    return;
  }
  xmlarena::Arena* const arena = xmlarena::take();
  xmlDocPtr doc = nullptr;
  {
    const xmlarena::Use use(arena);
    ErrorCapture capture;  // libxml2's handlers are per thread
    doc = parseMemory(piece.bytes, piece.encoding);
    if (doc != nullptr &&
        (xmlDocGetRootElement(doc) == nullptr || doc->intSubset != nullptr || doc->extSubset != nullptr)) {
      xmlFreeDoc(doc);
      doc = nullptr;
    }
    if (doc == nullptr) piece.damage = capture.damage();
  }
  piece.doc = doc;
  piece.arena = arena;
  if (doc == nullptr) piece.dropTree();
  if (doc != nullptr) {
    const xmlNodePtr root = xmlDocGetRootElement(doc);
    xmlNodePtr node = root->children;
    if (piece.offset == 0 && node != nullptr && node->type == XML_TEXT_NODE) piece.turnsBlanksOn = true;
    if (piece.keepBlanks && node != nullptr) node = node->next;
    // (A text made only of character references between the records would
    // not keep libxml2's blanks, but is taken to here: then the blanks after
    // it come out kept; nothing is lost.)
    for (; node != nullptr && !piece.turnsBlanksOn; node = node->next)
      if (node->type == XML_TEXT_NODE && node->content != nullptr)
        for (const xmlChar* c = node->content; *c != 0 && !piece.turnsBlanksOn; ++c)
          piece.turnsBlanksOn = !IS_BLANK_CH(*c);
    if (piece.ahead != nullptr) {
      for (xmlNodePtr record = root->children; record != nullptr; record = record->next) {
        if (record->type != XML_ELEMENT_NODE) continue;
        piece.made.emplace_back();
        try {
          (*piece.ahead)(XmlNode(record), piece.made.back());
        } catch (...) {
          piece.made.back().clear();  // the visit does the work itself, and meets the throw in order
        }
      }
    }
  }
  piece.newlines = countNewlines(piece.content());
}

std::unique_ptr<PoolWork> WarmUpPiece() {
  static const QByteArray* const bytes = [] {
    const QByteArray head = QByteArray("<?xml version=\"1.0\" encoding=\"") + kEncoding + "\"?>\n<root>";
    auto* b = new QByteArray(head);
    QByteArray record = "<R><N>0</N>";
    for (int f = 0; f < 40; ++f)
      record += "<F><A>" + cp1251::encode(QStringLiteral("Иван Петров, ул. „Шипка“ ")) + QByteArray::number(f) +
                "</A><B/></F>";
    record += "</R>";
    while (b->size() < head.size() + kPieceBytes) *b += record;
    return b;
  }();
  auto piece = std::make_unique<Piece>();
  piece->bytes = *bytes + "</root>";
  piece->contentAt = bytes->indexOf("<R>");
  piece->contentEnd = bytes->size();
  piece->encoding = kEncoding;
  return piece;
}

}  // namespace xmlinternal
