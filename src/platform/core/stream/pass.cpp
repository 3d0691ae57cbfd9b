#include "platform/core/stream/pass.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/core/diskio.h"
#include "platform/core/stream/chunk.h"
#include "platform/core/stream/markup.h"
#include "platform/core/stream/sink.h"
#include "platform/core/stream/threads.h"
#include "platform/core/xmlinternal.h"

namespace xmlinternal {

namespace {

// The first chunk is read alone, before any other can be visited: it is
// kept small so that the visits begin at once.
constexpr qsizetype kFirstChunkBytes = 16 << 10;
// From this size on, the markup of a file's second half is checked by a
// thread of its own while the first half is read, looking for a record's
// start tag within kHelpSearch of the middle, and noting no more than
// kHelpSpans records (a record takes 16 bytes there).
constexpr qint64 kHelpFrom = 1 << 20;
constexpr qint64 kHelpSearch = 1 << 20;
constexpr size_t kHelpSpans = 1 << 18;
// From this size on, a large store is read and cut into chunks by a thread
// of its own (below it, by the thread that visits the records).
constexpr qint64 kReadAsideFrom = 1 << 20;

}  // namespace

// One run of a pass. A large store is cut into chunks as its markup is
// checked, parsed by a few threads, while the calling thread visits the
// records in order and writes; from kReadAsideFrom on, it is read and cut in
// a thread of its own too. The members are declared in the order they may
// go: the reading side is stopped and waited for first (~Run), the threads
// are gone before the chunks, and the file is closed last.
class Pass::Run {
 public:
  Run(Pass& pass, const OnRecord& onRecord, bool& visiting, Sink* sink, const RootEnd& atRootEnd, QString& error,
      bool& writeFailed)
      : pass_(pass),
        onRecord_(onRecord),
        visiting_(visiting),
        sink_(sink),
        given_(sink),
        atRootEnd_(atRootEnd),
        error_(error),
        writeFailed_(writeFailed),
        info_(pass.path_),
        file_(pass.path_) {}
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  XmlDoc::Load run();

 private:
  // 1. Opening the file and checking its head.
  XmlDoc::Load openAndCheckHead();

  // 2. Reading the chunks: the reading side, on a thread of its own for a
  // large store (the second half's markup checked by another beside it).
  void readChunks();
  void checkSecondHalf();
  bool submit(std::unique_ptr<Chunk> chunk);
  void readingEnds(const QString& why);

  // 3. Visiting them in order.
  int visitNext();
  bool visit(Chunk& chunk);
  bool visitPlain(Chunk& chunk);
  bool visitTree(Chunk& chunk);
  bool writeHead(xmlDocPtr doc, xmlNodePtr root);

  // 4. Finishing the new file.
  void openRoot();
  void closeRoot();
  bool putAhead(const QByteArray& made);

  void fail(const QString& why) {
    error_ = why;
    writeFailed_ = true;
  }
  QString damageOf(const Chunk& chunk) const;
  QString unreadable(const QString& why) const {
    return QStringLiteral("Файлът „%1“ не може да бъде прочетен: %2.").arg(pass_.shown_, why);
  }
  QString notTheStore() const {
    return QStringLiteral("Файлът „%1“ не може да бъде прочетен: не е очакваното хранилище (<%2> със записи <%3>).")
        .arg(pass_.shown_, QString::fromUtf8(pass_.root_), QString::fromUtf8(pass_.record_));
  }

  // The caller's.
  Pass& pass_;
  const OnRecord& onRecord_;
  bool& visiting_;
  Sink* sink_;  // null once the new file is given up
  Sink* const given_;
  const RootEnd& atRootEnd_;
  QString& error_;
  bool& writeFailed_;

  // The file and its head.
  QFileInfo info_;
  QFile file_;
  // The first block is read into a chunk's buffer, given back when the pass ends.
  struct FirstBlock {
    QByteArray bytes = chunkBuffers().take();
    ~FirstBlock() { chunkBuffers().give(std::move(bytes)); }
  } firstBlock_;
  QByteArrayView head_;             // the first block, past a byte order mark
  const char* encoding_ = nullptr;  // of the file
  qsizetype skipped_ = 0;           // the byte order mark's; offsets below are in the bytes after it
  bool copyRaw_ = false;  // records are copied as they were (the new file has the same code page)
  bool large_ = false;    // parsed in chunks by the threads

  // The chunks handed from the reading side to the visits.
  struct Handover {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::unique_ptr<Chunk>> chunks;  // handed to the parser, in the file's order
    bool done = false;                          // the reading side has ended
    bool stop = false;                          // the visits have ended
    QString failure;                            // why the reading stopped short
  } hand_;
  std::optional<ChunkParser> parser_;
  size_t inFlight_ = 1;
  bool readerThread_ = false;
  bool visitFailed_ = false;

  // What the visits have met so far.
  bool first_ = true;
  QByteArray rootTag_;        // the document element's start tag, as written
  bool rootWritten_ = false;  // its start tag is out
  QByteArray fileHead_;       // the bytes up to the end of the document element's start tag
  QByteArray rootClose_;      // its end tag
  qint64 headLines_ = 0;      // newlines in fileHead_
  qint64 linesBefore_ = 0;    // newlines before the chunk at hand
  std::atomic<bool> blanksKept_ = false;  // the blanks between records are kept from here on
  const QByteArray none_;

  // The reading side's.
  MarkupGuard guard_;
  bool glanceAt_ = false;  // the chunks may go without trees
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
  } helper_;
  SideJob reader_;
};

// Whatever ends the visits (an error, a visit that throws), the reading side
// stops and is waited for before the parser and the chunks go.
Pass::Run::~Run() {
  {
    const std::lock_guard<std::mutex> hold(hand_.mutex);
    hand_.stop = true;
  }
  hand_.changed.notify_all();
  reader_.join();
}

XmlDoc::Load Pass::Run::run() {
  writeFailed_ = false;
  const XmlDoc::Load opened = openAndCheckHead();
  if (opened != XmlDoc::Load::Ok) return opened;
  large_ = info_.size() > 2 * kChunkBytes;
  parser_.emplace(large_);
  // Two chunks a thread: while the next chunk in order is still being
  // parsed, the threads go on with those behind it.
  inFlight_ = parser_->threaded() ? 2 * size_t(parser_->threads()) + 2 : 1;
  guard_.noteSpans(true);
  // Read here, between the visits, when the file is small enough that a
  // thread's start would cost more than it saves, or none can be had.
  readerThread_ = large_ && info_.size() >= kReadAsideFrom;
  if (readerThread_ && !reader_.start([this] {
        try {
          readChunks();
        } catch (const std::exception& e) {
          readingEnds(QString::fromLocal8Bit(e.what()));
        } catch (...) {
          readingEnds(QStringLiteral("неизвестна грешка"));
        }
      }))
    readerThread_ = false;
  if (!readerThread_) readChunks();
  while (!visitFailed_ && visitNext() > 0) {
  }
  if (visitFailed_) return XmlDoc::Load::Damaged;
  if (!hand_.failure.isEmpty()) {
    error_ = unreadable(hand_.failure);
    return XmlDoc::Load::Damaged;
  }
  pass_.discarded = given_ != nullptr && sink_ == nullptr;
  return XmlDoc::Load::Ok;
}

// ---------------------------------------------------------------- 1. the head

XmlDoc::Load Pass::Run::openAndCheckHead() {
  if (!info_.exists()) return XmlDoc::Load::Missing;
  if (info_.isDir()) {
    error_ = unreadable(QStringLiteral("това е папка"));
    return XmlDoc::Load::Damaged;
  }
  if (info_.size() > kMaxStoreBytes) {
    // Never read in part: the rest of the file would be lost on the next save.
    error_ = unreadable(QStringLiteral("твърде голям е (%1 байта)").arg(info_.size()));
    return XmlDoc::Load::Damaged;
  }
  QByteArray& block = firstBlock_.bytes;
  block.resize(kReadBlock);
  qint64 got = -1;
  if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || (got = file_.read(block.data(), kReadBlock)) < 0) {
    error_ = unreadable(diskio::reasonOf(file_));
    return XmlDoc::Load::Damaged;
  }
  block.resize(got);
  // An empty file is no store: taking it for one would let a writer replace
  // whatever was lost with a fresh document.
  if (block.isEmpty()) {
    error_ = info_.size() == 0 ? QStringLiteral("Файлът „%1“ е празен.").arg(pass_.shown_)
                               : QStringLiteral("Файлът „%1“ не може да бъде прочетен.").arg(pass_.shown_);
    return XmlDoc::Load::Damaged;
  }
  head_ = QByteArrayView(block);
  const QString refused = pickEncoding(head_, encoding_);
  if (!refused.isEmpty()) {
    error_ = unreadable(refused);
    return XmlDoc::Load::Damaged;
  }
  skipped_ = head_.data() - block.constData();
  copyRaw_ = sink_ != nullptr && std::strcmp(encoding_, kEncoding) == 0;
  return XmlDoc::Load::Ok;
}

// ---------------------------------------------------------------- 2. the chunks

// The file read in blocks, checked, and cut into chunks handed to the parser.
void Pass::Run::readChunks() {
  bool helping = readerThread_ && info_.size() >= kHelpFrom && helper_.job.start([this] { checkSecondHalf(); });
  bool checked = false;  // the guard has read to the end of the file
  struct EndHelp {
    Helper& helper;
    ~EndHelp() {
      helper.stop = true;
      helper.job.join();
    }
  } endHelp{helper_};
  // The bytes read, checked: at the helper's start tag, the check goes on
  // with its guard when it can.
  const auto check = [&](QByteArrayView bytes) {
    if (helping) {
      const qint64 before = guard_.fed();
      qint64 at = -1;
      bool searched = false;
      {
        const std::lock_guard<std::mutex> hold(helper_.mutex);
        at = helper_.at;
        searched = helper_.searched;
      }
      if (at >= before && at <= before + bytes.size()) {
        helping = false;
        if (!guard_.feed(bytes.first(at - before))) return false;
        bytes = bytes.sliced(at - before);
        if (guard_.betweenChildren() && helper_.wait()) {
          guard_.continueWith(std::move(helper_.guard));
          checked = true;
          return true;
        }
      } else if (searched && at < before) {
        helping = false;  // it found nothing, or the reading is past it
      }
      if (!helping) helper_.stop = true;
    }
    return guard_.feed(bytes);
  };
  auto current = std::make_unique<Chunk>();
  current->encoding = encoding_;
  current->ahead = pass_.ahead;
  current->bytes = chunkBuffers().take();
  current->bytes.append(head_);
  qint64 total = head_.size() + skipped_;
  QByteArrayView fresh = head_;  // read, not yet given to the guard
  for (;;) {
    if (total > kMaxStoreBytes) return readingEnds(QStringLiteral("твърде голям е"));
    if (!checked && !check(fresh)) return readingEnds(guard_.refusal());
    // A chunk is handed on at the beginning of the first record past its
    // size (of the records read so far: a guard that went ahead knows more).
    std::deque<MarkupGuard::Span>& spans = guard_.records();
    while (!spans.empty() && spans.front().end <= total - skipped_) {
      const MarkupGuard::Span span = spans.front();
      spans.pop_front();
      const qint64 openEnd = guard_.rootOpenEnd();
      const qsizetype chunkBytes = fileHead_.isEmpty() ? kFirstChunkBytes : kChunkBytes;
      if (large_ && openEnd >= 0 && span.begin >= openEnd && span.begin - current->offset >= chunkBytes) {
        if (fileHead_.isEmpty()) {
          // The first chunk holds the head whole.
          fileHead_ = current->bytes.first(openEnd);
          headLines_ = std::count(fileHead_.cbegin(), fileHead_.cend(), '\n');
          qsizetype at = guard_.rootTagAt() + 1, end = at;
          while (end < fileHead_.size() && !std::strchr(" \t\r\n/>", fileHead_[end])) ++end;
          rootClose_ = "</" + fileHead_.mid(at, end - at) + ">";
          // Blanks between the records are dropped as long as the document
          // element has no attributes (an xml:space there keeps them).
          glanceAt_ = ((pass_.glance != nullptr && pass_.ahead == nullptr) ||
                       (pass_.rawAhead != nullptr && pass_.ahead != nullptr)) &&
                      copyRaw_ && fileHead_.sliced(guard_.rootTagAt()) == "<" + pass_.root_ + ">";
        }
        const qsizetype cutAt = current->contentAt + qsizetype(span.begin - current->offset);
        auto next = std::make_unique<Chunk>();
        next->encoding = encoding_;
        next->ahead = pass_.ahead;
        if (glanceAt_) {
          if (pass_.ahead == nullptr)
            next->glance = pass_.glance;
          else
            next->rawAhead = pass_.rawAhead;
          next->recordName = &pass_.record_;
          next->rootName = &pass_.root_;
        }
        next->bytes = chunkBuffers().take();
        next->bytes.reserve(fileHead_.size() + kChunkBytes + 2 * kReadBlock);
        next->bytes.append(fileHead_);
        next->keepBlanks = blanksKept_;
        if (next->keepBlanks) next->bytes.append('x');
        next->contentAt = next->bytes.size();
        next->offset = span.begin;
        next->bytes.append(QByteArrayView(current->bytes).sliced(cutAt));
        current->bytes.truncate(cutAt);
        current->contentEnd = cutAt;
        current->bytes.append(rootClose_);
        if (!submit(std::move(current))) return;
        current = std::move(next);
      }
      current->spans.push_back(span);
    }
    // The next block goes straight behind the chunk's bytes.
    const qsizetype had = current->bytes.size();
    current->bytes.resize(had + kReadBlock);
    const qint64 got = file_.read(current->bytes.data() + had, kReadBlock);
    if (got < 0) return readingEnds(diskio::reasonOf(file_));
    current->bytes.resize(had + got);
    if (got == 0) break;
    total += got;
    fresh = QByteArrayView(current->bytes).sliced(had);
  }
  if (!guard_.feed({}, true)) return readingEnds(guard_.refusal());
  for (const MarkupGuard::Span& span : guard_.records()) current->spans.push_back(span);
  current->contentEnd = current->bytes.size();
  current->last = true;
  if (submit(std::move(current))) readingEnds({});
}

// The helper's job: the markup of the second half checked from the first
// record's start tag past the middle, through the file's own descriptor
// (pread leaves its position alone): the bytes are those the reading gets,
// whatever the name points to meanwhile.
void Pass::Run::checkSecondHalf() {
  const int fd = file_.handle();
  const qint64 size = info_.size();
  const QByteArray tag = "<" + pass_.record_ + ">";
  const auto settle = [&](qint64 at) {
    {
      const std::lock_guard<std::mutex> hold(helper_.mutex);
      helper_.at = at;
      helper_.searched = true;
    }
    helper_.changed.notify_all();
  };
  const auto end = [&](bool whole) {
    {
      const std::lock_guard<std::mutex> hold(helper_.mutex);
      helper_.ended = true;
      helper_.whole = whole;
    }
    helper_.changed.notify_all();
  };
  QByteArray block(kReadBlock, Qt::Uninitialized);
  qint64 pos = size / 2, found = -1;
  QByteArray window;
  while (found < 0 && pos < size / 2 + kHelpSearch && !helper_.stop) {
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
  settle(found - skipped_);
  helper_.guard.noteSpans(true);
  helper_.guard.beginInside(found - skipped_);
  for (pos = found;;) {
    if (helper_.stop) return end(false);
    const ssize_t got = ::pread(fd, block.data(), size_t(kReadBlock), pos);
    if (got < 0) return end(false);
    if (got == 0) return end(true);
    if (!helper_.guard.feed(QByteArrayView(block.constData(), got)) || helper_.guard.records().size() > kHelpSpans)
      return end(false);
    pos += got;
  }
}

// Hands a chunk to the parser; false when the pass ends before.
bool Pass::Run::submit(std::unique_ptr<Chunk> chunk) {
  if (!readerThread_) {
    while (hand_.chunks.size() >= inFlight_)
      if (visitNext() < 0) return false;
    parser_->submit(chunk.get());
    hand_.chunks.push_back(std::move(chunk));
    return true;
  }
  std::unique_lock<std::mutex> hold(hand_.mutex);
  hand_.changed.wait(hold, [&] { return hand_.chunks.size() < inFlight_ || hand_.stop; });
  if (hand_.stop) return false;
  parser_->submit(chunk.get());
  hand_.chunks.push_back(std::move(chunk));
  hold.unlock();
  hand_.changed.notify_all();
  return true;
}

// The reading side ends, short of the end of the file when why says why.
// The chunks before are visited all the same: an error in them comes first
// in the file.
void Pass::Run::readingEnds(const QString& why) {
  {
    const std::lock_guard<std::mutex> hold(hand_.mutex);
    hand_.done = true;
    hand_.failure = why;
  }
  hand_.changed.notify_all();
}

// ---------------------------------------------------------------- 3. the visits

// The next chunk in the file's order, parsed, visited and written: 1, or 0
// when the reading side has ended with no chunk left, or -1 when the pass
// ends here (error set).
int Pass::Run::visitNext() {
  std::unique_ptr<Chunk> chunk;
  {
    std::unique_lock<std::mutex> hold(hand_.mutex);
    hand_.changed.wait(hold, [&] { return !hand_.chunks.empty() || hand_.done; });
    if (hand_.chunks.empty()) return 0;
    chunk = std::move(hand_.chunks.front());
    hand_.chunks.pop_front();
  }
  hand_.changed.notify_all();
  parser_->wait(chunk.get());
  const bool on = visit(*chunk);
  parser_->dispose(*chunk);
  if (!on) visitFailed_ = true;
  return on ? 1 : -1;
}

// A parsed chunk, in the file's order: its records visited, the new file
// written on. False when the pass ends here (error set).
bool Pass::Run::visit(Chunk& chunk) {
  if (blanksKept_ && !chunk.keepBlanks && chunk.offset != 0) {
    // Read before the text that keeps the blanks was seen: read again,
    // in a tree (the blanks between its records are written now).
    chunk.bytes.insert(chunk.contentAt, 'x');
    chunk.keepBlanks = true;
    ++chunk.contentAt;
    ++chunk.contentEnd;
    chunk.dropTree();
    chunk.parsedBy = -1;
    chunk.parse();
  }
  if (chunk.plain) return visitPlain(chunk);
  if (chunk.doc == nullptr) {
    error_ = unreadable(damageOf(chunk));
    return false;
  }
  return visitTree(chunk);
}

// Each record of a chunk without a tree is copied as it was, or written as
// made ahead of its visit (the visit then has no tree); the blanks between
// them are left out as the parser leaves them out.
bool Pass::Run::visitPlain(Chunk& chunk) {
  linesBefore_ += chunk.newlines;
  if (sink_ != nullptr) openRoot();
  for (size_t i = 0; i < chunk.spans.size(); ++i) {
    const Edit edit = chunk.visited && visiting_ ? onRecord_(nullptr, chunk.made[i]) : Edit::Kept;
    if (sink_ == nullptr) continue;
    if (edit == Edit::AsAhead) {
      if (!putAhead(chunk.made[i])) return false;
    } else if (edit == Edit::Kept) {
      sink_->put(chunk.record(chunk.spans[i]));
    } else {
      // A record without its tree cannot have been changed.
      error_ = unreadable(QStringLiteral("неизвестна грешка"));
      return false;
    }
  }
  if (chunk.last) {
    closeRoot();
    return error_.isEmpty();
  }
  return true;
}

bool Pass::Run::visitTree(Chunk& chunk) {
  linesBefore_ += chunk.newlines;
  if (chunk.turnsBlanksOn) blanksKept_ = true;
  const xmlNodePtr root = xmlDocGetRootElement(chunk.doc);
  if (first_) {
    first_ = false;
    if (!writeHead(chunk.doc, root)) return false;
  }
  size_t next = 0;  // the span of the next record
  xmlNodePtr node = root->children;
  if (chunk.keepBlanks && node != nullptr) node = node->next;  // the text put before it
  for (; node != nullptr; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) {
      if (sink_ != nullptr) {
        // Between the records: kept as the tree would keep it.
        openRoot();
        if (!sink_->putNode(node)) {
          fail(sink_->error());
          return false;
        }
      }
      continue;
    }
    if (node->ns != nullptr || !xmlStrEqual(node->name, BAD_CAST pass_.record_.constData())) {
      error_ = notTheStore();
      return false;
    }
    // The markup guard and the parser see the same records in a file that parses.
    const qint64 contentEnd = chunk.offset + chunk.content().size();
    if (next >= chunk.spans.size() || chunk.spans[next].begin < chunk.offset || chunk.spans[next].end > contentEnd) {
      error_ = unreadable(QStringLiteral("неизвестна грешка"));
      return false;
    }
    const QByteArray& made = next < chunk.made.size() ? chunk.made[next] : none_;
    const MarkupGuard::Span span = chunk.spans[next++];
    const Edit edit = visiting_ ? onRecord_(node, made) : Edit::Kept;
    if (sink_ != nullptr) {
      openRoot();
      if (edit == Edit::AsAhead) {
        if (!putAhead(made)) return false;
      } else if (copyRaw_ && edit == Edit::Kept) {
        sink_->put(chunk.record(span));
      } else if (!sink_->putNode(node)) {
        fail(sink_->error());
        return false;
      }
    }
  }
  if (chunk.last) {
    closeRoot();
    if (!error_.isEmpty()) return false;
    // A comment or instruction after the document element: on a line of its own.
    for (xmlNodePtr after = root->next; sink_ != nullptr && after != nullptr; after = after->next) {
      if (!sink_->putNode(after)) {
        fail(sink_->error());
        return false;
      }
      sink_->put("\n");
    }
  }
  return true;
}

// The document element of the first chunk, checked to be the store's, and
// the new file's head: the declaration, what stands before the document
// element, and its start tag (written out before its first child).
bool Pass::Run::writeHead(xmlDocPtr doc, xmlNodePtr root) {
  // Names in no namespace only: the readers select records by their plain names.
  if (root->ns != nullptr || !xmlStrEqual(root->name, BAD_CAST pass_.root_.constData())) {
    error_ = notTheStore();
    return false;
  }
  if (sink_ == nullptr) return true;
  sink_->put("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n");
  // A comment or instruction before the document element: on a line of its own.
  for (xmlNodePtr node = doc->children; node != nullptr && node != root; node = node->next) {
    if (!sink_->putNode(node)) {
      fail(sink_->error());
      return false;
    }
    sink_->put("\n");
  }
  if (!startTag(root, *sink_, rootTag_)) {
    fail(sink_->error());
    return false;
  }
  sink_->putInside(rootTag_ + ">", "</" + pass_.root_ + ">");
  return true;
}

// Why a chunk did not parse, in the words and line numbers the whole file
// gives: a later chunk is read again behind as many line breaks as stand
// before it in the file.
QString Pass::Run::damageOf(const Chunk& chunk) const {
  if (chunk.offset == 0) return chunk.damage;
  QByteArray again = fileHead_;
  if (chunk.keepBlanks) again.append('x');
  again.append(qsizetype(linesBefore_ - headLines_), '\n');
  again.append(chunk.content());
  if (!chunk.last) again.append(rootClose_);
  ErrorCapture capture;
  xmlDocPtr doc = parseMemory(again, encoding_);
  if (doc != nullptr) xmlFreeDoc(doc);
  return doc == nullptr ? capture.damage() : chunk.damage;
}

// ---------------------------------------------------------------- 4. the new file

// The document element's start tag goes out before its first child.
void Pass::Run::openRoot() {
  if (sink_ != nullptr && !rootWritten_) {
    sink_->put(rootTag_);
    sink_->put(">");
    rootWritten_ = true;
  }
}

// Where the document element closes: what the caller appends, then its end tag.
void Pass::Run::closeRoot() {
  if (sink_ == nullptr) return;
  if (atRootEnd_ && !atRootEnd_(*sink_, [this] { openRoot(); })) {
    sink_ = nullptr;  // nothing to write: the rest is only read through
    return;
  }
  if (!sink_->error().isEmpty()) {
    fail(sink_->error());
    return;
  }
  if (rootWritten_) {
    sink_->put("</");
    sink_->put(pass_.root_);
    sink_->put(">");
  } else {
    sink_->put(rootTag_);
    sink_->put("/>");
  }
  sink_->put("\n");
}

// A record written as the bytes made ahead of its visit, up to a NUL.
bool Pass::Run::putAhead(const QByteArray& made) {
  const qsizetype nul = made.indexOf('\0');
  const QByteArrayView bytes = nul < 0 ? QByteArrayView(made) : QByteArrayView(made).first(nul);
  // Nothing made ahead would leave the record out of the new file.
  if (bytes.isEmpty()) {
    fail(QStringLiteral("Данните за файла „%1“ не могат да бъдат подготвени за запис.").arg(pass_.shown_));
    return false;
  }
  sink_->put(bytes);
  return true;
}

// ---------------------------------------------------------------- Pass

Pass::Pass(const QString& path, const QString& rootName, const QString& recordName)
    : path_(path), shown_(shownPath(path)), root_(rootName.toUtf8()), record_(recordName.toUtf8()) {}

XmlDoc::Load Pass::run(const OnRecord& onRecord, bool& visiting, Sink* sink, const RootEnd& atRootEnd,
                       QString& error, bool& writeFailed) {
  initLibxml();
  Run run(*this, onRecord, visiting, sink, atRootEnd, error, writeFailed);
  return run.run();
}

}  // namespace xmlinternal
