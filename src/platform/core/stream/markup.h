#pragma once
// The raw markup of a store file, read byte by byte before libxml2 sees it
// and beside it: the guard that checks a file as it is read and notes where
// its records lie, the test of a run of records written the plain way, and
// the small readers of tags they share with the glances. Bytes only: no
// tree, no thread, no file.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <algorithm>
#include <deque>
#include <vector>

namespace xmlinternal {

// A linear pass over the raw markup before libxml2 reads it, fed the bytes in
// chunks as they are read. Refuses a document type declaration (a store has
// none, and its entities could expand a small file without bound), elements
// with more attributes than kMaxAttributes and nesting deeper than kMaxDepth.
// Everything else, broken markup included, is left to the parser. The bytes
// are ASCII-compatible here (windows-1251 or UTF-8), so markup characters are
// single bytes. On the way it notes where each child element of the document
// element begins and ends in the bytes (what a streaming rewrite copies as it
// was).
class MarkupGuard {
 public:
  struct Span {
    qint64 begin = 0, end = 0;  // offsets of "<" and past the closing ">"
  };
  // false once the markup is refused (refusal() says why).
  bool feed(QByteArrayView bytes, bool last = false);
  QString refusal() const { return refusal_; }
  qint64 fed() const { return offset_ + carry_.size(); }
  // The spans of the children of the document element whose end was seen, oldest first.
  std::deque<Span>& records() { return records_; }
  void noteSpans(bool on) { noteSpans_ = on; }
  // Where the document element's start tag begins, and the offset just past
  // it (-1 until it was seen whole, and for an empty document element).
  qint64 rootTagAt() const { return rootTagAt_; }
  qint64 rootOpenEnd() const { return rootOpenEnd_; }

  // A guard that reads on from offset, inside the document element between
  // two of its children (where a record's start tag stands).
  void beginInside(qint64 offset);
  // Whether it stands there now, between the document element's children
  // with nothing held back, as one begun there would.
  bool betweenChildren() const;
  // Goes on as later, which began where this one stands (beginInside) and
  // was fed the bytes that follow: the spans noted so far come first.
  void continueWith(MarkupGuard&& later);

 private:
  enum class Mode { Text, Comment, CData, Pi, EndTag, Tag };
  bool run(QByteArrayView b, bool last);
  qsizetype simpleTags(const char* p, qsizetype n, qsizetype i);
  void openTag(qint64 at);
  void closeTag(qint64 end);

  Mode mode_ = Mode::Text;
  int depth_ = 0;
  int attributes_ = 0;
  char quote_ = 0;
  char previous_ = 0;  // the byte before, inside a tag
  qint64 offset_ = 0;  // of the first byte not yet looked at (carry_ begins there)
  qint64 tagAt_ = 0;   // where the tag being read began
  QByteArray carry_;   // a few bytes held back to decide what follows "<" or where an end mark lies
  QString refusal_;
  bool noteSpans_ = false;
  qint64 recordAt_ = -1;
  qint64 rootTagAt_ = -1, rootOpenEnd_ = -1;
  std::deque<Span> records_;
};

// Whether content, a run of a store's records as the file holds them between
// its document element's tags, is written the plain way this program writes
// them: records named recordName with only blanks between them, where spans
// (offsets counted from offset) say they are; in them, elements with names in
// ASCII and no attributes, and texts of windows-1251 characters with the
// five named and the numeric character references. What it takes, libxml2
// reads without error (in a document element with no attributes); anything
// else, broken markup included, is for libxml2 to read.
bool IsPlainRun(QByteArrayView content, qint64 offset, QByteArrayView recordName,
                const std::vector<MarkupGuard::Span>& spans);

inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether a text in the file reads as the same bytes in UTF-8: ASCII with no
// reference and no carriage return (which the parser turns into a line feed).
inline bool isAsciiText(QByteArrayView text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return uchar(c) >= 0x80 || c == '&' || c == '\r'; });
}

// A start tag without attributes at p[i] ("<"), passed over: its name, and
// whether it closes itself. false for any other markup.
bool passStartTag(const char* p, qsizetype n, qsizetype& i, QByteArrayView& name, bool& empty);
// The end tag of the element named name at p[i] ("</"), passed over.
bool passEndTag(const char* p, qsizetype n, qsizetype& i, QByteArrayView name);

}  // namespace xmlinternal
