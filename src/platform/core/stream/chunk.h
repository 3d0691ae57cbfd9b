#pragma once
// A chunk of a store on its way through the parsing threads: a run of whole
// records behind a copy of the file's head, parsed into a tree of its own,
// or found written the plain way and left without one. It knows a store's
// markup, its trees and the work a pass asks ahead of its visits; not the
// file, nor the order of the visits (the pass's).
#include <libxml/tree.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <vector>

#include "platform/core/stream/markup.h"
#include "platform/core/stream/threads.h"
#include "platform/core/xmlstream.h"

namespace xmlinternal {

// A store is read in blocks of this size.
constexpr qsizetype kReadBlock = 64 << 10;
// A large store is parsed in chunks of about this size by a few threads: each
// chunk a run of whole records, read inside a copy of the file's head (the
// declaration, what stands before the document element and its start tag)
// and closed by the document element's end tag, so that it parses exactly as
// those records do in the whole file. Chunks in flight are few (two for each
// parsing thread), so memory stays that of a handful of chunks whatever the
// size of the store.
constexpr qsizetype kChunkBytes = 128 << 10;

// The buffers of the chunks (a chunk's bytes and up to two blocks read past
// it, behind the file's head); as many as a pass holds at once.
Spares& chunkBuffers();

// One chunk of a store on its way through the parser.
struct Chunk : PoolWork {
  QByteArray bytes;         // head, content, and the closing tag unless last
  qsizetype contentAt = 0;  // where the content begins in bytes
  qsizetype contentEnd = 0;
  qint64 offset = 0;        // of the content in the file
  std::vector<MarkupGuard::Span> spans;  // its records, in file offsets
  bool last = false;
  // libxml2 keeps the blanks between the document element's children once a
  // text other than blanks stood there (or its first child is a text); a
  // chunk after such a text is read behind one character of text (the first
  // child of its document element then) that puts its parser in that state.
  bool keepBlanks = false;
  // What the parser made of it (and doc, its tree).
  QString damage;            // why it did not parse
  qint64 newlines = 0;       // in its content
  bool turnsBlanksOn = false;  // the blanks after it are kept
  const char* encoding = nullptr;  // of the file
  const AheadOfVisit* ahead = nullptr;  // the pass's work ahead of the visits
  // A chunk past the head of a windows-1251 store whose document element has
  // no attributes may go without a tree (plain set) when it is plain
  // (IsPlainRun) and either the glance wants none of its records, or the
  // work ahead was done on the bytes of each (made holds it; visited set).
  const RecordGlance* glance = nullptr;
  const RawAheadOfVisit* rawAhead = nullptr;
  bool visited = false;
  const QByteArray* recordName = nullptr;
  const QByteArray* rootName = nullptr;
  bool plain = false;
  std::vector<QByteArray> made;         // what it made of each record, in order

  Chunk() = default;
  Chunk(const Chunk&) = delete;
  Chunk& operator=(const Chunk&) = delete;
  ~Chunk() override;
  // Parses it, or finds it plain; on a parsing thread or where it is handed in.
  void parse() override;
  void dropTree() {
    freeTree(doc, arena);
    doc = nullptr;
    arena = nullptr;
  }
  QByteArrayView content() const { return QByteArrayView(bytes.constData() + contentAt, contentEnd - contentAt); }
  // The raw bytes of a record of it.
  QByteArrayView record(const MarkupGuard::Span& span) const {
    return QByteArrayView(bytes.constData() + contentAt + (span.begin - offset), span.end - span.begin);
  }
};

// Parses a whole document from memory as xmlReadMemory does, the encoding
// settled before the parser starts; null when it is not well-formed.
xmlDocPtr parseMemory(const QByteArray& bytes, const char* encoding);

// Line breaks are few in a store (its writer writes none between tags): they
// are looked for, not counted byte by byte.
qint64 countNewlines(QByteArrayView bytes);

// A chunk of records like a store's, parsed only to ready a thread
// (WarmUpParsers).
std::unique_ptr<PoolWork> WarmUpChunk();

}  // namespace xmlinternal
