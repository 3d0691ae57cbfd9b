// The one door of the streamed stores: a scan, a rewrite and a new file,
// over the rooms in stream/ (the markup, the code page and the plain writer,
// the threads, the chunks, the sink, the glances, and the pass that knows
// them all).
#include "platform/core/xmlstream.h"

#include <QFileInfo>
#include <atomic>
#include <thread>

#include "platform/core/stream/chunk.h"
#include "platform/core/stream/pass.h"
#include "platform/core/stream/sink.h"
#include "platform/core/stream/threads.h"
#include "platform/core/storelock.h"
#include "platform/core/xmlinternal.h"

using namespace xmlinternal;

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
  WarmUpParsers(&WarmUpChunk);
  // The threads that read beside a pass (the reading and the check of the
  // second half), made now and kept idle: each job waits for the other, so
  // that they are two.
  std::atomic<int> started = 0;
  const auto both = [&started] {
    ++started;
    while (started < 2) std::this_thread::yield();
  };
  // The memory of the first pass: its write block, the first block it reads
  // and the buffers of the chunks it holds at once (those in flight, the one
  // being read and the one cut from it).
  writeBlocks().ready(1);
  chunkBuffers().ready(2 * size_t(ParserThreads()) + 5);
  // The pattern that reads a file's declaration is made on its first use.
  QByteArrayView declaration("<?xml version=\"1.0\" encoding=\"windows-1251\"?>");
  const char* encoding = nullptr;
  pickEncoding(declaration, encoding);
  SideJob reading, checking;
  if (!reading.start(both)) ++started;
  if (!checking.start(both)) ++started;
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
  if (!sink.commit(false, beforeReplace_)) {
    error_ = sink.error();
    return error_.isEmpty() ? Result::Unchanged : Result::Failed;
  }
  // Until the folder is on the disk, a power cut may bring the old store back;
  // the store is replaced by now, whatever the flush says.
  sink.settleFolder();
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
  return out_->sink.commit(true);
}

QString NewFileStream::errorString() const { return out_ ? out_->sink.error() : QString(); }
