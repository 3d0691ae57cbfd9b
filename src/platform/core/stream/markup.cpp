#include "platform/core/stream/markup.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <QString>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/core/xmlinternal.h"

namespace xmlinternal {

bool MarkupGuard::feed(QByteArrayView bytes, bool last) {
  if (!refusal_.isEmpty()) return false;
  while (!carry_.isEmpty()) {
    // Only the few bytes that settle what the held-back ones begin are
    // joined to them, never the whole chunk.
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
        // The mark may begin in the last bytes: those wait for the next chunk.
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

}  // namespace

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
