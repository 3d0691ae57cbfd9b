#include "platform/core/stream/glances.h"

#include <cstring>

#include "platform/core/stream/codepage.h"
#include "platform/core/stream/markup.h"

using namespace xmlinternal;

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
