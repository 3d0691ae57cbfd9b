#include "platform/core/xmlstream.h"

#include <libxml/parserInternals.h>


#include <fcntl.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <pthread.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>
#include <algorithm>
#include <atomic>
#include <array>
#include <bit>
#include <condition_variable>
#include <span>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/cp1251.h"
#include "platform/core/diskio.h"
#include "platform/core/storelock.h"
#include "platform/core/xmlarena.h"
#include "platform/core/xmlinternal.h"

namespace xmlinternal {

// ---------------------------------------------------------------- MarkupGuard

bool MarkupGuard::feed(QByteArrayView bytes, bool last) {
  if (!refusal_.isEmpty()) return false;
  while (!carry_.isEmpty()) {
    // Only the few bytes that settle what the held-back ones begin are
    // joined to them, never the whole piece.
    const qsizetype take = qMin<qsizetype>(bytes.size(), 64);
    QByteArray joined = carry_;
    joined.append(bytes.data(), take);
    carry_.clear();
    bytes = bytes.sliced(take);
    if (!run(joined, last && bytes.isEmpty())) return false;
    if (bytes.isEmpty()) return true;
  }
  return run(bytes, last);
}

void MarkupGuard::beginInside(qint64 offset) {
  offset_ = offset;
  depth_ = 1;
  // Past the document element's start tag, wherever that is.
  rootTagAt_ = rootOpenEnd_ = 0;
}

bool MarkupGuard::betweenChildren() const {
  return refusal_.isEmpty() && mode_ == Mode::Text && depth_ == 1 && carry_.isEmpty() && recordAt_ < 0 &&
         rootOpenEnd_ >= 0;
}

void MarkupGuard::continueWith(MarkupGuard&& later) {
  const qint64 tagAt = rootTagAt_, openEnd = rootOpenEnd_;
  std::deque<Span> noted = std::move(records_);
  *this = std::move(later);
  rootTagAt_ = tagAt;
  rootOpenEnd_ = openEnd;
  records_.insert(records_.begin(), noted.begin(), noted.end());
}

void MarkupGuard::openTag(qint64 at) {
  if (noteSpans_ && depth_ == 1) recordAt_ = at;
}

void MarkupGuard::closeTag(qint64 end) {
  if (noteSpans_ && depth_ == 1 && recordAt_ >= 0) {
    records_.push_back({recordAt_, end});
    recordAt_ = -1;
  }
}

namespace {
// The bytes that matter inside a tag.
constexpr auto kTagMark = [] {
  std::array<bool, 256> marks{};
  for (const char c : {'"', '\'', '=', '>', '<'}) marks[uchar(c)] = true;
  return marks;
}();
}  // namespace

// From p[i], in the text between tags, the tags without attributes (a name
// and "/" at most) and the texts between them, read 64 bytes at a time up to
// the first tag that is not one of them, or that does not end within the 64
// bytes where it begins; what is left for the bytes that follow is the long
// way of run. Where it stops, or -1 when the nesting goes too deep.
qsizetype MarkupGuard::simpleTags(const char* p, qsizetype n, qsizetype i) {
#ifdef __SSE2__
  const __m128i lt = _mm_set1_epi8('<'), gt = _mm_set1_epi8('>'), eq = _mm_set1_epi8('='),
                dq = _mm_set1_epi8('"'), sq = _mm_set1_epi8('\'');
  for (; i + 64 <= n; i += 64) {
    quint64 lts = 0, gts = 0, odd = 0;  // bit k: p[i + k] is "<", ">", or one of '"\'='
    for (int b = 0; b < 4; ++b) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16 * b));
      lts |= quint64(quint16(_mm_movemask_epi8(_mm_cmpeq_epi8(x, lt)))) << (16 * b);
      gts |= quint64(quint16(_mm_movemask_epi8(_mm_cmpeq_epi8(x, gt)))) << (16 * b);
      odd |= quint64(quint16(_mm_movemask_epi8(
                 _mm_or_si128(_mm_cmpeq_epi8(x, eq), _mm_or_si128(_mm_cmpeq_epi8(x, dq), _mm_cmpeq_epi8(x, sq))))))
             << (16 * b);
    }
    for (quint64 left = lts; left != 0; left &= left - 1) {
      const int at = std::countr_zero(left);
      const quint64 after = at == 63 ? 0 : ~quint64(0) << (at + 1);
      const quint64 ends = gts & after;
      const qsizetype tag = i + at;
      if (ends == 0 || tag + 1 >= n) return tag;
      const int close = std::countr_zero(ends);
      const quint64 inside = after & ((quint64(1) << close) - 1);
      const char next = p[tag + 1];
      if (((lts | odd) & inside) != 0 || next == '!' || next == '?') return tag;
      tagAt_ = offset_ + tag;
      const qsizetype end = i + close + 1;
      if (next == '/') {
        --depth_;
        closeTag(offset_ + end);
      } else if (close > at + 1 && p[end - 2] == '/') {
        openTag(tagAt_);
        closeTag(offset_ + end);
      } else {
        openTag(tagAt_);
        if (++depth_ > kMaxDepth) return -1;
        if (depth_ == 1 && rootOpenEnd_ < 0) {
          rootOpenEnd_ = offset_ + end;
          rootTagAt_ = tagAt_;
        }
      }
    }
  }
#endif
  return i;
}

// b begins at offset_; what cannot be decided yet goes to carry_. The text
// between tags and the insides of comments, CDATA sections and instructions
// are passed over with memchr/memmem: only the tags themselves are looked at
// byte by byte.
bool MarkupGuard::run(QByteArrayView b, bool last) {
  const char* const p = b.data();
  const qsizetype n = b.size();
  qsizetype i = 0;
  const auto holdFrom = [&](qsizetype from) {
    carry_ = QByteArray(p + from, n - from);
    offset_ += from;
    return true;
  };
  const auto tooDeep = [&] {
    refusal_ = QStringLiteral("елементите му са вложени на повече от %1 нива").arg(kMaxDepth);
    return false;
  };
  while (i < n) {
    switch (mode_) {
      case Mode::Text: {
        i = simpleTags(p, n, i);
        if (i < 0) return tooDeep();
        const void* found = std::memchr(p + i, '<', size_t(n - i));
        if (found == nullptr) {
          i = n;
          break;
        }
        const qsizetype lt = static_cast<const char*>(found) - p;
        // The byte after "<" tells a tag from the rest, and "<![CDATA[" is
        // the longest beginning to tell apart among those.
        if (!last && (n - lt < 2 || (p[lt + 1] == '!' && n - lt < 9))) return holdFrom(lt);
        const QByteArrayView rest(p + lt + 1, n - lt - 1);
        tagAt_ = offset_ + lt;
        const char next = rest.isEmpty() ? '\0' : rest[0];
        if (next == '!') {
          if (rest.startsWith("!--")) {
            mode_ = Mode::Comment;
            i = lt + 4;
          } else if (rest.startsWith("![CDATA[")) {
            mode_ = Mode::CData;
            i = lt + 9;
          } else {
            refusal_ = QStringLiteral("съдържа декларация на тип на документа (DOCTYPE), каквато хранилищата нямат");
            return false;
          }
        } else if (next == '?') {
          mode_ = Mode::Pi;
          i = lt + 2;
        } else if (next == '/') {
          --depth_;
          mode_ = Mode::EndTag;
          i = lt + 2;
        } else {
          mode_ = Mode::Tag;
          attributes_ = 0;
          quote_ = 0;
          previous_ = 0;
          openTag(tagAt_);
          i = lt + 1;
        }
        break;
      }
      case Mode::Comment:
      case Mode::CData:
      case Mode::Pi: {
        const char* mark = mode_ == Mode::Comment ? "-->" : mode_ == Mode::CData ? "]]>" : "?>";
        const size_t length = std::strlen(mark);
        const void* found = memmem(p + i, size_t(n - i), mark, length);
        if (found != nullptr) {
          i = static_cast<const char*>(found) - p + qsizetype(length);
          mode_ = Mode::Text;
          break;
        }
        if (last) {
          i = n;
          break;
        }
        // The mark may begin in the last bytes: those wait for the next piece.
        return holdFrom(qMax(i, n - qsizetype(length - 1)));
      }
      case Mode::EndTag: {
        const void* found = std::memchr(p + i, '>', size_t(n - i));
        if (found == nullptr) {
          i = n;
          break;
        }
        i = static_cast<const char*>(found) - p + 1;
        mode_ = Mode::Text;
        closeTag(offset_ + i);
        break;
      }
      case Mode::Tag: {
        const qsizetype from = i;
        for (; i < n; ++i) {
          // Names go by at once: only quotes, "=", ">" and "<" matter here.
          while (quote_ == 0 && i < n && !kTagMark[uchar(p[i])]) ++i;
          if (i == n) break;
          const char c = p[i];
          if (quote_ != 0) {
            // The rest of a quoted value at once.
            const void* close = std::memchr(p + i, quote_, size_t(n - i));
            if (close == nullptr) {
              i = n;
              break;
            }
            i = static_cast<const char*>(close) - p;
            quote_ = 0;
          } else if (c == '"' || c == '\'') {
            quote_ = c;
          } else if (c == '=') {
            if (++attributes_ > kMaxAttributes) {
              refusal_ = QStringLiteral("елемент в него има повече от %1 атрибута").arg(kMaxAttributes);
              return false;
            }
          } else if (c == '>' || c == '<') {
            break;
          }
        }
        if (i > from) previous_ = p[i - 1];
        if (i == n) break;  // the tag goes on in the next bytes
        const bool empty = p[i] == '>' && previous_ == '/';
        mode_ = Mode::Text;
        if (empty) {
          ++i;
          closeTag(offset_ + i);
          break;
        }
        if (++depth_ > kMaxDepth) return tooDeep();
        if (p[i] == '>') ++i;
        if (depth_ == 1 && rootOpenEnd_ < 0) {
          rootOpenEnd_ = offset_ + i;
          rootTagAt_ = tagAt_;
        }
        break;
      }
    }
  }
  offset_ += n;
  if (last && mode_ == Mode::Tag && ++depth_ > kMaxDepth) return tooDeep();
  return true;
}

// ---------------------------------------------------------------- IsPlainRun

namespace {

constexpr auto kNameStart = [] {
  std::array<bool, 256> t{};
  for (int c = 'a'; c <= 'z'; ++c) t[size_t(c)] = t[size_t(c - 'a' + 'A')] = true;
  t['_'] = true;
  return t;
}();
constexpr auto kNameChar = [] {
  std::array<bool, 256> t = kNameStart;
  for (int c = '0'; c <= '9'; ++c) t[size_t(c)] = true;
  t['-'] = t['.'] = true;
  return t;
}();
// The bytes of a text that need a look: markup, references, the "]]>" that
// no text may hold, control characters and 0x98, which windows-1251 lacks.
constexpr auto kTextStop = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[size_t(c)] = true;
  t['\t'] = t['\n'] = t['\r'] = false;
  t['<'] = t['&'] = t[']'] = true;
  t[0x98] = true;
  return t;
}();
// Far below libxml2's own limit on names.
constexpr qsizetype kMaxPlainName = 1000;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether a text in the file reads as the same bytes in UTF-8: ASCII with no
// reference and no carriage return (which the parser turns into a line feed).
bool isAsciiText(QByteArrayView text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return uchar(c) >= 0x80 || c == '&' || c == '\r'; });
}

// A reference at p[i] ("&"), passed over when libxml2 takes it.
bool passReference(const char* p, qsizetype n, qsizetype& i) {
  static constexpr std::array<QByteArrayView, 5> kNamed = {"&lt;", "&gt;", "&amp;", "&quot;", "&apos;"};
  const QByteArrayView rest(p + i, n - i);
  for (const QByteArrayView named : kNamed)
    if (rest.startsWith(named)) {
      i += named.size();
      return true;
    }
  if (!rest.startsWith("&#")) return false;
  const bool hex = rest.size() > 2 && rest[2] == 'x';
  qsizetype k = hex ? 3 : 2;
  const qsizetype digitsAt = k;
  quint32 value = 0;
  for (; k < rest.size() && k - digitsAt < 7; ++k) {
    const char c = rest[k];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) break;
    value = value * (hex ? 16 : 10) + quint32(digit);
  }
  if (k == digitsAt || k >= rest.size() || rest[k] != ';') return false;
  const bool isChar = value == 0x9 || value == 0xA || value == 0xD || (value >= 0x20 && value <= 0xD7FF) ||
                      (value >= 0xE000 && value <= 0xFFFD) || (value >= 0x10000 && value <= 0x10FFFF);
  if (!isChar) return false;
  i += k + 1;
  return true;
}

// A start tag at p[i] ("<"): its name, and whether it closes itself.
bool passStartTag(const char* p, qsizetype n, qsizetype& i, QByteArrayView& name, bool& empty) {
  const qsizetype at = i + 1;
  if (at >= n || !kNameStart[uchar(p[at])]) return false;
  qsizetype end = at + 1;
  while (end < n && kNameChar[uchar(p[end])]) ++end;
  if (end - at > kMaxPlainName || end >= n) return false;
  name = QByteArrayView(p + at, end - at);
  if (p[end] == '>') {
    empty = false;
    i = end + 1;
    return true;
  }
  if (p[end] == '/' && end + 1 < n && p[end + 1] == '>') {
    empty = true;
    i = end + 2;
    return true;
  }
  return false;
}

// The end tag of the element named name at p[i] ("</"), passed over.
bool passEndTag(const char* p, qsizetype n, qsizetype& i, QByteArrayView name) {
  const qsizetype at = i + 2;
  if (n - at < name.size() + 1 || QByteArrayView(p + at, name.size()) != name || p[at + name.size()] != '>')
    return false;
  i = at + name.size() + 1;
  return true;
}

}  // namespace

bool IsPlainRun(QByteArrayView content, qint64 offset, QByteArrayView recordName,
                const std::vector<MarkupGuard::Span>& spans) {
  const char* const p = content.data();
  const qsizetype n = content.size();
  qsizetype i = 0;
  size_t record = 0;
  std::vector<QByteArrayView> open;  // the elements open, the record first
  open.reserve(8);
  for (;;) {
    while (i < n && isBlank(p[i])) ++i;
    if (i == n) break;
    if (p[i] != '<') return false;
    const qsizetype begin = i;
    QByteArrayView name;
    bool empty = false;
    if (!passStartTag(p, n, i, name, empty) || name != recordName) return false;
    if (!empty) open.push_back(name);
    while (!open.empty()) {
      // A text, up to the next tag.
      for (;;) {
        while (i < n && !kTextStop[uchar(p[i])]) ++i;
        if (i == n) return false;
        const char c = p[i];
        if (c == '<') break;
        if (c == '&') {
          if (!passReference(p, n, i)) return false;
          continue;
        }
        if (c != ']' || (i + 2 < n && p[i + 1] == ']' && p[i + 2] == '>')) return false;
        ++i;
      }
      if (i + 1 < n && p[i + 1] == '/') {
        if (!passEndTag(p, n, i, open.back())) return false;
        open.pop_back();
        continue;
      }
      if (!passStartTag(p, n, i, name, empty)) return false;
      if (!empty) {
        if (open.size() >= size_t(kMaxDepth)) return false;
        open.push_back(name);
      }
    }
    if (record >= spans.size() || spans[record].begin != offset + begin || spans[record].end != offset + i)
      return false;
    ++record;
  }
  return record == spans.size();
}

}  // namespace xmlinternal

namespace {

using namespace xmlinternal;

constexpr qsizetype kReadBlock = 64 << 10;
constexpr qsizetype kWriteBlock = 1 << 20;
constexpr qint64 kWriteBehind = 2 << 20;
// A large store is parsed in pieces of about this size by a few threads: each
// piece a run of whole records, read inside a copy of the file's head (the
// declaration, what stands before the document element and its start tag)
// and closed by the document element's end tag, so that it parses exactly as
// those records do in the whole file. Pieces in flight are few (two for each
// parsing thread), so memory stays that of a handful of pieces whatever the
// size of the store. More than six parsing threads gain nothing: they wait
// for the memory.
constexpr qsizetype kPieceBytes = 128 << 10;
constexpr int kMaxParserThreads = 6;
// The first piece is read alone, before any other can be visited: it is
// kept small so that the visits begin at once.
constexpr qsizetype kFirstPieceBytes = 16 << 10;
// From this size on, the markup of a file's second half is checked by a
// thread of its own while the first half is read (Pass::run), looking for a
// record's start tag within kHelpSearch of the middle, and noting no more
// than kHelpSpans records (a record takes 16 bytes there).
constexpr qint64 kHelpFrom = 1 << 20;
constexpr qint64 kHelpSearch = 1 << 20;
constexpr size_t kHelpSpans = 1 << 18;
// From this size on, a large store is read and cut into pieces by a thread
// of its own (below it, by the thread that visits the records).
constexpr qint64 kReadAsideFrom = 1 << 20;

// Memory kept from one pass to the next: the blocks a new file is written
// through and the buffers a large store's pieces are read into. Fresh memory
// costs a page fault for each of its pages again, milliseconds a pass.
class Spares {
 public:
  Spares(qsizetype bytes, size_t kept) : bytes_(bytes), kept_(kept) {}
  // An empty array with room for the bytes given at least.
  QByteArray take() {
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      if (!free_.empty()) {
        QByteArray block = std::move(free_.back());
        free_.pop_back();
        return block;
      }
    }
    QByteArray block;
    block.reserve(bytes_);
    return block;
  }
  // Kept when it is of the size taken (not one that grew far beyond it)
  // and shared with no other array.
  void give(QByteArray&& block) {
    if (!block.isDetached() || block.capacity() < bytes_ || block.capacity() > 4 * bytes_) return;
    block.resize(0);  // the memory stays with it
    const std::lock_guard<std::mutex> hold(mutex_);
    if (free_.size() < kept_) free_.push_back(std::move(block));
  }
  // Made and touched now, so that the first pass finds them at hand.
  void ready(size_t count) {
    std::vector<QByteArray> blocks;
    for (size_t i = 0; i < count; ++i) {
      blocks.push_back(take());
      blocks.back().fill('\0', bytes_);
    }
    for (QByteArray& block : blocks) give(std::move(block));
  }

 private:
  const qsizetype bytes_;
  const size_t kept_;
  std::mutex mutex_;
  std::vector<QByteArray> free_;
};

// The memory and the threads kept from one pass to the next live as long as
// the process, never destroyed on its way out: a pass may still run on
// another thread then (the process ends in the middle of one), and its
// threads end with the process, never joined on work that cannot finish.

// The write blocks of the sinks (room for the last bytes put past a block).
Spares& writeBlocks() {
  static Spares* const spares = new Spares(kWriteBlock + 65536, 2);
  return *spares;
}

// The buffers of the pieces (a piece's bytes and up to two blocks read past
// it, behind the file's head); as many as a pass holds at once.
Spares& pieceBuffers() {
  static Spares* const spares = new Spares(kPieceBytes + 3 * kReadBlock, 2 * kMaxParserThreads + 5);
  return *spares;
}

// Frees a piece's tree and gives its arena back; what edits added to the
// tree came from the heap and goes with it.
void freeTree(xmlDocPtr doc, xmlarena::Arena* arena) {
  if (doc != nullptr) xmlFreeDoc(doc);
  xmlarena::give(arena);
}

// One piece of a store on its way through the parser.
struct Piece {
  QByteArray bytes;         // head, content, and the closing tag unless last
  qsizetype contentAt = 0;  // where the content begins in bytes
  qsizetype contentEnd = 0;
  qint64 offset = 0;        // of the content in the file
  std::vector<MarkupGuard::Span> spans;  // its records, in file offsets
  bool last = false;
  // libxml2 keeps the blanks between the document element's children once a
  // text other than blanks stood there (or its first child is a text); a
  // piece after such a text is read behind one character of text (the first
  // child of its document element then) that puts its parser in that state.
  bool keepBlanks = false;
  // What the parser made of it.
  xmlDocPtr doc = nullptr;
  xmlarena::Arena* arena = nullptr;  // the memory of doc
  QString damage;            // why it did not parse
  qint64 newlines = 0;       // in its content
  bool turnsBlanksOn = false;  // the blanks after it are kept
  int parsedBy = -1;           // the parser thread, or -1
  bool done = false;
  const char* encoding = nullptr;  // of the file
  const AheadOfVisit* ahead = nullptr;  // the pass's work ahead of the visits
  // A piece past the head of a windows-1251 store whose document element has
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
  bool warmUp = false;                  // parsed only to ready a thread (ParserPool::warmUp)

  Piece() = default;
  Piece(const Piece&) = delete;
  Piece& operator=(const Piece&) = delete;
  ~Piece() {
    dropTree();
    pieceBuffers().give(std::move(bytes));
  }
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

// Windows-1251 for the streamed stores, converted here rather than through
// iconv, which costs a streamed pass more than the parsing itself. It gives
// the bytes iconv gives: the byte 0x98 has no character and stops a read as
// iconv's does; writing, a character outside the code page is handed back
// (to be written as a character reference, as libxml2 writes it), and the
// Unicode tag characters U+E0000..U+E007F are left out as iconv leaves them
// out.
struct CodePage {
  char16_t toUnicode[256];
  unsigned char fromUnicode[0x10000];  // 0: not in the code page
  xmlCharEncodingHandler handler;
};

int codePageToUtf8(unsigned char* out, int* outlen, const unsigned char* in, int* inlen);
int utf8ToCodePage(unsigned char* out, int* outlen, const unsigned char* in, int* inlen);

const CodePage& codePage() {
  static const CodePage* const table = [] {
    auto* t = new CodePage{};
    for (int b = 1; b < 256; ++b) {
      const QChar ch = cp1251::toChar(b);
      if (ch.isNull()) continue;
      t->toUnicode[b] = ch.unicode();
      t->fromUnicode[ch.unicode()] = static_cast<unsigned char>(b);
    }
    // Not registered with libxml2 (that would change every conversion in the
    // process): handed to the parsers and the writers here only.
    static char name[] = "WINDOWS-1251";
    t->handler.name = name;
    t->handler.input = &codePageToUtf8;
    t->handler.output = &utf8ToCodePage;
    return t;
  }();
  return *table;
}

int codePageToUtf8(unsigned char* out, int* outlen, const unsigned char* in, int* inlen) {
  if (in == nullptr || out == nullptr) {
    *outlen = 0;
    *inlen = 0;
    return 0;
  }
  const char16_t* const unicode = codePage().toUnicode;
  unsigned char* o = out;
  unsigned char* const outEnd = out + *outlen;
  const unsigned char* i = in;
  const unsigned char* const inEnd = in + *inlen;
  int result = 0;
  while (i < inEnd) {
    const unsigned char b = *i;
    if (b < 0x80) {
      if (o == outEnd) break;
      *o++ = b;
    } else {
      const char16_t u = unicode[b];
      if (u == 0) {
        result = -2;
        break;
      }
      if (u < 0x800) {
        if (outEnd - o < 2) break;
        *o++ = static_cast<unsigned char>(0xC0 | (u >> 6));
      } else {
        if (outEnd - o < 3) break;
        *o++ = static_cast<unsigned char>(0xE0 | (u >> 12));
        *o++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
      }
      *o++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
    }
    ++i;
  }
  *outlen = int(o - out);
  *inlen = int(i - in);
  return result < 0 ? result : *outlen;
}

int utf8ToCodePage(unsigned char* out, int* outlen, const unsigned char* in, int* inlen) {
  if (in == nullptr || out == nullptr) {
    *outlen = 0;
    *inlen = 0;
    return 0;
  }
  const unsigned char* const bytes = codePage().fromUnicode;
  unsigned char* o = out;
  unsigned char* const outEnd = out + *outlen;
  const unsigned char* i = in;
  const unsigned char* const inEnd = in + *inlen;
  int result = 0;
  while (i < inEnd && o < outEnd) {
    const unsigned char c = *i;
    if (c < 0x80) {
      *o++ = c;
      ++i;
      continue;
    }
    const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (length == 0 || c >= 0xF8) {
      result = -2;  // not UTF-8: a tree never holds such bytes
      break;
    }
    if (inEnd - i < length) {
      result = -3;  // the rest of the character comes with the next bytes
      break;
    }
    char32_t u = c & (0x7F >> length);
    for (int k = 1; k < length; ++k) u = (u << 6) | (i[k] & 0x3F);
    if (u >= 0xE0000 && u <= 0xE007F) {
      i += length;
      continue;
    }
    const unsigned char b = u < 0x10000 ? bytes[u] : 0;
    if (b == 0) {
      result = -2;  // written as a character reference by the caller
      break;
    }
    *o++ = b;
    i += length;
  }
  *outlen = int(o - out);
  *inlen = int(i - in);
  return result < 0 ? result : *outlen;
}

// The handler of an encoding: windows-1251 from here, another one from libxml2.
xmlCharEncodingHandlerPtr handlerOf(const char* encoding) {
  if (std::strcmp(encoding, kEncoding) == 0) return const_cast<xmlCharEncodingHandler*>(&codePage().handler);
  return xmlFindCharEncodingHandler(encoding);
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

void parsePiece(Piece& piece) {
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

// The threads that parse pieces, started on the first large store and kept
// for the life of the process (they end with it): a pass then pays neither for
// starting them nor for warming their heaps. A piece's tree is built in an arena of its own and
// goes back to the thread that made it to be freed there with its arena: the
// freeing costs the thread that reads on nothing.
class ParserPool {
 public:
  static ParserPool& instance() {
    static ParserPool* const pool =
        new ParserPool(qBound(1, int(std::thread::hardware_concurrency()) - 2, kMaxParserThreads));
    return *pool;
  }
  ParserPool(const ParserPool&) = delete;
  ParserPool& operator=(const ParserPool&) = delete;

  int threads() const { return threads_; }
  void submit(Piece* piece) {
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      queue_.push_back(piece);
    }
    ready_.notify_one();
  }
  void wait(Piece* piece) {
    std::unique_lock<std::mutex> hold(mutex_);
    finished_.wait(hold, [&] { return piece->done; });
  }
  // Takes back the pieces of a pass that ends early: those still queued are
  // never parsed, those being parsed are waited for.
  void withdraw(const std::vector<Piece*>& pieces) {
    std::unique_lock<std::mutex> hold(mutex_);
    for (Piece* piece : pieces) {
      const auto queued = std::find(queue_.begin(), queue_.end(), piece);
      if (queued != queue_.end()) {
        queue_.erase(queued);
        piece->done = true;
      }
    }
    finished_.wait(hold, [&] { return std::all_of(pieces.begin(), pieces.end(), [](Piece* p) { return p->done; }); });
  }
  // A used piece's tree, for its thread to free.
  void dispose(Piece& piece) {
    if (piece.doc == nullptr || piece.parsedBy < 0) return;
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      trash_[size_t(piece.parsedBy)].push_back({piece.doc, piece.arena});
    }
    piece.doc = nullptr;
    piece.arena = nullptr;
  }
  // The trees given back are freed now, by their threads, while the caller goes on.
  void sweep() { ready_.notify_all(); }
  // Has the threads parse as many pieces as a pass keeps in flight, of
  // records like a store's, and free them once all are parsed: a thread's
  // first piece costs several times the next (its heap, libxml2's state of
  // the thread, the arenas' fresh memory), and the first large store is then
  // read as fast as the next ones. Once.
  void warmUp() {
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      if (warmed_ || threads_ == 0) return;
      warmed_ = true;
      const QByteArray head = QByteArray("<?xml version=\"1.0\" encoding=\"") + kEncoding + "\"?>\n<root>";
      QByteArray bytes = head;
      QByteArray record = "<R><N>0</N>";
      for (int f = 0; f < 40; ++f)
        record += "<F><A>" + cp1251::encode(QStringLiteral("Иван Петров, ул. „Шипка“ ")) + QByteArray::number(f) +
                  "</A><B/></F>";
      record += "</R>";
      while (bytes.size() < head.size() + kPieceBytes) bytes += record;
      const qsizetype contentEnd = bytes.size();
      bytes += "</root>";
      for (int i = 0; i < 2 * threads() + 2; ++i) {
        auto piece = std::make_unique<Piece>();
        piece->bytes = bytes;
        piece->contentAt = head.size();
        piece->contentEnd = contentEnd;
        piece->encoding = kEncoding;
        piece->warmUp = true;
        queue_.push_back(piece.get());
        warming_.push_back(std::move(piece));
      }
    }
    ready_.notify_all();
  }

 private:
  explicit ParserPool(int threads) {
    trash_.resize(size_t(threads));
    for (int i = 0; i < threads; ++i) {
      try {
        std::thread([this, i] { work(i); }).detach();
        ++threads_;
      } catch (const std::system_error&) {
        break;  // fewer threads, or none
      }
    }
  }
  // A tree and its memory.
  struct Tree {
    xmlDocPtr doc;
    xmlarena::Arena* arena;
  };
  void work(int self) {
#ifdef Q_OS_LINUX
    pthread_setname_np(pthread_self(), "yovra-parse");
#endif
    std::vector<Tree> used;
    for (;;) {
      Piece* piece = nullptr;
      {
        std::unique_lock<std::mutex> hold(mutex_);
        ready_.wait(hold, [&] { return !queue_.empty() || !trash_[size_t(self)].empty(); });
        used.swap(trash_[size_t(self)]);
        if (!queue_.empty()) {
          piece = queue_.front();
          queue_.pop_front();
        }
      }
      for (Tree& tree : used) freeTree(tree.doc, tree.arena);
      used.clear();
      if (piece == nullptr) continue;
      piece->parsedBy = self;
      parsePiece(*piece);
      bool warmed = false;
      {
        const std::lock_guard<std::mutex> hold(mutex_);
        piece->done = true;
        if (piece->warmUp && ++warmedPieces_ == warming_.size()) {
          for (const std::unique_ptr<Piece>& done : warming_) {
            if (done->doc != nullptr) trash_[size_t(done->parsedBy)].push_back({done->doc, done->arena});
            done->doc = nullptr;
            done->arena = nullptr;
          }
          warming_.clear();
          warmed = true;
        }
      }
      if (warmed) ready_.notify_all();
      finished_.notify_all();
    }
  }

  int threads_ = 0;
  std::mutex mutex_;
  std::condition_variable ready_, finished_;
  std::deque<Piece*> queue_;
  std::vector<std::vector<Tree>> trash_;  // per thread
  bool warmed_ = false;
  std::vector<std::unique_ptr<Piece>> warming_;  // the pieces of warmUp
  size_t warmedPieces_ = 0;
};

// The pieces of one pass on their way through the parsing threads, or parsed
// where they are handed in when the pass has none.
class PieceParser {
 public:
  explicit PieceParser(bool threaded) : pool_(threaded ? &ParserPool::instance() : nullptr) {
    if (pool_ != nullptr && pool_->threads() == 0) pool_ = nullptr;
  }
  ~PieceParser() {
    if (pool_ == nullptr) return;
    pool_->withdraw(outstanding_);
    pool_->sweep();
  }
  PieceParser(const PieceParser&) = delete;
  PieceParser& operator=(const PieceParser&) = delete;

  bool threaded() const { return pool_ != nullptr; }
  int threads() const { return pool_ != nullptr ? pool_->threads() : 0; }
  void submit(Piece* piece) {
    if (pool_ == nullptr) {
      parsePiece(*piece);
      piece->done = true;
      return;
    }
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      outstanding_.push_back(piece);
    }
    pool_->submit(piece);
  }
  void wait(Piece* piece) {
    if (pool_ == nullptr) return;
    pool_->wait(piece);
    const std::lock_guard<std::mutex> hold(mutex_);
    outstanding_.erase(std::remove(outstanding_.begin(), outstanding_.end(), piece), outstanding_.end());
  }
  void dispose(Piece& piece) {
    if (pool_ != nullptr) pool_->dispose(piece);
  }

 private:
  ParserPool* pool_;
  std::mutex mutex_;  // the reading side submits while this side waits
  std::vector<Piece*> outstanding_;  // submitted, not yet waited for
};

// Threads kept for the work that runs beside a pass (the reading of a large
// store), started when none is idle.
class SideJob {
 public:
  SideJob() = default;
  ~SideJob() { join(); }
  SideJob(const SideJob&) = delete;
  SideJob& operator=(const SideJob&) = delete;

  // False when no thread could be had (the job did not start).
  bool start(std::function<void()> job) {
    Kept& kept = Kept::instance();
    std::unique_lock<std::mutex> hold(kept.mutex);
    Slot* slot = nullptr;
    if (!kept.idle.empty()) {
      slot = kept.idle.back();
      kept.idle.pop_back();
    } else {
      auto fresh = std::make_unique<Slot>();
      slot = fresh.get();
      try {
        std::thread([slot, &kept] { kept.serve(slot); }).detach();
      } catch (const std::system_error&) {
        return false;
      }
      kept.all.push_back(std::move(fresh));
    }
    slot->job = std::move(job);
    slot_ = slot;
    ticket_ = ++slot->started;
    hold.unlock();
    kept.changed.notify_all();
    return true;
  }
  // Waits until the job has returned.
  void join() {
    if (slot_ == nullptr) return;
    Kept& kept = Kept::instance();
    std::unique_lock<std::mutex> hold(kept.mutex);
    // The thread may be at another job by now.
    kept.changed.wait(hold, [&] { return slot_->finished >= ticket_; });
    slot_ = nullptr;
  }

 private:
  struct Slot {
    std::function<void()> job;
    quint64 started = 0, finished = 0;  // jobs; one is running while they differ
  };
  struct Kept {
    // Lives as long as the process; its threads end with it.
    static Kept& instance() {
      static Kept* const kept = new Kept;
      return *kept;
    }
    void serve(Slot* slot) {
#ifdef Q_OS_LINUX
      pthread_setname_np(pthread_self(), "yovra-side");
#endif
      std::unique_lock<std::mutex> hold(mutex);
      for (;;) {
        changed.wait(hold, [&] { return slot->started > slot->finished; });
        std::function<void()> job = std::move(slot->job);
        hold.unlock();
        job();  // catches what it throws
        job = nullptr;
        hold.lock();
        ++slot->finished;
        idle.push_back(slot);
        changed.notify_all();
      }
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::unique_ptr<Slot>> all;
    std::vector<Slot*> idle;
  };
  Slot* slot_ = nullptr;
  quint64 ticket_ = 0;  // this job's number on its thread
};

// Writes into out at at, growing it as needed (the bytes past at are not kept).
class PlainOut {
 public:
  explicit PlainOut(QByteArray& out) : out_(out), had_(out.size()), at_(had_) {}
  char* room(qsizetype n) {
    // Within the memory it holds first: a block kept for writing is not
    // moved to fresh memory while it still has room.
    if (out_.size() < at_ + n)
      out_.resize(at_ + n <= out_.capacity() ? out_.capacity() : std::max(at_ + n, 2 * out_.size()));
    return out_.data() + at_;
  }
  void put(const char* bytes, qsizetype n) {
    std::memcpy(room(n), bytes, size_t(n));
    at_ += n;
  }
  void putName(xmlNodePtr element) {
    const char* name = reinterpret_cast<const char*>(element->name);
    put(name, qsizetype(std::strlen(name)));
  }
  // A text of UTF-8 as windows-1251 with the references XmlDoc::save writes;
  // false for bytes that are no UTF-8 (or hold a NUL).
  bool putText(const unsigned char* c, const unsigned char* end) {
    static constexpr auto kAsIs = [] {
      std::array<bool, 256> asIs{};
      for (int b = 1; b < 0x80; ++b) asIs[b] = b != '<' && b != '>' && b != '&' && b != '\r';
      return asIs;
    }();
    const unsigned char* const codes = codePage().fromUnicode;
    while (c < end) {
      // A run of plain ASCII, then the character that ends it.
      const unsigned char* run = c;
      while (c < end && kAsIs[*c]) ++c;
      put(reinterpret_cast<const char*>(run), c - run);
      if (c == end) break;
      // Two bytes of UTF-8 (the Cyrillic letters among them) at once.
      if ((c[0] & 0xE0) == 0xC0 && end - c >= 2 && (c[1] & 0xC0) == 0x80) {
        const unsigned char code = codes[((c[0] & 0x1F) << 6) | (c[1] & 0x3F)];
        if (code != 0) {
          *room(1) = char(code);
          ++at_;
          c += 2;
          continue;
        }
      }
      if (*c < 0x80) {
        switch (*c) {
          case '<': put("&lt;", 4); break;
          case '>': put("&gt;", 4); break;
          case '&': put("&amp;", 5); break;
          case '\r': put("&#13;", 5); break;
          default: return false;  // a NUL
        }
        ++c;
        continue;
      }
      const int length = *c >= 0xF8 ? 0 : *c >= 0xF0 ? 4 : *c >= 0xE0 ? 3 : *c >= 0xC0 ? 2 : 0;
      if (length == 0 || end - c < length) return false;
      char32_t u = *c & (0x7F >> length);
      for (int k = 1; k < length; ++k) {
        if ((c[k] & 0xC0) != 0x80) return false;
        u = (u << 6) | (c[k] & 0x3F);
      }
      c += length;
      if (u >= 0xE0000 && u <= 0xE007F) continue;
      const unsigned char code = u < 0x10000 ? codes[u] : 0;
      if (code != 0) {
        *room(1) = char(code);
        ++at_;
      } else {
        const QByteArray reference = "&#" + QByteArray::number(quint32(u)) + ';';
        put(reference.constData(), reference.size());
      }
    }
    return true;
  }
  // The bytes put, or out as it was.
  bool end(bool ok) {
    out_.resize(ok ? at_ : had_);
    return ok;
  }

 private:
  QByteArray& out_;
  const qsizetype had_;
  qsizetype at_;
};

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
bool renderPlain(xmlNodePtr top, QByteArray& out, Replaced replaced = {}) {
  PlainOut o(out);
  xmlNodePtr n = top;
  for (;;) {
    if (n->type == XML_ELEMENT_NODE) {
      const auto other = std::find_if(replaced.begin(), replaced.end(), [n](const auto& r) { return r.first == n; });
      o.put("<", 1);
      o.putName(n);
      if (other != replaced.end()) {
        // With the text given, its own content left out.
        const QByteArrayView t = other->second;
        if (t.isEmpty()) {
          o.put("/>", 2);
        } else {
          o.put(">", 1);
          const auto* c = reinterpret_cast<const unsigned char*>(t.data());
          if (!o.putText(c, c + t.size())) return o.end(false);
          o.put("</", 2);
          o.putName(n);
          o.put(">", 1);
        }
      } else if (n->children != nullptr) {
        o.put(">", 1);
        n = n->children;
        continue;
      } else {
        o.put("/>", 2);
      }
    } else if (n->content != nullptr) {
      const unsigned char* c = n->content;
      if (!o.putText(c, c + std::strlen(reinterpret_cast<const char*>(c)))) return o.end(false);
    }
    // The element's end, and the ends of those it closes.
    while (n != top && n->next == nullptr) {
      n = n->parent;
      o.put("</", 2);
      o.putName(n);
      o.put(">", 1);
    }
    if (n == top) break;
    n = n->next;
  }
  return o.end(true);
}

// The new file of a rewrite, written in blocks into a temporary file beside
// the store (as XmlDoc::save writes it) and put in the store's place when whole.
class Sink {
 public:
  explicit Sink(const QString& path)
      : target_(finalTarget(path)), shown_(shownPath(path)), buffer_(writeBlocks().take()) {}
  ~Sink() {
    discard();
    writeBlocks().give(std::move(buffer_));
  }
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;

  bool open() {
    QString why;
    if (openTemporary(target_, file_, temporary_, why)) return true;
    error_ = QStringLiteral("Файлът „%1“ не може да бъде записан: %2").arg(shown_, why);
    return false;
  }
  // A file created here or not at all, written in place (no rename).
  bool openNew(const QString& path) {
    target_ = path;
    QString why;
    if (!createNew(path, file_, why)) {
      error_ = why.isEmpty() ? QStringLiteral("Файлът „%1“ вече съществува.").arg(shown_)
                             : QStringLiteral("Файлът „%1“ не може да бъде създаден: %2").arg(shown_, why);
      return false;
    }
    temporary_ = path;  // removed unless finished
    return true;
  }
  QString target() const { return target_; }
  // What is put from now on stands inside the document element with these
  // tags (its start tag as written, and its end tag).
  void putInside(QByteArray startTag, QByteArray endTag) {
    insideOpen_ = std::move(startTag);
    insideClose_ = std::move(endTag);
  }
  void put(QByteArrayView bytes) {
    buffer_.append(bytes.data(), bytes.size());
    if (buffer_.size() >= kWriteBlock) flush();
  }
  // A node as XmlDoc::save writes it; false when its bytes would not read
  // back as the node (error set).
  bool putNode(xmlNodePtr node) {
    // Most records hold only elements with plain names and texts: those are
    // written here; the others as XmlDoc::save writes them, read back.
    if (!needsReadBack(node)) {
      const qint64 before = written_ + buffer_.size();
      if (!putPlain(node)) {
        error_ = QStringLiteral("Данните за файла „%1“ не могат да бъдат подготвени за запис.").arg(shown_);
        return false;
      }
      return !(written_ + buffer_.size() - before > kMaxTextBytes / 3 && overlong(node));
    }
    QByteArray bytes;
    if (!render(node, bytes)) return false;
    put(bytes);
    return true;
  }
  // A node's bytes as XmlDoc::save writes them, read back where that is needed.
  bool render(xmlNodePtr node, QByteArray& bytes) {
    bytes = serialise(node, false);
    if (bytes.isEmpty()) {
      error_ = QStringLiteral("Данните за файла „%1“ не могат да бъдат подготвени за запис.").arg(shown_);
      return false;
    }
    // A store its own reader would refuse is never written. A windows-1251
    // byte is at most three bytes of UTF-8, so only a large piece can hold a
    // text over the limit.
    if (bytes.size() > kMaxTextBytes / 3 && overlong(node)) return false;
    return !needsReadBack(node) || readsBack(node, bytes);
  }
  // Whether a text below node is too long to be read back (error set).
  bool overlong(xmlNodePtr node) {
    if (!holdsOverlongText(node)) return false;
    error_ = QStringLiteral("Файлът „%1“ не е записан: един от текстовете в него е по-дълъг от %2 MB, "
                            "а по-дълъг текст не може да бъде прочетен.")
                 .arg(shown_)
                 .arg(kMaxTextBytes >> 20);
    return true;
  }
  // Flushes, syncs and renames over the store (inPlace: a file of openNew,
  // only flushed and synced); false with error set.
  bool commit(bool inPlace = false) {
    flush();
    if (!error_.isEmpty()) {
      discard();
      return false;
    }
    const qint64 failAfter = takeSaveFailure();
    if (failAfter >= 0) {
      file_.resize(qMin(failAfter, written_));
      discard();
      error_ = QStringLiteral("Файлът „%1“ не може да бъде записан: записът е прекъснат.").arg(shown_);
      return false;
    }
    QString why;
    const bool written = finishFile(file_, why);
    if (!written || (!inPlace && !replaceFile(temporary_, target_, why))) {
      error_ = QStringLiteral("Файлът „%1“ не може да бъде записан: %2").arg(shown_, why);
      discard();
      return false;
    }
    temporary_.clear();
    return true;
  }
  // Gives the new file up: the temporary file goes.
  void discard() {
    if (temporary_.isEmpty()) return;
    file_.close();
    QFile::remove(temporary_);
    temporary_.clear();
  }
  // Flushes the folder of the file put in place onto the disk: the rename or
  // the new name lives there. false with error set.
  bool syncFolder() {
    QString why;
    if (diskio::syncFolder(QFileInfo(target_).absolutePath(), why)) return true;
    error_ = QStringLiteral("Файлът „%1“ не може да бъде записан: %2").arg(shown_, why);
    return false;
  }
  QString error() const { return error_; }

 private:
  void flush() {
    if (buffer_.isEmpty() || !error_.isEmpty()) return;
    const qsizetype size = buffer_.size();
    if (written_ + size > kMaxStoreBytes) {
      error_ = QStringLiteral("Файлът „%1“ не е записан: данните в него биха надхвърлили %2 байта, "
                              "а по-голям файл не може да бъде прочетен.")
                   .arg(shown_)
                   .arg(kMaxStoreBytes);
      buffer_.resize(0);  // the block is kept for the next bytes
      return;
    }
    QString why;
    if (!writeBytes(file_, buffer_, why))
      error_ = QStringLiteral("Файлът „%1“ не може да бъде записан: %2").arg(shown_, why);
    written_ += size;
    buffer_.resize(0);  // the block is kept for the next bytes
#ifdef Q_OS_LINUX
    // The disk starts on what is written while the rest is still being read,
    // so that the flush at the end waits only for the last blocks.
    if (written_ - handedToDisk_ >= kWriteBehind) {
      ::sync_file_range(file_.handle(), handedToDisk_, written_ - handedToDisk_, SYNC_FILE_RANGE_WRITE);
      handedToDisk_ = written_;
    }
#endif
  }

  bool putPlain(xmlNodePtr top) {
    if (!renderPlain(top, buffer_)) return false;
    if (buffer_.size() >= kWriteBlock) flush();
    return true;
  }

  // The piece read on its own inside the document element, as the whole
  // file would read it: its namespace declarations and xml:space hold for
  // the records (a bare element until the document element is out).
  bool readsBack(xmlNodePtr node, const QByteArray& bytes) {
    QString readError;
    const QByteArray wrapped = QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n") +
                               (insideOpen_.isEmpty() ? QByteArray("<r>") : insideOpen_) + bytes +
                               (insideOpen_.isEmpty() ? QByteArray("</r>") : insideClose_);
    xmlDocPtr back = readBytes(wrapped, nullptr, readError);
    bool same = false;
    if (back != nullptr) {
      const xmlNodePtr holder = xmlDocGetRootElement(back);
      xmlNodePtr copy = holder->children;
      same = copy != nullptr && copy->next == nullptr && sameTree(node, copy);
      if (copy != nullptr && node->type == XML_TEXT_NODE) same = same || xmlStrEqual(copy->content, node->content);
      xmlFreeDoc(back);
    }
    if (same) return true;
    error_ = QStringLiteral("Файлът „%1“ не е записан: данните не могат да бъдат записани в windows-1251 така, "
                            "че да се прочетат обратно същите%2")
                 .arg(shown_, readError.isEmpty() ? QStringLiteral(".")
                                                 : QStringLiteral(" (при обратния прочит: %1).").arg(readError));
    return false;
  }

  QString target_, shown_;
  QByteArray insideOpen_, insideClose_;  // the document element's tags, once it is out
  QFile file_;
  QString temporary_;  // while it is not in the store's place
  QByteArray buffer_;
  qint64 written_ = 0;
  qint64 handedToDisk_ = 0;  // written and handed to the disk to write out
  QString error_;
};

// The start tag of an element as XmlDoc::save writes it (its attributes and
// namespaces with it), without the closing ">".
bool startTag(xmlNodePtr element, Sink& sink, QByteArray& tag) {
  // A bare name in no namespace is written as it is.
  if (element->properties == nullptr && element->nsDef == nullptr && element->ns == nullptr) {
    const char* name = reinterpret_cast<const char*>(element->name);
    if (std::all_of(name, name + std::strlen(name), [](char c) { return uchar(c) < 0x80; })) {
      tag = QByteArray("<") + name;
      return true;
    }
  }
  xmlNodePtr shallow = xmlDocCopyNode(element, element->doc, 2);
  if (shallow == nullptr) return false;
  QByteArray bytes;
  const bool ok = sink.render(shallow, bytes);
  xmlFreeNode(shallow);
  if (!ok || !bytes.endsWith("/>")) return false;
  tag = bytes.chopped(2);
  return true;
}

// One pass over a store. Records go to onRecord (with what the work ahead
// made of them) while visiting is set; it says what it made of the record, as
// StoreRewrite::Edit. With a sink the new file is written on the way. Missing
// and Damaged as XmlDoc::loadStore; a sink's own failure is Damaged too, with
// its text in error (writeFailed set).
class Pass {
 public:
  Pass(const QString& path, const QString& rootName, const QString& recordName)
      : path_(path), shown_(shownPath(path)), root_(rootName.toUtf8()), record_(recordName.toUtf8()) {}

  // atRootEnd runs where the document element closes, with the sink and
  // what writes the element's start tag when it is not out yet; false: the
  // new file is given up (discarded is then set at the end).
  using RootEnd = std::function<bool(Sink& sink, const std::function<void()>& openRoot)>;
  using Edit = StoreRewrite::Edit;
  using OnRecord = std::function<Edit(xmlNodePtr record, const QByteArray& ahead)>;
  XmlDoc::Load run(const OnRecord& onRecord, bool& visiting, Sink* sink, const RootEnd& atRootEnd, QString& error,
                   bool& writeFailed);
  bool discarded = false;
  const AheadOfVisit* ahead = nullptr;  // done by the parsing threads
  const RecordGlance* glance = nullptr;  // which records the visits need (all when null)
  const RawAheadOfVisit* rawAhead = nullptr;  // the work ahead on the bytes, where it can be done so

 private:
  QString unreadable(const QString& why) const {
    return QStringLiteral("Файлът „%1“ не може да бъде прочетен: %2.").arg(shown_, why);
  }
  QString notTheStore() const {
    return QStringLiteral("Файлът „%1“ не може да бъде прочетен: не е очакваното хранилище (<%2> със записи <%3>).")
        .arg(shown_, QString::fromUtf8(root_), QString::fromUtf8(record_));
  }

  QString path_, shown_;
  QByteArray root_, record_;
};

XmlDoc::Load Pass::run(const OnRecord& onRecord, bool& visiting, Sink* sink, const RootEnd& atRootEnd,
                       QString& error, bool& writeFailed) {
  initLibxml();
  writeFailed = false;
  const QFileInfo info(path_);
  if (!info.exists()) return XmlDoc::Load::Missing;
  if (info.isDir()) {
    error = unreadable(QStringLiteral("това е папка"));
    return XmlDoc::Load::Damaged;
  }
  if (info.size() > kMaxStoreBytes) {
    // Never read in part: the rest of the file would be lost on the next save.
    error = unreadable(QStringLiteral("твърде голям е (%1 байта)").arg(info.size()));
    return XmlDoc::Load::Damaged;
  }
  QFile file(path_);
  // The first block is read into a piece's buffer, given back when the pass ends.
  struct FirstBlock {
    QByteArray bytes = pieceBuffers().take();
    ~FirstBlock() { pieceBuffers().give(std::move(bytes)); }
  } firstBlock;
  QByteArray& block = firstBlock.bytes;
  block.resize(kReadBlock);
  qint64 got = -1;
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || (got = file.read(block.data(), kReadBlock)) < 0) {
    error = unreadable(file.errorString());
    return XmlDoc::Load::Damaged;
  }
  block.resize(got);
  // An empty file is no store: taking it for one would let a writer replace
  // whatever was lost with a fresh document.
  if (block.isEmpty()) {
    error = info.size() == 0 ? QStringLiteral("Файлът „%1“ е празен.").arg(shown_)
                             : QStringLiteral("Файлът „%1“ не може да бъде прочетен.").arg(shown_);
    return XmlDoc::Load::Damaged;
  }
  QByteArrayView head(block);
  const char* encoding = nullptr;
  const QString refused = pickEncoding(head, encoding);
  if (!refused.isEmpty()) {
    error = unreadable(refused);
    return XmlDoc::Load::Damaged;
  }
  // Offsets below are in the bytes after a byte order mark.
  const qsizetype skipped = head.data() - block.constData();
  // Records are copied as they were only when the new file has the same code page.
  const bool copyRaw = sink != nullptr && std::strcmp(encoding, kEncoding) == 0;

  // A large store is cut into pieces as its markup is checked, parsed by a
  // few threads, while this one visits the records in order and writes; from
  // kReadAsideFrom on, it is read and cut in a thread of its own too.
  // Declared before the parser: its threads are gone before the pieces go.
  struct Handover {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::unique_ptr<Piece>> pieces;  // handed to the parser, in the file's order
    bool done = false;                          // the reading side has ended
    bool stop = false;                          // this side has ended
    QString failure;                            // why the reading stopped short
  } hand;
  const bool large = info.size() > 2 * kPieceBytes;
  PieceParser parser(large);
  // Two pieces a thread: while the next piece in order is still being
  // parsed, the threads go on with those behind it.
  const size_t inFlight = parser.threaded() ? 2 * size_t(parser.threads()) + 2 : 1;
  bool readerThread = false;
  bool consumeFailed = false;

  Sink* const given = sink;
  bool first = true;
  QByteArray rootTag;        // the document element's start tag, as written
  bool rootWritten = false;  // its start tag is out
  QByteArray fileHead;       // the bytes up to the end of the document element's start tag
  QByteArray rootClose;      // its end tag
  qint64 headLines = 0;      // newlines in fileHead
  qint64 linesBefore = 0;    // newlines before the piece at hand
  std::atomic<bool> blanksKept = false;  // the blanks between records are kept from here on
  const auto fail = [&](const QString& why) {
    error = why;
    writeFailed = true;
  };
  // The document element's start tag goes out before its first child.
  const auto openRoot = [&] {
    if (sink != nullptr && !rootWritten) {
      sink->put(rootTag);
      sink->put(">");
      rootWritten = true;
    }
  };
  const auto closeRoot = [&] {
    if (sink == nullptr) return;
    if (atRootEnd && !atRootEnd(*sink, openRoot)) {
      sink = nullptr;  // nothing to write: the rest is only read through
      return;
    }
    if (!sink->error().isEmpty()) {
      fail(sink->error());
      return;
    }
    if (rootWritten) {
      sink->put("</");
      sink->put(root_);
      sink->put(">");
    } else {
      sink->put(rootTag);
      sink->put("/>");
    }
    sink->put("\n");
  };
  // Why a piece did not parse, in the words and line numbers the whole file
  // gives: a later piece is read again behind as many line breaks as stand
  // before it in the file.
  const auto damageOf = [&](const Piece& piece) {
    if (piece.offset == 0) return piece.damage;
    QByteArray again = fileHead;
    if (piece.keepBlanks) again.append('x');
    again.append(qsizetype(linesBefore - headLines), '\n');
    again.append(piece.content());
    if (!piece.last) again.append(rootClose);
    ErrorCapture capture;
    xmlDocPtr doc = parseMemory(again, encoding);
    if (doc != nullptr) xmlFreeDoc(doc);
    return doc == nullptr ? capture.damage() : piece.damage;
  };
  // A record written as the bytes made ahead of its visit, up to a NUL.
  const auto putAhead = [&](const QByteArray& made) {
    const qsizetype nul = made.indexOf('\0');
    const QByteArrayView bytes = nul < 0 ? QByteArrayView(made) : QByteArrayView(made).first(nul);
    // Nothing made ahead would leave the record out of the new file.
    if (bytes.isEmpty()) {
      fail(QStringLiteral("Данните за файла „%1“ не могат да бъдат подготвени за запис.").arg(shown_));
      return false;
    }
    sink->put(bytes);
    return true;
  };
  // A parsed piece, in the file's order: its records visited, the new file
  // written on. False when the pass ends here (error set).
  const auto consume = [&](Piece& piece) {
    if (blanksKept && !piece.keepBlanks && piece.offset != 0) {
      // Read before the text that keeps the blanks was seen: read again,
      // in a tree (the blanks between its records are written now).
      piece.bytes.insert(piece.contentAt, 'x');
      piece.keepBlanks = true;
      ++piece.contentAt;
      ++piece.contentEnd;
      piece.dropTree();
      piece.parsedBy = -1;
      parsePiece(piece);
    }
    if (piece.plain) {
      // Each record is copied as it was, or written as made ahead of its
      // visit (the visit then has no tree); the blanks between them are left
      // out as the parser leaves them out.
      linesBefore += piece.newlines;
      if (sink != nullptr) openRoot();
      for (size_t i = 0; i < piece.spans.size(); ++i) {
        const Edit edit = piece.visited && visiting ? onRecord(nullptr, piece.made[i]) : Edit::Kept;
        if (sink == nullptr) continue;
        if (edit == Edit::AsAhead) {
          if (!putAhead(piece.made[i])) return false;
        } else if (edit == Edit::Kept) {
          sink->put(piece.record(piece.spans[i]));
        } else {
          // A record without its tree cannot have been changed.
          error = unreadable(QStringLiteral("неизвестна грешка"));
          return false;
        }
      }
      if (piece.last) {
        closeRoot();
        return error.isEmpty();
      }
      return true;
    }
    if (piece.doc == nullptr) {
      error = unreadable(damageOf(piece));
      return false;
    }
    linesBefore += piece.newlines;
    if (piece.turnsBlanksOn) blanksKept = true;
    const xmlNodePtr root = xmlDocGetRootElement(piece.doc);
    if (first) {
      first = false;
      // Names in no namespace only: the readers select records by their plain names.
      if (root->ns != nullptr || !xmlStrEqual(root->name, BAD_CAST root_.constData())) {
        error = notTheStore();
        return false;
      }
      if (sink != nullptr) {
        sink->put("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n");
        // A comment or instruction before the document element: on a line of its own.
        for (xmlNodePtr node = piece.doc->children; node != nullptr && node != root; node = node->next) {
          if (!sink->putNode(node)) {
            fail(sink->error());
            return false;
          }
          sink->put("\n");
        }
        if (!startTag(root, *sink, rootTag)) {
          fail(sink->error());
          return false;
        }
        sink->putInside(rootTag + ">", "</" + root_ + ">");
      }
    }
    size_t next = 0;  // the span of the next record
    xmlNodePtr node = root->children;
    if (piece.keepBlanks && node != nullptr) node = node->next;  // the text put before it
    for (; node != nullptr; node = node->next) {
      if (node->type != XML_ELEMENT_NODE) {
        if (sink != nullptr) {
          // Between the records: kept as the tree would keep it.
          openRoot();
          if (!sink->putNode(node)) {
            fail(sink->error());
            return false;
          }
        }
        continue;
      }
      if (node->ns != nullptr || !xmlStrEqual(node->name, BAD_CAST record_.constData())) {
        error = notTheStore();
        return false;
      }
      // The markup guard and the parser see the same records in a file that parses.
      const qint64 contentEnd = piece.offset + piece.content().size();
      if (next >= piece.spans.size() || piece.spans[next].begin < piece.offset ||
          piece.spans[next].end > contentEnd) {
        error = unreadable(QStringLiteral("неизвестна грешка"));
        return false;
      }
      static const QByteArray none;
      const QByteArray& made = next < piece.made.size() ? piece.made[next] : none;
      const MarkupGuard::Span span = piece.spans[next++];
      const Edit edit = visiting ? onRecord(node, made) : Edit::Kept;
      if (sink != nullptr) {
        openRoot();
        if (edit == Edit::AsAhead) {
          if (!putAhead(made)) return false;
        } else if (copyRaw && edit == Edit::Kept) {
          sink->put(piece.record(span));
        } else if (!sink->putNode(node)) {
          fail(sink->error());
          return false;
        }
      }
    }
    if (piece.last) {
      closeRoot();
      if (!error.isEmpty()) return false;
      // A comment or instruction after the document element: on a line of its own.
      for (xmlNodePtr node = root->next; sink != nullptr && node != nullptr; node = node->next) {
        if (!sink->putNode(node)) {
          fail(sink->error());
          return false;
        }
        sink->put("\n");
      }
    }
    return true;
  };
  // The next piece in the file's order, parsed, visited and written: 1, or 0
  // when the reading side has ended with no piece left, or -1 when the pass
  // ends here (error set).
  const auto consumeFront = [&]() -> int {
    std::unique_ptr<Piece> piece;
    {
      std::unique_lock<std::mutex> hold(hand.mutex);
      hand.changed.wait(hold, [&] { return !hand.pieces.empty() || hand.done; });
      if (hand.pieces.empty()) return 0;
      piece = std::move(hand.pieces.front());
      hand.pieces.pop_front();
    }
    hand.changed.notify_all();
    parser.wait(piece.get());
    const bool on = consume(*piece);
    parser.dispose(*piece);
    if (!on) consumeFailed = true;
    return on ? 1 : -1;
  };
  // Hands a piece to the parser; false when the pass ends before.
  const auto submit = [&](std::unique_ptr<Piece> piece) {
    if (!readerThread) {
      while (hand.pieces.size() >= inFlight)
        if (consumeFront() < 0) return false;
      parser.submit(piece.get());
      hand.pieces.push_back(std::move(piece));
      return true;
    }
    std::unique_lock<std::mutex> hold(hand.mutex);
    hand.changed.wait(hold, [&] { return hand.pieces.size() < inFlight || hand.stop; });
    if (hand.stop) return false;
    parser.submit(piece.get());
    hand.pieces.push_back(std::move(piece));
    hold.unlock();
    hand.changed.notify_all();
    return true;
  };
  // The reading side ends, short of the end of the file when why says why.
  // The pieces before are visited all the same: an error in them comes first
  // in the file.
  const auto readingEnds = [&](const QString& why) {
    {
      const std::lock_guard<std::mutex> hold(hand.mutex);
      hand.done = true;
      hand.failure = why;
    }
    hand.changed.notify_all();
  };
  MarkupGuard guard;
  guard.noteSpans(true);
  bool glanceAt = false;  // the pieces may go without trees
  // The check of the second half, beside the reading: its guard begins at a
  // record's start tag (the first past the middle) as if between records.
  // When the reading gets there, stands between records indeed, and that
  // guard has read to the end of the file with no refusal, the reading goes
  // on with it and checks nothing again; otherwise it checks on itself.
  struct Helper {
    std::atomic<bool> stop = false;
    std::mutex mutex;
    std::condition_variable changed;
    qint64 at = -1;         // where its guard begins; -1 nowhere
    bool searched = false;  // at is settled
    bool ended = false;
    bool whole = false;  // its guard read to the end with no refusal
    MarkupGuard guard;
    SideJob job;
    bool wait() {
      std::unique_lock<std::mutex> hold(mutex);
      changed.wait(hold, [&] { return ended; });
      return whole;
    }
  } helper;
  const auto help = [&helper, fd = file.handle(), size = info.size(), skipped,
                     tag = QByteArray("<" + record_ + ">")] {
    const auto settle = [&](qint64 at) {
      {
        const std::lock_guard<std::mutex> hold(helper.mutex);
        helper.at = at;
        helper.searched = true;
      }
      helper.changed.notify_all();
    };
    const auto end = [&](bool whole) {
      {
        const std::lock_guard<std::mutex> hold(helper.mutex);
        helper.ended = true;
        helper.whole = whole;
      }
      helper.changed.notify_all();
    };
    // Read through the file's own descriptor (pread leaves its position
    // alone): the bytes are those the reading gets, whatever the name
    // points to meanwhile.
    QByteArray block(kReadBlock, Qt::Uninitialized);
    qint64 pos = size / 2, found = -1;
    QByteArray window;
    while (found < 0 && pos < size / 2 + kHelpSearch && !helper.stop) {
      const ssize_t got = ::pread(fd, block.data(), size_t(kReadBlock), pos);
      if (got <= 0) break;
      const qint64 windowAt = pos - window.size();
      window.append(block.constData(), got);
      const qsizetype i = window.indexOf(tag);
      if (i >= 0) found = windowAt + i;
      window = window.right(tag.size() - 1);
      pos += got;
    }
    if (found < 0) {
      settle(-1);
      return end(false);
    }
    settle(found - skipped);
    helper.guard.noteSpans(true);
    helper.guard.beginInside(found - skipped);
    for (pos = found;;) {
      if (helper.stop) return end(false);
      const ssize_t got = ::pread(fd, block.data(), size_t(kReadBlock), pos);
      if (got < 0) return end(false);
      if (got == 0) return end(true);
      if (!helper.guard.feed(QByteArrayView(block.constData(), got)) ||
          helper.guard.records().size() > kHelpSpans)
        return end(false);
      pos += got;
    }
  };
  // The reading side: the file read in blocks, checked, and cut into pieces.
  const auto readPieces = [&] {
    bool helping = readerThread && info.size() >= kHelpFrom && helper.job.start(help);
    bool checked = false;  // the guard has read to the end of the file
    struct EndHelp {
      Helper& helper;
      ~EndHelp() {
        helper.stop = true;
        helper.job.join();
      }
    } endHelp{helper};
    // The bytes read, checked: at the helper's start tag, the check goes on
    // with its guard when it can.
    const auto check = [&](QByteArrayView bytes) {
      if (helping) {
        const qint64 before = guard.fed();
        qint64 at = -1;
        bool searched = false;
        {
          const std::lock_guard<std::mutex> hold(helper.mutex);
          at = helper.at;
          searched = helper.searched;
        }
        if (at >= before && at <= before + bytes.size()) {
          helping = false;
          if (!guard.feed(bytes.first(at - before))) return false;
          bytes = bytes.sliced(at - before);
          if (guard.betweenChildren() && helper.wait()) {
            guard.continueWith(std::move(helper.guard));
            checked = true;
            return true;
          }
        } else if (searched && at < before) {
          helping = false;  // it found nothing, or the reading is past it
        }
        if (!helping) helper.stop = true;
      }
      return guard.feed(bytes);
    };
    auto current = std::make_unique<Piece>();
    current->encoding = encoding;
    current->ahead = ahead;
    current->bytes = pieceBuffers().take();
    current->bytes.append(head);
    qint64 total = head.size() + skipped;
    QByteArrayView fresh = head;  // read, not yet given to the guard
    for (;;) {
      if (total > kMaxStoreBytes) return readingEnds(QStringLiteral("твърде голям е"));
      if (!checked && !check(fresh)) return readingEnds(guard.refusal());
      // A piece is handed on at the beginning of the first record past its
      // size (of the records read so far: a guard that went ahead knows more).
      std::deque<MarkupGuard::Span>& spans = guard.records();
      while (!spans.empty() && spans.front().end <= total - skipped) {
        const MarkupGuard::Span span = spans.front();
        spans.pop_front();
        const qint64 openEnd = guard.rootOpenEnd();
        const qsizetype pieceBytes = fileHead.isEmpty() ? kFirstPieceBytes : kPieceBytes;
        if (large && openEnd >= 0 && span.begin >= openEnd && span.begin - current->offset >= pieceBytes) {
          if (fileHead.isEmpty()) {
            // The first piece holds the head whole.
            fileHead = current->bytes.first(openEnd);
            headLines = std::count(fileHead.cbegin(), fileHead.cend(), '\n');
            qsizetype at = guard.rootTagAt() + 1, end = at;
            while (end < fileHead.size() && !std::strchr(" \t\r\n/>", fileHead[end])) ++end;
            rootClose = "</" + fileHead.mid(at, end - at) + ">";
            // Blanks between the records are dropped as long as the document
            // element has no attributes (an xml:space there keeps them).
            glanceAt = ((glance != nullptr && ahead == nullptr) || (rawAhead != nullptr && ahead != nullptr)) &&
                       copyRaw && fileHead.sliced(guard.rootTagAt()) == "<" + root_ + ">";
          }
          const qsizetype cutAt = current->contentAt + qsizetype(span.begin - current->offset);
          auto next = std::make_unique<Piece>();
          next->encoding = encoding;
          next->ahead = ahead;
          if (glanceAt) {
            if (ahead == nullptr)
              next->glance = glance;
            else
              next->rawAhead = rawAhead;
            next->recordName = &record_;
            next->rootName = &root_;
          }
          next->bytes = pieceBuffers().take();
          next->bytes.reserve(fileHead.size() + kPieceBytes + 2 * kReadBlock);
          next->bytes.append(fileHead);
          next->keepBlanks = blanksKept;
          if (next->keepBlanks) next->bytes.append('x');
          next->contentAt = next->bytes.size();
          next->offset = span.begin;
          next->bytes.append(QByteArrayView(current->bytes).sliced(cutAt));
          current->bytes.truncate(cutAt);
          current->contentEnd = cutAt;
          current->bytes.append(rootClose);
          if (!submit(std::move(current))) return;
          current = std::move(next);
        }
        current->spans.push_back(span);
      }
      // The next block goes straight behind the piece's bytes.
      const qsizetype had = current->bytes.size();
      current->bytes.resize(had + kReadBlock);
      got = file.read(current->bytes.data() + had, kReadBlock);
      if (got < 0) return readingEnds(file.errorString());
      current->bytes.resize(had + got);
      if (got == 0) break;
      total += got;
      fresh = QByteArrayView(current->bytes).sliced(had);
    }
    if (!guard.feed({}, true)) return readingEnds(guard.refusal());
    for (const MarkupGuard::Span& span : guard.records()) current->spans.push_back(span);
    current->contentEnd = current->bytes.size();
    current->last = true;
    if (submit(std::move(current))) readingEnds({});
  };

  SideJob reader;
  // Whatever ends this side (an error, a visit that throws), the reading
  // side stops and is waited for before the parser and the pieces go.
  struct StopReading {
    Handover& hand;
    SideJob& reader;
    ~StopReading() {
      {
        const std::lock_guard<std::mutex> hold(hand.mutex);
        hand.stop = true;
      }
      hand.changed.notify_all();
      reader.join();
    }
  } stopReading{hand, reader};
  // Read here, between the visits, when the file is small enough that a
  // thread's start would cost more than it saves, or none can be had.
  readerThread = large && info.size() >= kReadAsideFrom;
  if (readerThread && !reader.start([&] {
    try {
      readPieces();
    } catch (const std::exception& e) {
      readingEnds(QString::fromLocal8Bit(e.what()));
    } catch (...) {
      readingEnds(QStringLiteral("неизвестна грешка"));
    }
  }))
    readerThread = false;
  if (!readerThread) readPieces();
  while (!consumeFailed && consumeFront() > 0) {
  }
  if (consumeFailed) return XmlDoc::Load::Damaged;
  if (!hand.failure.isEmpty()) {
    error = unreadable(hand.failure);
    return XmlDoc::Load::Damaged;
  }
  discarded = given != nullptr && sink == nullptr;
  return XmlDoc::Load::Ok;
}

}  // namespace

XmlDoc::Load ScanStore(const QString& path, const QString& rootName, const QString& recordName,
                       const std::function<bool(const XmlNode& record)>& visit, QString& error) {
  error.clear();
  bool visiting = true, writeFailed = false;
  Pass pass(path, rootName, recordName);
  return pass.run(
      [&](xmlNodePtr record, const QByteArray&) {
        visiting = visit(XmlNode(record));
        return StoreRewrite::Edit::Kept;
      },
      visiting, nullptr, {}, error, writeFailed);
}

void PrepareStoreStreams() {
  initLibxml();
  ParserPool::instance().warmUp();
  // The threads that read beside a pass (the reading and the check of the
  // second half), made now and kept idle: each job waits for the other, so
  // that they are two.
  std::atomic<int> started = 0;
  const auto both = [&started] {
    ++started;
    while (started < 2) std::this_thread::yield();
  };
  // The memory of the first pass: its write block, the first block it reads
  // and the buffers of the pieces it holds at once (those in flight, the one
  // being read and the one cut from it).
  writeBlocks().ready(1);
  pieceBuffers().ready(2 * size_t(ParserPool::instance().threads()) + 5);
  // The pattern that reads a file's declaration is made on its first use.
  QByteArrayView declaration("<?xml version=\"1.0\" encoding=\"windows-1251\"?>");
  const char* encoding = nullptr;
  pickEncoding(declaration, encoding);
  SideJob reading, checking;
  if (!reading.start(both)) ++started;
  if (!checking.start(both)) ++started;
}


bool RenderPlain(const XmlNode& node, QByteArray& out, std::initializer_list<std::pair<XmlNode, QByteArrayView>> texts) {
  const xmlNodePtr n = node.raw();
  if (n == nullptr || needsReadBack(n)) return false;
  QVarLengthArray<std::pair<xmlNodePtr, QByteArrayView>, 8> replaced;
  for (const auto& [element, text] : texts)
    if (element.raw() != nullptr && element.raw()->type == XML_ELEMENT_NODE) replaced.emplace_back(element.raw(), text);
  const qsizetype had = out.size();
  // A node that large is left to the writers, which see whether a text in it
  // is too long to be read back.
  if (!renderPlain(n, out, replaced) || out.size() - had > kMaxTextBytes / 3) {
    out.truncate(had);
    return false;
  }
  return true;
}

bool RenderPlainText(QByteArrayView utf8, QByteArray& out) {
  if (utf8.size() > kMaxTextBytes / 3) return false;
  PlainOut o(out);
  const auto* c = reinterpret_cast<const unsigned char*>(utf8.data());
  return o.end(o.putText(c, c + utf8.size()));
}

RawChildren::RawChildren(QByteArrayView record) : bytes_(record) {
  // Past the record's start tag; a record that closes itself has no children.
  const qsizetype close = record.indexOf('>');
  at_ = close <= 0 || record[close - 1] == '/' ? record.size() : close + 1;
}

bool RawChildren::next() {
  const char* const p = bytes_.data();
  const qsizetype n = bytes_.size();
  name_ = text_ = {};
  asciiLeaf_ = false;
  const auto find = [&](char c, qsizetype from) {
    const void* found = from < n ? std::memchr(p + from, c, size_t(n - from)) : nullptr;
    return found == nullptr ? n : static_cast<const char*>(found) - p;
  };
  qsizetype i = find('<', at_);
  if (i + 1 >= n || p[i + 1] == '/') {  // the record's end tag
    at_ = n;
    return false;
  }
  qsizetype end = i + 1;
  while (end < n && p[end] != '>' && p[end] != '/') ++end;
  name_ = QByteArrayView(p + i + 1, end - i - 1);
  if (end < n && p[end] == '/') {  // "<name/>"
    at_ = end + 2;
    asciiLeaf_ = true;
    return true;
  }
  const qsizetype textAt = end + 1;
  i = find('<', textAt);
  if (i + 1 < n && p[i + 1] == '/') {
    const QByteArrayView text(p + textAt, i - textAt);
    asciiLeaf_ = isAsciiText(text);
    if (asciiLeaf_) text_ = text;
    at_ = find('>', i) + 1;
    return true;
  }
  // Children of its own: passed over up to its end tag.
  for (int depth = 1; depth > 0 && i < n; i = find('<', i)) {
    const qsizetype gt = find('>', i);
    if (gt >= n) {
      i = n;
      break;
    }
    if (p[i + 1] == '/') --depth;
    else if (p[gt - 1] != '/') ++depth;
    i = gt + 1;
  }
  at_ = qMin(i, n);
  return true;
}

std::optional<QByteArrayView> FirstAsciiLeaf(QByteArrayView record) {
  RawChildren first(record);
  if (!first.next() || !first.asciiLeaf()) return std::nullopt;
  return first.text();
}

namespace {

// Whether a text stands in the file as RenderPlain writes the text it reads
// as: characters of the code page as they are (no carriage return, no ">"),
// and references only for "<", "&", ">", the carriage return and characters
// the code page lacks (in decimal, as the writer writes them).
bool writtenPlain(QByteArrayView text) {
  const unsigned char* const codes = codePage().fromUnicode;
  const char* p = text.data();
  const char* const end = p + text.size();
  bool blanksOnly = true;
  while (p < end) {
    const uchar b = uchar(*p);
    if (b != '&') {
      if (b == '<' || b == '>' || b == '\r' || b == 0x98 || (b < 0x20 && b != '\t' && b != '\n')) return false;
      blanksOnly = blanksOnly && isBlank(char(b));
      ++p;
      continue;
    }
    blanksOnly = false;
    const QByteArrayView rest(p, end - p);
    qsizetype length = 0;
    for (const char* named : {"&lt;", "&gt;", "&amp;", "&#13;"})
      if (rest.startsWith(named)) length = qsizetype(std::strlen(named));
    if (length == 0) {
      // "&#" and a number of decimal digits without leading zeros.
      qsizetype i = 2;
      char32_t u = 0;
      if (rest.size() < 4 || rest[1] != '#' || rest[2] == '0') return false;
      while (i < rest.size() && i < 10 && rest[i] >= '0' && rest[i] <= '9') u = u * 10 + char32_t(rest[i++] - '0');
      if (i == 2 || i >= rest.size() || rest[i] != ';') return false;
      // One the writer writes: outside the code page, not dropped, one XML carries.
      if (u < 0x80 || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF) || u == 0xFFFE || u == 0xFFFF ||
          (u >= 0xE0000 && u <= 0xE007F) || (u < 0x10000 && codes[u] != 0))
        return false;
      length = i + 1;
    }
    p += length;
  }
  // Blanks alone are not told apart from the blanks the parser drops.
  return !blanksOnly;
}

}  // namespace

PlainRecord::PlainRecord(QByteArrayView record) {
  const char* const p = record.data();
  const qsizetype n = record.size();
  std::vector<int> open;  // the elements open, innermost last
  std::vector<int> last;  // the last child of each open element
  qsizetype i = 0;
  elements_.reserve(128);
  while (i < n) {
    if (p[i] != '<') {
      // A text: the whole content of a leaf.
      const qsizetype lt = record.indexOf('<', i);
      if (open.empty() || lt < 0 || lt + 1 >= n || p[lt + 1] != '/') return;
      Element& e = elements_[size_t(open.back())];
      if (e.firstChild >= 0 || !writtenPlain(record.sliced(i, lt - i))) return;
      e.text = record.sliced(i, lt - i);
      i = lt;
      continue;
    }
    if (i + 1 < n && p[i + 1] == '/') {
      // An end tag: of the innermost open element, which holds something.
      if (open.empty()) return;
      Element& e = elements_[size_t(open.back())];
      if (e.firstChild < 0 && e.text.isEmpty()) return;  // "<a></a>" is written "<a/>"
      if (!passEndTag(p, n, i, e.name)) return;
      e.bytes = record.sliced(e.bytes.data() - p, i - (e.bytes.data() - p));
      open.pop_back();
      last.pop_back();
      if (open.empty()) break;
      continue;
    }
    const qsizetype begin = i;
    QByteArrayView name;
    bool empty = false;
    if (!passStartTag(p, n, i, name, empty)) return;
    const int index = int(elements_.size());
    elements_.push_back({name, record.sliced(begin, i - begin), {}, -1, -1});
    if (!open.empty()) {
      if (last.back() < 0)
        elements_[size_t(open.back())].firstChild = index;
      else
        elements_[size_t(last.back())].next = index;
      last.back() = index;
    }
    if (!empty) {
      open.push_back(index);
      last.push_back(-1);
    } else if (open.empty()) {
      break;
    }
  }
  written_ = open.empty() && !elements_.empty() && i == n;
}

int PlainRecord::child(int element, int position) const {
  if (element < 0 || position < 0) return -1;
  int c = elements_[size_t(element)].firstChild;
  while (c >= 0 && position-- > 0) c = elements_[size_t(c)].next;
  return c;
}

std::optional<QByteArrayView> PlainRecord::asciiText(int element) const {
  if (element < 0 || holdsElements(element)) return std::nullopt;
  const QByteArrayView text = elements_[size_t(element)].text;
  if (!isAsciiText(text)) return std::nullopt;
  return text;
}

StoreRewrite::StoreRewrite(const QString& path, const QString& rootName, const QString& recordName)
    : path_(path), rootName_(rootName), recordName_(recordName) {}

StoreRewrite::Result StoreRewrite::run(bool createWhenMissing, const std::function<bool(XmlNode)>& edit,
                                       const std::function<bool(XmlNode)>& finish) {
  error_.clear();
  if (!createWhenMissing && !QFileInfo::exists(path_)) return Result::Missing;
  StoreLock lock(path_);
  if (!lock.acquire()) {
    error_ = lock.errorString();
    return Result::Failed;
  }
  return runHoldingLock(createWhenMissing, edit, finish);
}

StoreRewrite::Result StoreRewrite::runHoldingLock(bool createWhenMissing, const std::function<bool(XmlNode)>& edit,
                                                  const std::function<bool(XmlNode)>& finish) {
  return runHoldingLock(
      createWhenMissing, {},
      [&](XmlNode record, const QByteArray&) { return edit(record) ? Edit::Changed : Edit::Kept; }, finish);
}

StoreRewrite::Result StoreRewrite::runHoldingLock(bool createWhenMissing, const AheadOfVisit& ahead,
                                                  const std::function<Edit(XmlNode, const QByteArray&)>& edit,
                                                  const std::function<bool(XmlNode)>& finish) {
  error_.clear();
  // Another copy may have removed it between the test and the lock.
  const bool exists = QFileInfo::exists(path_);
  if (!exists && !createWhenMissing) return Result::Missing;

  Sink sink(path_);
  if (!sink.open()) {
    error_ = sink.error();
    return Result::Failed;
  }
  bool changed = false;
  XmlDoc scratch;
  scratch.create(rootName_);
  // Where the document element closes: the appended records go last in it.
  const auto atRootEnd = [&](Sink& out, const std::function<void()>& openRoot) {
    const bool write = finish(scratch.root());
    const QList<XmlNode> added = scratch.root().children();
    if (!write || (!changed && added.isEmpty())) return false;
    if (!added.isEmpty()) openRoot();
    for (const XmlNode& record : added)
      if (!out.putNode(record.raw())) break;
    return true;
  };
  bool visiting = true, writeFailed = false, discarded = false;
  if (exists) {
    Pass pass(path_, rootName_, recordName_);
    if (ahead) pass.ahead = &ahead;
    if (glance_) pass.glance = &glance_;
    if (rawAhead_) pass.rawAhead = &rawAhead_;
    const XmlDoc::Load load = pass.run(
        [&](xmlNodePtr record, const QByteArray& made) {
          const Edit did = edit(XmlNode(record), made);
          changed = changed || did != Edit::Kept;
          return did;
        },
        visiting, &sink, atRootEnd, error_, writeFailed);
    if (load != XmlDoc::Load::Ok) return Result::Failed;
    discarded = pass.discarded;
  } else {
    // A new store: the declaration and the document element with what finish appends.
    const QByteArray root = rootName_.toUtf8();
    sink.put("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n");
    bool opened = false;
    discarded = !atRootEnd(sink, [&] {
      sink.put("<" + root + ">");
      opened = true;
    });
    sink.put(opened ? "</" + root + ">\n" : "<" + root + "/>\n");
  }
  if (discarded) return Result::Unchanged;
  if (!sink.commit()) {
    error_ = sink.error();
    return Result::Failed;
  }
  // Until the folder is on the disk, a power cut may bring the old store back.
  if (!sink.syncFolder()) {
    error_ = sink.error();
    return Result::Failed;
  }
  RemoveStaleTemporaries(sink.target());
  return Result::Written;
}

struct NewFileStream::Out {
  explicit Out(const QString& path) : sink(path) {}
  Sink sink;
};

NewFileStream::NewFileStream(const QString& path) : path_(path) {}
NewFileStream::~NewFileStream() = default;

bool NewFileStream::open(const QString& rootName) {
  initLibxml();
  out_ = std::make_unique<Out>(path_);
  root_ = rootName.toUtf8();
  if (!out_->sink.openNew(path_)) return false;
  out_->sink.put("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<" + root_ + ">");
  return true;
}

bool NewFileStream::append(const XmlNode& element) {
  return out_ && out_->sink.error().isEmpty() && out_->sink.putNode(element.raw());
}

bool NewFileStream::append(QByteArrayView rendered) {
  if (!out_ || !out_->sink.error().isEmpty()) return false;
  out_->sink.put(rendered);
  return true;
}

bool NewFileStream::finish() {
  if (!out_) return false;
  out_->sink.put("</" + root_ + ">\n");
  return out_->sink.commit(true) && out_->sink.syncFolder();
}

QString NewFileStream::errorString() const { return out_ ? out_->sink.error() : QString(); }
