#include "platform/core/stream/sink.h"

#include <fcntl.h>

#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "platform/core/diskio.h"
#include "platform/core/stream/plainwriter.h"
#include "platform/core/xmlinternal.h"

namespace xmlinternal {

namespace {
// Bytes written past this much are handed to the disk to write out.
constexpr qint64 kWriteBehind = 2 << 20;
}  // namespace

Spares& writeBlocks() {
  static Spares* const spares = new Spares(kWriteBlock + 65536, 2);
  return *spares;
}

Sink::Sink(const QString& path) : target_(finalTarget(path)), shown_(shownPath(path)), buffer_(writeBlocks().take()) {}

Sink::~Sink() {
  discard();
  writeBlocks().give(std::move(buffer_));
}

bool Sink::open() {
  QString why;
  if (openTemporary(target_, file_, temporary_, why)) return true;
  error_ = QStringLiteral("Файлът „%1“ не може да бъде записан: %2").arg(shown_, why);
  return false;
}

bool Sink::openNew(const QString& path) {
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

void Sink::putInside(QByteArray startTag, QByteArray endTag) {
  insideOpen_ = std::move(startTag);
  insideClose_ = std::move(endTag);
}

bool Sink::putNode(xmlNodePtr node) {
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

bool Sink::render(xmlNodePtr node, QByteArray& bytes) {
  bytes = serialise(node, false);
  if (bytes.isEmpty()) {
    error_ = QStringLiteral("Данните за файла „%1“ не могат да бъдат подготвени за запис.").arg(shown_);
    return false;
  }
  // A store its own reader would refuse is never written. A windows-1251
  // byte is at most three bytes of UTF-8, so only a large chunk can hold a
  // text over the limit.
  if (bytes.size() > kMaxTextBytes / 3 && overlong(node)) return false;
  return !needsReadBack(node) || readsBack(node, bytes);
}

bool Sink::overlong(xmlNodePtr node) {
  if (!holdsOverlongText(node)) return false;
  error_ = QStringLiteral("Файлът „%1“ не е записан: един от текстовете в него е по-дълъг от %2 MB, "
                          "а по-дълъг текст не може да бъде прочетен.")
               .arg(shown_)
               .arg(kMaxTextBytes >> 20);
  return true;
}

bool Sink::commit(bool inPlace, const std::function<bool()>& beforeReplace) {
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
  if (written && beforeReplace && !beforeReplace()) {
    discard();
    return false;
  }
  if (!written || (!inPlace && !replaceFile(temporary_, target_, why))) {
    error_ = QStringLiteral("Файлът „%1“ не може да бъде записан: %2").arg(shown_, why);
    discard();
    return false;
  }
  temporary_.clear();
  return true;
}

void Sink::discard() {
  if (temporary_.isEmpty()) return;
  file_.close();
  QFile::remove(temporary_);
  temporary_.clear();
}

void Sink::settleFolder() { diskio::settleFolderOf(target_); }

void Sink::flush() {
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

bool Sink::putPlain(xmlNodePtr top) {
  if (!renderPlain(top, buffer_)) return false;
  if (buffer_.size() >= kWriteBlock) flush();
  return true;
}

// The chunk read on its own inside the document element, as the whole
// file would read it: its namespace declarations and xml:space hold for
// the records (a bare element until the document element is out).
bool Sink::readsBack(xmlNodePtr node, const QByteArray& bytes) {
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

}  // namespace xmlinternal
