#include "platform/core/xmlstream.h"

#include <libxml/xmlreader.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <memory>

#include "platform/core/storelock.h"
#include "platform/core/xmlinternal.h"

namespace xmlinternal {

// ---------------------------------------------------------------- MarkupGuard

bool MarkupGuard::feed(QByteArrayView bytes, bool last) {
  if (!refusal_.isEmpty()) return false;
  if (carry_.isEmpty()) return run(bytes, last);
  QByteArray joined = carry_;
  joined.append(bytes.data(), bytes.size());
  carry_.clear();
  return run(joined, last);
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

// b begins at offset_; what cannot be decided yet goes to carry_.
bool MarkupGuard::run(QByteArrayView b, bool last) {
  const qsizetype n = b.size();
  qsizetype i = 0;
  const auto holdFrom = [&](qsizetype from) {
    carry_ = QByteArray(b.data() + from, n - from);
    offset_ += from;
  };
  const auto endMark = [&](const char* mark) {
    const qsizetype at = b.indexOf(QByteArrayView(mark), i);
    const qsizetype length = qsizetype(qstrlen(mark));
    if (at >= 0) {
      i = at + length;
      mode_ = Mode::Text;
      return true;
    }
    // The mark may begin in the last bytes.
    i = last ? n : qMax(i, n - (length - 1));
    return false;
  };
  while (i < n) {
    switch (mode_) {
      case Mode::Text: {
        const qsizetype lt = b.indexOf('<', i);
        if (lt < 0) {
          i = n;
          break;
        }
        // "<![CDATA[" is the longest beginning to tell apart.
        if (!last && n - lt < 9) {
          holdFrom(lt);
          return true;
        }
        const QByteArrayView rest = b.sliced(lt + 1);
        tagAt_ = offset_ + lt;
        if (rest.startsWith("!--")) {
          mode_ = Mode::Comment;
          i = lt + 4;
        } else if (rest.startsWith("![CDATA[")) {
          mode_ = Mode::CData;
          i = lt + 9;
        } else if (rest.startsWith("!")) {
          refusal_ = QStringLiteral("съдържа декларация на тип на документа (DOCTYPE), каквато хранилищата нямат");
          return false;
        } else if (rest.startsWith("?")) {
          mode_ = Mode::Pi;
          i = lt + 2;
        } else if (rest.startsWith("/")) {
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
        endMark("-->");
        break;
      case Mode::CData:
        endMark("]]>");
        break;
      case Mode::Pi:
        endMark("?>");
        break;
      case Mode::EndTag: {
        const qsizetype gt = b.indexOf('>', i);
        if (gt < 0) {
          i = n;
          break;
        }
        i = gt + 1;
        mode_ = Mode::Text;
        closeTag(offset_ + i);
        break;
      }
      case Mode::Tag: {
        for (; i < n; ++i) {
          const char c = b[i];
          if (quote_ != 0) {
            if (c == quote_) quote_ = 0;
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
          previous_ = c;
        }
        if (i == n) break;  // the tag goes on in the next bytes
        const bool empty = b[i] == '>' && previous_ == '/';
        mode_ = Mode::Text;
        if (empty) {
          if (b[i] == '>') ++i;
          closeTag(offset_ + i);
          break;
        }
        if (++depth_ > kMaxDepth) {
          refusal_ = QStringLiteral("елементите му са вложени на повече от %1 нива").arg(kMaxDepth);
          return false;
        }
        if (b[i] == '>') ++i;
        break;
      }
    }
  }
  offset_ += n;
  if (last && mode_ == Mode::Tag && ++depth_ > kMaxDepth) {
    refusal_ = QStringLiteral("елементите му са вложени на повече от %1 нива").arg(kMaxDepth);
    return false;
  }
  return true;
}

}  // namespace xmlinternal

namespace {

using namespace xmlinternal;

constexpr qint64 kReadBlock = 1 << 20;
constexpr qsizetype kWriteBlock = 1 << 20;

// The store file as the parser reads it: the bytes checked by the guard on
// the way in, and with keepBytes those from the oldest record not yet written
// out kept for copying.
struct Source {
  QFile file;
  MarkupGuard guard;
  QByteArray block;  // read from the file, handed out from at
  qsizetype at = 0;
  qint64 total = 0;
  bool ended = false;
  QString failure;  // why reading stopped short
  bool keepBytes = false;
  QByteArray kept;  // the bytes from keptFrom + keptSkip on
  qint64 keptFrom = 0;
  qsizetype keptSkip = 0;

  bool refill() {
    block.resize(kReadBlock);
    const qint64 n = file.read(block.data(), kReadBlock);
    if (n < 0) {
      failure = file.errorString();
      return false;
    }
    block.resize(n);
    at = 0;
    return true;
  }

  // The raw bytes of [begin, end), which must still be kept.
  QByteArrayView bytes(qint64 begin, qint64 end) const {
    return QByteArrayView(kept.constData() + keptSkip + (begin - keptFrom), end - begin);
  }
  // Bytes before offset are no longer needed.
  void release(qint64 offset) {
    const qsizetype drop = qsizetype(offset - keptFrom);
    if (drop <= 0) return;
    keptSkip += drop;
    keptFrom = offset;
    if (keptSkip > kept.size() / 2 && keptSkip > 65536) {
      kept.remove(0, keptSkip);
      keptSkip = 0;
    }
  }
};

int readSource(void* context, char* buffer, int len) {
  auto* s = static_cast<Source*>(context);
  if (!s->failure.isEmpty()) return -1;
  if (s->ended) return 0;
  if (s->at >= s->block.size() && !s->refill()) return -1;
  const qsizetype n = qMin<qsizetype>(len, s->block.size() - s->at);
  if (n == 0) {
    s->ended = true;
    if (!s->guard.feed({}, true)) {
      s->failure = s->guard.refusal();
      return -1;
    }
    return 0;
  }
  std::memcpy(buffer, s->block.constData() + s->at, size_t(n));
  s->at += n;
  s->total += n;
  if (s->total > kMaxStoreBytes) {
    s->failure = QStringLiteral("твърде голям е");
    return -1;
  }
  if (!s->guard.feed(QByteArrayView(buffer, n))) {
    s->failure = s->guard.refusal();
    return -1;
  }
  if (s->keepBytes) s->kept.append(buffer, n);
  return int(n);
}

int closeSource(void*) { return 0; }

// The new file of a rewrite, written in blocks into a temporary file beside
// the store (as XmlDoc::save writes it) and put in the store's place when whole.
class Sink {
 public:
  explicit Sink(const QString& path) : target_(finalTarget(path)), shown_(shownPath(path)) {
    buffer_.reserve(kWriteBlock + 65536);
  }
  ~Sink() { discard(); }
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
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      error_ = QFileInfo(path).isSymLink() || QFileInfo::exists(path)
                   ? QStringLiteral("Файлът „%1“ вече съществува.").arg(shown_)
                   : QStringLiteral("Файлът „%1“ не може да бъде създаден: %2").arg(shown_, file_.errorString());
      return false;
    }
    temporary_ = path;  // removed unless finished
    return true;
  }
  QString target() const { return target_; }
  void put(QByteArrayView bytes) {
    buffer_.append(bytes.data(), bytes.size());
    if (buffer_.size() >= kWriteBlock) flush();
  }
  // A node as XmlDoc::save writes it; false when its bytes would not read
  // back as the node (error set).
  bool putNode(xmlNodePtr node) {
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
    if (bytes.size() > kMaxTextBytes / 3 && holdsOverlongText(node)) {
      error_ = QStringLiteral("Файлът „%1“ не е записан: един от текстовете в него е по-дълъг от %2 MB, "
                              "а по-дълъг текст не може да бъде прочетен.")
                   .arg(shown_)
                   .arg(kMaxTextBytes >> 20);
      return false;
    }
    return !needsReadBack(node) || readsBack(node, bytes);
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
      file_.flush();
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
    if (file_.write(buffer_.constData(), size) != size)
      error_ = QStringLiteral("Файлът „%1“ не може да бъде записан: %2").arg(shown_, file_.errorString());
    written_ += size;
    buffer_.resize(0);  // the block is kept for the next bytes
  }

  // The piece read on its own, inside an element, as the whole file would be.
  bool readsBack(xmlNodePtr node, const QByteArray& bytes) {
    QString readError;
    const QByteArray wrapped =
        QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<r>") + bytes + QByteArray("</r>");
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
  QFile file_;
  QString temporary_;  // while it is not in the store's place
  QByteArray buffer_;
  qint64 written_ = 0;
  QString error_;
};

// The start tag of an element as XmlDoc::save writes it (its attributes and
// namespaces with it), without the closing ">".
bool startTag(xmlNodePtr element, Sink& sink, QByteArray& tag) {
  xmlNodePtr shallow = xmlDocCopyNode(element, element->doc, 2);
  if (shallow == nullptr) return false;
  QByteArray bytes;
  const bool ok = sink.render(shallow, bytes);
  xmlFreeNode(shallow);
  if (!ok || !bytes.endsWith("/>")) return false;
  tag = bytes.chopped(2);
  return true;
}

struct ReaderFree {
  void operator()(xmlTextReaderPtr r) const { xmlFreeTextReader(r); }
};

// One pass over a store. Records go to onRecord (which says whether it changed
// the record) while visiting is set; with a sink the new file is written on the
// way. Missing and Damaged as XmlDoc::loadStore; a sink's own failure is
// Damaged too, with its text in error (writeFailed set).
class Pass {
 public:
  Pass(const QString& path, const QString& rootName, const QString& recordName)
      : path_(path), shown_(shownPath(path)), root_(rootName.toUtf8()), record_(recordName.toUtf8()) {}

  // atRootEnd runs where the document element closes, with the sink and
  // what writes the element's start tag when it is not out yet; false: the
  // new file is given up (discarded is then set at the end).
  using RootEnd = std::function<bool(Sink& sink, const std::function<void()>& openRoot)>;
  XmlDoc::Load run(const std::function<bool(xmlNodePtr record)>& onRecord, bool& visiting, Sink* sink,
                   const RootEnd& atRootEnd, QString& error, bool& writeFailed);
  bool discarded = false;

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

XmlDoc::Load Pass::run(const std::function<bool(xmlNodePtr)>& onRecord, bool& visiting, Sink* sink,
                       const RootEnd& atRootEnd, QString& error, bool& writeFailed) {
  initLibxml();
  writeFailed = false;
  const QFileInfo info(path_);
  if (!info.exists()) return XmlDoc::Load::Missing;
  Source source;
  source.file.setFileName(path_);
  if (info.isDir()) {
    error = unreadable(QStringLiteral("това е папка"));
    return XmlDoc::Load::Damaged;
  }
  if (info.size() > kMaxStoreBytes) {
    // Never read in part: the rest of the file would be lost on the next save.
    error = unreadable(QStringLiteral("твърде голям е (%1 байта)").arg(info.size()));
    return XmlDoc::Load::Damaged;
  }
  if (!source.file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !source.refill()) {
    error = unreadable(source.failure.isEmpty() ? source.file.errorString() : source.failure);
    return XmlDoc::Load::Damaged;
  }
  // An empty file is no store: taking it for one would let a writer replace
  // whatever was lost with a fresh document.
  if (source.block.isEmpty()) {
    error = info.size() == 0 ? QStringLiteral("Файлът „%1“ е празен.").arg(shown_)
                             : QStringLiteral("Файлът „%1“ не може да бъде прочетен.").arg(shown_);
    return XmlDoc::Load::Damaged;
  }
  QByteArrayView head(source.block);
  const char* encoding = nullptr;
  const QString refused = pickEncoding(head, encoding);
  if (!refused.isEmpty()) {
    error = unreadable(refused);
    return XmlDoc::Load::Damaged;
  }
  source.at = head.data() - source.block.constData();  // past a byte order mark
  // Records are copied as they were only when the new file has the same code page.
  const bool copyRaw = sink != nullptr && std::strcmp(encoding, kEncoding) == 0;
  source.keepBytes = copyRaw;
  source.guard.noteSpans(copyRaw);

  ErrorCapture capture;
  std::unique_ptr<xmlTextReader, ReaderFree> reader(
      xmlReaderForIO(&readSource, &closeSource, &source, nullptr, encoding, kParseOptions));
  if (!reader) {
    error = unreadable(QStringLiteral("неизвестна грешка"));
    return XmlDoc::Load::Damaged;
  }
  xmlTextReaderPtr r = reader.get();
  Sink* const given = sink;
  bool rootSeen = false, rootDone = false, recognised = true;
  QByteArray rootTag;          // the document element's start tag, as written
  bool rootWritten = false;    // its start tag is out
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
  if (sink != nullptr) sink->put("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n");
  int ret = xmlTextReaderRead(r);
  while (ret == 1 && error.isEmpty()) {
    const int depth = xmlTextReaderDepth(r);
    const int type = xmlTextReaderNodeType(r);
    if (depth == 0) {
      if (type == XML_READER_TYPE_ELEMENT) {
        // Names in no namespace only: the readers select records by their plain names.
        rootSeen = true;
        recognised = xmlTextReaderConstNamespaceUri(r) == nullptr &&
                     xmlStrEqual(xmlTextReaderConstName(r), BAD_CAST root_.constData());
        if (!recognised) break;
        if (sink != nullptr && !startTag(xmlTextReaderCurrentNode(r), *sink, rootTag)) {
          fail(sink->error());
          break;
        }
        if (xmlTextReaderIsEmptyElement(r) != 0) {
          rootDone = true;
          closeRoot();
        }
      } else if (type == XML_READER_TYPE_END_ELEMENT) {
        rootDone = true;
        closeRoot();
      } else if (sink != nullptr) {
        // A comment or instruction beside the document element: on a line of its own.
        xmlNodePtr node = xmlTextReaderExpand(r);
        if (node == nullptr) break;
        if (!sink->putNode(node)) fail(sink->error());
        sink->put("\n");
      }
      ret = xmlTextReaderRead(r);
      continue;
    }
    if (depth == 1 && type == XML_READER_TYPE_ELEMENT) {
      recognised = xmlTextReaderConstNamespaceUri(r) == nullptr &&
                   xmlStrEqual(xmlTextReaderConstName(r), BAD_CAST record_.constData());
      if (!recognised) break;
      xmlNodePtr node = nullptr;
      bool changed = false;
      if (visiting || (sink != nullptr && !copyRaw)) {
        node = xmlTextReaderExpand(r);
        if (node == nullptr) break;
        if (visiting) changed = onRecord(node);
      }
      if (copyRaw) {
        // The guard saw the record's end before the parser handed it over.
        std::deque<MarkupGuard::Span>& spans = source.guard.records();
        if (spans.empty()) {
          fail(unreadable(QStringLiteral("неизвестна грешка")));
          break;
        }
        const MarkupGuard::Span span = spans.front();
        spans.pop_front();
        if (sink != nullptr) {
          openRoot();
          if (!changed)
            sink->put(source.bytes(span.begin, span.end));
          else if (!sink->putNode(node))
            fail(sink->error());
        }
        source.release(span.end);
      } else if (sink != nullptr) {
        openRoot();
        if (!sink->putNode(node)) fail(sink->error());
      }
      ret = xmlTextReaderNext(r);
      continue;
    }
    if (depth == 1 && sink != nullptr &&
        (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_COMMENT || type == XML_READER_TYPE_CDATA ||
         type == XML_READER_TYPE_PROCESSING_INSTRUCTION || type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE)) {
      // Between the records: kept as the tree would keep it.
      xmlNodePtr node = xmlTextReaderExpand(r);
      if (node == nullptr) break;
      openRoot();
      if (!sink->putNode(node)) fail(sink->error());
      ret = xmlTextReaderNext(r);
      continue;
    }
    ret = xmlTextReaderRead(r);
  }
  if (!error.isEmpty()) return XmlDoc::Load::Damaged;
  if (!recognised) {
    error = notTheStore();
    return XmlDoc::Load::Damaged;
  }
  if (ret != 0 || !rootSeen || !rootDone) {
    QString why = source.failure;
    if (why.isEmpty()) why = capture.damage();
    error = unreadable(why);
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
      [&](xmlNodePtr record) {
        visiting = visit(XmlNode(record));
        return false;
      },
      visiting, nullptr, {}, error, writeFailed);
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
    const XmlDoc::Load load = pass.run(
        [&](xmlNodePtr record) {
          const bool did = edit(XmlNode(record));
          changed = changed || did;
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
#ifdef Q_OS_UNIX
  // The rename itself lives in the folder.
  syncFolder(QFileInfo(sink.target()).absolutePath());
#endif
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

bool NewFileStream::finish() {
  if (!out_) return false;
  out_->sink.put("</" + root_ + ">\n");
  if (!out_->sink.commit(true)) return false;
#ifdef Q_OS_UNIX
  syncFolder(QFileInfo(path_).absolutePath());
#endif
  return true;
}

QString NewFileStream::errorString() const { return out_ ? out_->sink.error() : QString(); }
