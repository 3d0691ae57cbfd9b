#pragma once
// The new file a pass writes: bytes gathered in blocks and written into a
// temporary file beside the store (or a file made new), flushed to the disk
// and put in the store's place only when whole, as XmlDoc::save writes it.
// Nodes go in written the plain way or as libxml2 writes them, read back
// where that is needed. It knows trees, bytes and the disk; it reads nothing
// of the store and has no thread.
#include <libxml/tree.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <functional>

#include "platform/core/stream/threads.h"

namespace xmlinternal {

// Bytes are written to the file in blocks of this size.
constexpr qsizetype kWriteBlock = 1 << 20;
// The write blocks of the sinks (room for the last bytes put past a block).
Spares& writeBlocks();

class Sink {
 public:
  explicit Sink(const QString& path);
  ~Sink();
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;

  // A temporary file beside the store; false with error set.
  bool open();
  // A file created here or not at all, written in place (no rename).
  bool openNew(const QString& path);
  QString target() const { return target_; }
  // What is put from now on stands inside the document element with these
  // tags (its start tag as written, and its end tag).
  void putInside(QByteArray startTag, QByteArray endTag);
  void put(QByteArrayView bytes) {
    buffer_.append(bytes.data(), bytes.size());
    if (buffer_.size() >= kWriteBlock) flush();
  }
  // A node as XmlDoc::save writes it; false when its bytes would not read
  // back as the node (error set).
  bool putNode(xmlNodePtr node);
  // A node's bytes as XmlDoc::save writes them, read back where that is needed.
  bool render(xmlNodePtr node, QByteArray& bytes);
  // Flushes, syncs and renames over the store (inPlace: a file of openNew,
  // only flushed and synced); false with error set. beforeReplace, when
  // given, comes just before the rename; when it says no, the new file goes
  // and commit is false with no error.
  bool commit(bool inPlace = false, const std::function<bool()>& beforeReplace = {});
  // Gives the new file up: the temporary file goes.
  void discard();
  // Flushes the folder of the file put in place onto the disk: the rename or
  // the new name lives there. A failure is only a warning (diskio::settleFolderOf).
  void settleFolder();
  QString error() const { return error_; }

 private:
  void flush();
  bool putPlain(xmlNodePtr top);
  // Whether a text below node is too long to be read back (error set).
  bool overlong(xmlNodePtr node);
  bool readsBack(xmlNodePtr node, const QByteArray& bytes);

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
bool startTag(xmlNodePtr element, Sink& sink, QByteArray& tag);

}  // namespace xmlinternal
