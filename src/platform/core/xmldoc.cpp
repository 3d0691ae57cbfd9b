#include "platform/core/xmldoc.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/core/cp1251.h"
#include "platform/core/diskio.h"
#include "platform/core/xmlarena.h"
#include "platform/core/xmlinternal.h"

namespace xmlinternal {

qint64 g_failSaveAfter = -1;
int g_failSaveSkips = 0;  // saves that still succeed before the failing one
thread_local constinit qint64 t_steps = 0;

void initLibxml() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlarena::install();  // before libxml2 allocates anything
    xmlInitParser();
    // The dictionaries' shared state is made here, on the heap, rather than
    // in the arena of the first tree that needs it.
    xmlDictFree(xmlDictCreate());
#ifdef __GLIBC__
    // A pass over a large store builds and frees a tree of a megabyte or two
    // at a time in each of its threads. glibc would hand each heap's freed top
    // back to the system and take it again for the next tree, a little at a
    // time, the threads queueing on the process's memory map: the heaps grow
    // and keep 16 MB at a time instead.
    mallopt(M_TOP_PAD, 16 << 20);
    // Small blocks freed by the thousand (a tree, a report's table) are
    // merged as they are freed rather than all at once by the next large
    // request, which would then stall for milliseconds: a pass over a store
    // that follows a large tree's end would begin with that wait.
    mallopt(M_MXFAST, 0);
#endif
  });
}

const xmlChar* utf8(const QByteArray& bytes) { return reinterpret_cast<const xmlChar*>(bytes.constData()); }

QString fromXml(const xmlChar* text) { return QString::fromUtf8(reinterpret_cast<const char*>(text)); }

xmlNodePtr asNode(xmlDocPtr doc) { return reinterpret_cast<xmlNodePtr>(doc); }

// Serialises a document or one node to windows-1251 bytes, without indentation.
QByteArray serialise(xmlNodePtr node, bool declaration) {
  ErrorCapture capture;
  xmlBufferPtr buffer = xmlBufferCreate();
  if (buffer == nullptr) return {};
  // Grown by doubling: grown to the exact size, a long text is copied over
  // and over as its escaped chunks arrive.
  xmlBufferSetAllocationScheme(buffer, XML_BUFFER_ALLOC_DOUBLEIT);
  const int options = declaration ? 0 : XML_SAVE_NO_DECL;
  QByteArray bytes;
  if (xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, kEncoding, options)) {
    long written = -1;
    if (node->type == XML_DOCUMENT_NODE) {
      written = xmlSaveDoc(save, reinterpret_cast<xmlDocPtr>(node));
    } else {
      // Under the encoding written, as xmlSaveDoc sets it for a whole
      // document: otherwise an attribute's characters outside ASCII come out
      // as references, and a node's bytes differ from the document's.
      xmlDocPtr doc = node->doc;
      const xmlChar* was = doc != nullptr ? doc->encoding : nullptr;
      if (doc != nullptr) doc->encoding = reinterpret_cast<const xmlChar*>(kEncoding);
      written = xmlSaveTree(save, node);
      if (doc != nullptr) doc->encoding = was;
    }
    if (xmlSaveClose(save) >= 0 && written >= 0)
      bytes = QByteArray(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
  }
  xmlBufferFree(buffer);
  return bytes;
}

bool isXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// Characters that XML 1.0 cannot carry even as references (control codes,
// lone surrogates) would make the saved store unreadable; they are dropped.
QByteArray storableUtf8(const QString& text) {
  // Mostly there is nothing to drop: then the text is taken as it is.
  const qsizetype n = text.size();
  const QChar* units = text.constData();
  qsizetype i = 0;
  for (; i < n; ++i) {
    const char16_t u = units[i].unicode();
    if (u >= 0x20 && u < 0xD800) continue;
    if (u == 0x9 || u == 0xA || u == 0xD || (u >= 0xE000 && u <= 0xFFFD)) continue;
    if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(units[i + 1].unicode())) {
      ++i;
      continue;
    }
    break;
  }
  if (i == n) return text.toUtf8();
  QString clean;
  clean.reserve(text.size());
  for (char32_t c : text.toUcs4())
    if (isXmlChar(c)) clean.append(QString::fromUcs4(&c, 1));
  return clean.toUtf8();
}

QString shownPath(const QString& path) { return QDir::toNativeSeparators(path); }

QString refusedMarkup(const QByteArrayView b) {
  MarkupGuard guard;
  guard.feed(b, true);
  return guard.refusal();
}

// The encoding named in the XML declaration, or an empty text when there is none.
QByteArray declaredEncoding(const QByteArrayView b) {
  static const QRegularExpression declaration(
      QStringLiteral("^<\\?xml[ \\t\\r\\n][^?]*?encoding[ \\t\\r\\n]*=[ \\t\\r\\n]*([\"'])([^\"']*)\\1"));
  const QRegularExpressionMatch m = declaration.match(QString::fromLatin1(b.first(qMin<qsizetype>(b.size(), 512))));
  return m.hasMatch() ? m.captured(2).toLatin1() : QByteArray();
}

// Picks the encoding a store file is read in: what its declaration names when
// that is windows-1251 or UTF-8, UTF-8 when there is none. Another encoding is
// refused by name rather than guessed: read as one code page and written back
// as another, every name in the file would change. A UTF-8 byte order mark is
// dropped from the bytes.
QString pickEncoding(QByteArrayView& bytes, const char*& encoding) {
  // UTF-16 and UTF-32 put zero bytes beside every ASCII character; XML text
  // has no zero byte in any other encoding.
  if (bytes.contains('\0'))
    return QStringLiteral("кодирането му е двубайтово (UTF-16 или подобно), а не windows-1251");
  const bool bom = bytes.startsWith("\xEF\xBB\xBF");
  if (bom) bytes = bytes.sliced(3);
  const QByteArray declared = declaredEncoding(bytes).toLower();
  if (declared.isEmpty() || declared == "utf-8" || declared == "utf8") {
    encoding = "UTF-8";
    return {};
  }
  if (!bom && (declared == "windows-1251" || declared == "cp1251")) {
    encoding = kEncoding;
    return {};
  }
  return QStringLiteral("кодирането му е „%1“, а не windows-1251")
      .arg(QString::fromLatin1(bom ? "UTF-8 (" + declared + ")" : declared));
}

// Reads store bytes into a document: the encoding as pickEncoding decides (or
// forced, for text that is already decoded), the markup checked first, never
// a DTD loaded, an entity expanded or the network used. Null with the reason
// in error when the bytes are no well-formed store.
xmlDocPtr readBytes(QByteArrayView bytes, const char* forcedEncoding, QString& error) {
  const char* encoding = forcedEncoding;
  if (encoding == nullptr) {
    error = pickEncoding(bytes, encoding);
    if (!error.isEmpty()) return nullptr;
  }
  if (bytes.size() > kMaxStoreBytes) {
    error = QStringLiteral("твърде голям е (над %1 байта)").arg(kMaxStoreBytes);
    return nullptr;
  }
  error = refusedMarkup(bytes);
  if (!error.isEmpty()) return nullptr;
  ErrorCapture capture;
  xmlDocPtr doc = xmlReadMemory(bytes.data(), int(bytes.size()), nullptr, encoding, kParseOptions);
  if (doc != nullptr && xmlDocGetRootElement(doc) != nullptr && doc->intSubset == nullptr &&
      doc->extSubset == nullptr)
    return doc;
  if (doc != nullptr) xmlFreeDoc(doc);
  error = capture.damage();
  return nullptr;
}

// The children that make up a node's content for comparison: adjacent text
// merged, empty text left out.
struct Part {
  xmlNodePtr node;
  QByteArray text;
};

QList<Part> contentParts(xmlNodePtr parent) {
  QList<Part> parts;
  for (xmlNodePtr c = parent->children; c != nullptr; c = c->next) {
    if (c->type == XML_TEXT_NODE) {
      const QByteArray text(reinterpret_cast<const char*>(c->content));
      if (text.isEmpty()) continue;
      if (!parts.isEmpty() && parts.last().node->type == XML_TEXT_NODE) {
        parts.last().text += text;
        continue;
      }
      parts.append({c, text});
    } else {
      parts.append({c, QByteArray(reinterpret_cast<const char*>(c->content))});
    }
  }
  return parts;
}

bool sameString(const xmlChar* a, const xmlChar* b) {
  return xmlStrEqual(a != nullptr ? a : BAD_CAST "", b != nullptr ? b : BAD_CAST "");
}

bool sameNs(xmlNsPtr a, xmlNsPtr b) {
  if (a == nullptr || b == nullptr) return a == b;
  return sameString(a->prefix, b->prefix) && sameString(a->href, b->href);
}

// True when two trees hold the same nodes with the same names, texts and
// attributes: what a save wrote reads back as the document that was saved.
bool sameTree(xmlNodePtr a, xmlNodePtr b) {
  if (a->type != b->type) return false;
  // A document node is laid out otherwise than xmlNode past its children.
  if (a->type != XML_DOCUMENT_NODE && (!sameString(a->name, b->name) || !sameNs(a->ns, b->ns))) return false;
  if (a->type == XML_ELEMENT_NODE) {
    xmlAttrPtr pa = a->properties, pb = b->properties;
    for (; pa != nullptr && pb != nullptr; pa = pa->next, pb = pb->next) {
      xmlChar* va = xmlNodeListGetString(a->doc, pa->children, 1);
      xmlChar* vb = xmlNodeListGetString(b->doc, pb->children, 1);
      const bool same = sameString(pa->name, pb->name) && sameNs(pa->ns, pb->ns) && sameString(va, vb);
      xmlFree(va);
      xmlFree(vb);
      if (!same) return false;
    }
    if (pa != nullptr || pb != nullptr) return false;
    xmlNsPtr na = a->nsDef, nb = b->nsDef;
    for (; na != nullptr && nb != nullptr; na = na->next, nb = nb->next)
      if (!sameNs(na, nb)) return false;
    if (na != nullptr || nb != nullptr) return false;
  }
  const QList<Part> ca = contentParts(a), cb = contentParts(b);
  if (ca.size() != cb.size()) return false;
  for (qsizetype i = 0; i < ca.size(); ++i) {
    if (ca[i].node->type != XML_ELEMENT_NODE && ca[i].text != cb[i].text) return false;
    if (!sameTree(ca[i].node, cb[i].node)) return false;
  }
  return true;
}

// Whether the bytes of a save must be read back to know that they hold the
// document. Texts can always be written: what windows-1251 lacks becomes a
// character reference. Only names, comments, CDATA and processing
// instructions cannot carry references, and attributes, namespaces and deep
// nesting meet the reader's limits; a store has none of these but ASCII names,
// so its save skips the second parse that would double its cost.
bool needsReadBack(xmlNodePtr top) {
  const auto asciiName = [](const xmlChar* name) {
    for (const xmlChar* p = name; p != nullptr && *p != 0; ++p)
      if (*p >= 0x80) return false;
    return true;
  };
  int depth = 0;
  xmlNodePtr n = top;
  while (n != nullptr) {
    switch (n->type) {
      case XML_ELEMENT_NODE:
        if (n->properties != nullptr || n->nsDef != nullptr || n->ns != nullptr || !asciiName(n->name)) return true;
        break;
      case XML_TEXT_NODE:
        break;
      default:
        return true;
    }
    if (n->children != nullptr) {
      if (++depth >= kMaxDepth) return true;
      n = n->children;
      continue;
    }
    while (n != top && n->next == nullptr) {
      n = n->parent;
      --depth;
    }
    if (n == top) break;
    n = n->next;
  }
  return false;
}

// Whether any text below top (text, CDATA, comment) is longer than kMaxTextBytes.
bool holdsOverlongText(xmlNodePtr top) {
  xmlNodePtr n = top;
  while (n != nullptr) {
    if (n->type != XML_ELEMENT_NODE && n->content != nullptr && qint64(xmlStrlen(n->content)) > kMaxTextBytes)
      return true;
    if ((n == top || n->type == XML_ELEMENT_NODE) && n->children != nullptr) {
      n = n->children;
      continue;
    }
    while (n != top && n->next == nullptr) n = n->parent;
    if (n == top) break;
    n = n->next;
  }
  return false;
}

constexpr char kTemporaryMark[] = ".yovra-tmp-";

// The file a save replaces: a symbolic link is followed to the file it names
// (as far as it leads), so that the link stays a link.
QString finalTarget(const QString& path) {
  QFileInfo info(path);
  for (int depth = 0; depth < 40 && info.isSymLink(); ++depth) info.setFile(info.symLinkTarget());
  return info.isSymLink() ? path : info.filePath();
}

// Creates a new file (with these permissions, before the umask) and opens it
// for writing; error stays empty when the name stands already.
bool createWith(const QString& path, int mode, QFile& file, QString& error) {
  error.clear();
  // O_EXCL: an existing file, or a link at the name (also one that points
  // nowhere), makes it fail.
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) {
    error = errno == EEXIST ? QString() : diskio::reasonOf(errno);
    return false;
  }
  file.setFileName(path);
  if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    QFile::remove(path);
    error = diskio::reasonOf(file);
    return false;
  }
  return true;
}

bool createNew(const QString& path, QFile& file, QString& error) { return createWith(path, 0666, file, error); }

// Creates a new temporary file beside target (TemporaryFileTemplate), never
// one that exists, and opens it for writing. It takes the permissions of the
// file it will replace, or those of a new file when there is none.
bool openTemporary(const QString& target, QFile& file, QString& name, QString& error) {
  const QFileInfo existing(target);
#ifdef Q_OS_UNIX
  const QString pattern = TemporaryFileTemplate(target);
  const QString stem = pattern.chopped(6);
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = stem;
    for (int i = 0; i < 6; ++i)
      name += QLatin1Char(kChars[QRandomGenerator::system()->bounded(int(sizeof(kChars) - 1))]);
    // Unreadable to others until it has the store's permissions.
    if (createWith(name, existing.exists() ? 0600 : 0666, file, error)) {
      if (existing.exists()) file.setPermissions(existing.permissions());
      return true;
    }
    if (!error.isEmpty()) return false;
  }
  error = QStringLiteral("няма свободно име за временен файл");
  return false;
#else
  QTemporaryFile temporary(TemporaryFileTemplate(target));
  temporary.setAutoRemove(false);
  if (!temporary.open()) {
    error = diskio::reasonOf(temporary);
    return false;
  }
  name = temporary.fileName();
  temporary.close();
  file.setFileName(name);
  if (!file.open(QIODevice::WriteOnly)) {
    QFile::remove(name);
    error = diskio::reasonOf(file);
    return false;
  }
  if (existing.exists()) file.setPermissions(existing.permissions());
  return true;
#endif
}

bool writeBytes(QFile& file, QByteArrayView bytes, QString& error) {
  return diskio::writeAll(file.handle(), bytes.data(), bytes.size(), error);
}

bool finishFile(QFile& file, QString& error) {
  // Everything goes through writeBytes: nothing waits in the file's buffer.
  bool ok = file.flush();
  if (!ok) error = diskio::reasonOf(file);
  // On the disk before any rename: otherwise a power cut can leave the new
  // name on a file whose bytes never arrived.
  ok = ok && diskio::syncFile(file.handle(), error);
  if (ok) {
    file.close();
    ok = file.error() == QFileDevice::NoError;
    if (!ok) error = diskio::reasonOf(file);
  }
  return ok;
}

// Puts the complete temporary file in target's place in one step.
bool replaceFile(const QString& temporary, const QString& target, QString& error) {
  if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) == 0) return true;
  error = diskio::reasonOf(errno);
  return false;
}

}  // namespace xmlinternal

using namespace xmlinternal;

// ---------------------------------------------------------------- XmlNode

QString XmlNode::name() const {
  if (node_ == nullptr || node_->name == nullptr) return {};
  return fromXml(node_->name);
}

bool XmlNode::nameIs(const char* name) const {
  return node_ != nullptr && node_->name != nullptr && xmlStrcasecmp(node_->name, BAD_CAST name) == 0;
}

QString XmlNode::text() const {
  if (node_ == nullptr) return {};
  xmlChar* content = xmlNodeGetContent(node_);
  const QString text = fromXml(content);
  xmlFree(content);
  return text;
}

void XmlNode::setText(const QString& text) {
  if (node_ == nullptr) return;
  const QByteArray bytes = storableUtf8(text);
  if (node_->type != XML_ELEMENT_NODE) {
    // A text, comment or attribute node holds its value raw.
    xmlNodeSetContentLen(node_, utf8(bytes), bytes.size());
    return;
  }
  // Setting an element's content would read "&" as the start of an entity
  // reference; a fresh text node keeps the text as it is, and it is escaped
  // when written.
  xmlNodeSetContent(node_, nullptr);
  if (!bytes.isEmpty()) xmlAddChild(node_, xmlNewDocTextLen(node_->doc, utf8(bytes), bytes.size()));
}

int XmlNode::childCount() const {
  if (node_ == nullptr) return 0;
  int count = 0;
  for (xmlNodePtr c = node_->children; c != nullptr; c = c->next)
    if (isElement(c)) ++count;
  return count;
}

XmlNode XmlNode::child(int position) const {
  if (node_ == nullptr || position < 0) return {};
  for (xmlNodePtr c = node_->children; c != nullptr; c = c->next)
    if (isElement(c) && position-- == 0) return XmlNode(c);
  return {};
}

QList<XmlNode> XmlNode::children() const {
  QList<XmlNode> list;
  if (node_ == nullptr) return list;
  for (xmlNodePtr c = node_->children; c != nullptr; c = c->next)
    if (isElement(c)) list.append(XmlNode(c));
  return list;
}

XmlNode XmlNode::firstChild(const QString& name) const {
  if (node_ == nullptr) return {};
  const QByteArray wanted = name.toUtf8();
  for (xmlNodePtr c = node_->children; c != nullptr; c = c->next)
    if (isElement(c) && xmlStrEqual(c->name, utf8(wanted))) return XmlNode(c);
  return {};
}

XmlNode XmlNode::parent() const {
  // The document itself and the holder of new elements are not elements.
  if (node_ == nullptr || !isElement(node_->parent)) return {};
  return XmlNode(node_->parent);
}

XmlNode XmlNode::appendElement(const QString& name, const QString& text) {
  if (node_ == nullptr) return {};
  const QByteArray bytes = name.toUtf8();
  xmlNodePtr element = xmlNewDocNode(node_->doc, nullptr, utf8(bytes), nullptr);
  if (element == nullptr) return {};
  xmlAddChild(node_, element);
  XmlNode added(element);
  if (!text.isEmpty()) added.setText(text);
  return added;
}

void XmlNode::appendChild(XmlNode node) {
  xmlNodePtr moved = node.node_;
  if (node_ == nullptr || moved == nullptr || moved->type == XML_DOCUMENT_NODE) return;
  // A node cannot go below itself.
  for (xmlNodePtr up = node_; up != nullptr; up = up->parent)
    if (up == moved) return;
  xmlUnlinkNode(moved);
  // A node of another document takes this document's names and strings, so
  // that neither document frees what the other owns.
  if (moved->doc != node_->doc) xmlDOMWrapAdoptNode(nullptr, moved->doc, moved, node_->doc, node_, 0);
  xmlAddChild(node_, moved);
}

QString XmlNode::xml() const {
  if (node_ == nullptr) return {};
  return cp1251::decode(serialise(node_, false));
}

// ---------------------------------------------------------------- XmlDoc

XmlDoc::XmlDoc() { initLibxml(); }

XmlDoc::~XmlDoc() { reset(); }

void XmlDoc::reset() {
  if (orphans_ != nullptr) xmlFreeNode(orphans_);
  orphans_ = nullptr;
  if (doc_ != nullptr) xmlFreeDoc(doc_);
  doc_ = nullptr;
}

XmlDoc::Load XmlDoc::load(const QString& path) {
  reset();
  error_.clear();
  const QFileInfo info(path);
  if (!info.exists()) return Load::Missing;

  const QString shown = shownPath(path);
  QFile file(path);
  QByteArray bytes;
  QString readError;
  if (info.isDir()) {
    readError = QStringLiteral("това е папка");
  } else if (info.size() > kMaxStoreBytes) {
    // Never read in part: the rest of the file would be lost on the next save.
    readError = QStringLiteral("твърде голям е (%1 байта)").arg(info.size());
  } else if (!file.open(QIODevice::ReadOnly)) {
    readError = diskio::reasonOf(file);
  } else {
    // To the end, however long: a part of a file is never taken for the store.
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
      readError = diskio::reasonOf(file);
    else if (bytes.size() > kMaxStoreBytes)
      readError = QStringLiteral("твърде голям е");
  }
  if (!readError.isEmpty()) {
    error_ = QStringLiteral("Файлът „%1“ не може да бъде прочетен: %2.").arg(shown, readError);
    return Load::Damaged;
  }
  // An empty file is no store: taking it for one would let a writer replace
  // whatever was lost with a fresh document.
  if (bytes.isEmpty()) {
    error_ = info.size() == 0 ? QStringLiteral("Файлът „%1“ е празен.").arg(shown)
                              : QStringLiteral("Файлът „%1“ не може да бъде прочетен.").arg(shown);
    return Load::Damaged;
  }
  if (!parse(bytes, nullptr)) {
    error_ = QStringLiteral("Файлът „%1“ не може да бъде прочетен: %2.").arg(shown, error_);
    return Load::Damaged;
  }
  return Load::Ok;
}

bool XmlDoc::loadXml(const QString& text) {
  reset();
  error_.clear();
  // The text is already decoded: whatever encoding its declaration names, the
  // bytes handed over are UTF-8.
  return parse(text.toUtf8(), "UTF-8");
}

bool XmlDoc::parse(const QByteArray& bytes, const char* forcedEncoding) {
  doc_ = readBytes(bytes, forcedEncoding, error_);
  if (doc_ == nullptr) return false;
  // Whatever the file declared, it is written back as a store is.
  xmlFree(const_cast<xmlChar*>(doc_->version));
  doc_->version = xmlStrdup(BAD_CAST "1.0");
  doc_->standalone = -1;
  return true;
}

void XmlDoc::create(const QString& rootName) {
  reset();
  error_.clear();
  ensureDoc();
  const QByteArray name = rootName.toUtf8();
  xmlDocSetRootElement(doc_, xmlNewDocNode(doc_, nullptr, utf8(name), nullptr));
}

void XmlDoc::ensureDoc() {
  if (doc_ != nullptr) return;
  doc_ = xmlNewDoc(BAD_CAST "1.0");
  doc_->encoding = xmlStrdup(BAD_CAST kEncoding);
}

bool XmlDoc::isEmpty() const { return doc_ == nullptr || xmlDocGetRootElement(doc_) == nullptr; }

XmlDoc::Load XmlDoc::loadStore(const QString& path, const QString& rootName, const QString& recordName) {
  const Load result = load(path);
  if (result == Load::Missing) create(rootName);
  if (result != Load::Ok) return result;
  // Names in no namespace only: the readers select records by their plain names.
  const QByteArray rootWanted = rootName.toUtf8(), recordWanted = recordName.toUtf8();
  const xmlNodePtr top = xmlDocGetRootElement(doc_);
  bool recognised = top->ns == nullptr && xmlStrEqual(top->name, utf8(rootWanted));
  for (xmlNodePtr c = top->children; recognised && c != nullptr; c = c->next)
    if (isElement(c)) recognised = c->ns == nullptr && xmlStrEqual(c->name, utf8(recordWanted));
  if (!recognised) {
    reset();
    error_ = QStringLiteral("Файлът „%1“ не може да бъде прочетен: не е очакваното хранилище (<%2> със записи <%3>).")
                 .arg(shownPath(path), rootName, recordName);
    return Load::Damaged;
  }
  return Load::Ok;
}

XmlNode XmlDoc::root() const { return doc_ == nullptr ? XmlNode() : XmlNode(xmlDocGetRootElement(doc_)); }

XmlNode XmlDoc::takeCopy(const XmlNode& node) {
  create();
  if (node.isNull()) return {};
  xmlNodePtr copy = xmlDocCopyNode(node.raw(), doc_, 1);
  if (copy == nullptr) return {};
  xmlAddChild(xmlDocGetRootElement(doc_), copy);
  return XmlNode(copy);
}

XmlNode XmlDoc::createElement(const QString& name, const QString& text) {
  ensureDoc();
  // A new element waits in a fragment of its own until it is appended, so one
  // that never is goes with the document instead of leaking.
  if (orphans_ == nullptr) orphans_ = xmlNewDocFragment(doc_);
  return XmlNode(orphans_).appendElement(name, text);
}

QList<XmlNode> XmlDoc::selectNodes(const QString& xpath) const {
  QList<XmlNode> found;
  if (doc_ == nullptr) return found;
  ErrorCapture capture;
  xmlXPathContextPtr context = xmlXPathNewContext(doc_);
  if (context == nullptr) return found;
  context->node = asNode(doc_);
  const QByteArray expression = xpath.toUtf8();
  if (xmlXPathObjectPtr result = xmlXPathEvalExpression(utf8(expression), context)) {
    if (result->type == XPATH_NODESET && result->nodesetval != nullptr)
      for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
        xmlNodePtr n = result->nodesetval->nodeTab[i];
        // Namespace entries of a node set are not tree nodes.
        if (n != nullptr && n->type != XML_NAMESPACE_DECL) found.append(XmlNode(n));
      }
    xmlXPathFreeObject(result);
  }
  xmlXPathFreeContext(context);
  return found;
}

XmlNode XmlDoc::selectSingleNode(const QString& xpath) const {
  const QList<XmlNode> nodes = selectNodes(xpath);
  return nodes.isEmpty() ? XmlNode() : nodes.first();
}

QString XmlDoc::xml() const {
  if (doc_ == nullptr) return {};
  return cp1251::decode(serialise(asNode(doc_), true));
}

QByteArray XmlDoc::bytesToSave(const QString& shown, qint64& failAfter) {
  error_.clear();
  failAfter = takeSaveFailure();
  // Writing a document without records would replace a store with nothing.
  if (isEmpty()) {
    error_ = QStringLiteral("Няма данни за запис във файла „%1“.").arg(shown);
    return {};
  }
  const QByteArray bytes = serialise(asNode(doc_), true);
  if (bytes.isEmpty()) {
    error_ = QStringLiteral("Данните за файла „%1“ не могат да бъдат подготвени за запис.").arg(shown);
    return {};
  }
  // A store its own reader would refuse is never written. A windows-1251 byte
  // is at most three bytes of UTF-8, so only large files can hold a text over
  // the limit.
  if (bytes.size() > kMaxStoreBytes ||
      (bytes.size() > kMaxTextBytes / 3 && holdsOverlongText(asNode(doc_)))) {
    error_ = bytes.size() > kMaxStoreBytes
                 ? QStringLiteral("Файлът „%1“ не е записан: данните в него биха надхвърлили %2 байта, "
                                  "а по-голям файл не може да бъде прочетен.")
                       .arg(shown)
                       .arg(kMaxStoreBytes)
                 : QStringLiteral("Файлът „%1“ не е записан: един от текстовете в него е по-дълъг от %2 MB, "
                                  "а по-дълъг текст не може да бъде прочетен.")
                       .arg(shown)
                       .arg(kMaxTextBytes >> 20);
    return {};
  }
  // What is written must read back, through the same reader, as this very
  // document: a name or text that windows-1251 cannot hold where no character
  // reference may stand would otherwise leave a store nobody can read.
  if (needsReadBack(xmlDocGetRootElement(doc_)) || doc_->children != xmlDocGetRootElement(doc_) ||
      xmlDocGetRootElement(doc_)->next != nullptr) {
    QString readError;
    xmlDocPtr back = readBytes(bytes, nullptr, readError);
    const bool same = back != nullptr && sameTree(asNode(doc_), asNode(back));
    if (back != nullptr) xmlFreeDoc(back);
    if (!same) {
      error_ = QStringLiteral("Файлът „%1“ не е записан: данните не могат да бъдат записани в windows-1251 така, "
                              "че да се прочетат обратно същите%2")
                   .arg(shown, readError.isEmpty() ? QStringLiteral(".")
                                                   : QStringLiteral(" (при обратния прочит: %1).").arg(readError));
      return {};
    }
  }
  return bytes;
}

bool XmlDoc::save(const QString& path) {
  qint64 failAfter = -1;
  const QString shown = shownPath(path);
  const QByteArray bytes = bytesToSave(shown, failAfter);
  if (bytes.isEmpty()) return false;
  // Written beside the store under a temporary name and renamed over it only
  // when every byte is down, so a failed save leaves the old file as it was.
  const QString target = finalTarget(path);
  QFile file;
  QString temporary, fileError;
  if (!openTemporary(target, file, temporary, fileError)) {
    error_ = QStringLiteral("Файлът „%1“ не може да бъде записан: %2").arg(shown, fileError);
    return false;
  }
  const auto discard = [&file, &temporary] {
    file.close();
    QFile::remove(temporary);
  };
  if (failAfter >= 0) {
    writeBytes(file, QByteArrayView(bytes).first(qMin(failAfter, qint64(bytes.size()))), fileError);
    discard();
    error_ = QStringLiteral("Файлът „%1“ не може да бъде записан: записът е прекъснат.").arg(shown);
    return false;
  }
  if (!writeBytes(file, bytes, fileError) || !finishFile(file, fileError) ||
      !replaceFile(temporary, target, fileError)) {
    error_ = QStringLiteral("Файлът „%1“ не може да бъде записан: %2").arg(shown, fileError);
    discard();
    return false;
  }
  // The rename itself lives in the folder: until the folder is on the disk,
  // a power cut may bring the old store back. The store is saved by now.
  diskio::settleFolderOf(target);
  RemoveStaleTemporaries(target);
  return true;
}

bool XmlDoc::saveNew(const QString& path) {
  qint64 failAfter = -1;
  const QString shown = shownPath(path);
  const QByteArray bytes = bytesToSave(shown, failAfter);
  if (bytes.isEmpty()) return false;
  QFile file;
  QString why;
  if (!createNew(path, file, why)) {
    error_ = why.isEmpty() ? QStringLiteral("Файлът „%1“ вече съществува.").arg(shown)
                           : QStringLiteral("Файлът „%1“ не може да бъде създаден: %2").arg(shown, why);
    return false;
  }
  bool written = false;
  if (failAfter >= 0)
    writeBytes(file, QByteArrayView(bytes).first(qMin(failAfter, qint64(bytes.size()))), why);
  else
    written = writeBytes(file, bytes, why) && finishFile(file, why);
  if (!written) {
    error_ = failAfter >= 0 ? QStringLiteral("Файлът „%1“ не може да бъде записан: записът е прекъснат.").arg(shown)
                            : QStringLiteral("Файлът „%1“ не може да бъде записан: %2").arg(shown, why);
    file.close();
    file.remove();  // this call's own file, never another
    return false;
  }
  diskio::settleFolderOf(path);
  return true;
}

namespace xmlinternal {

// The failure the save seam asks of this save, if any (bytes to write before it).
qint64 takeSaveFailure() {
  if (g_failSaveAfter < 0 || g_failSaveSkips-- > 0) return -1;
  const qint64 bytes = g_failSaveAfter;
  g_failSaveAfter = -1;
  return bytes;
}

QString ErrorCapture::damage() const {
  // libxml2 adds the offending bytes on further lines; the first says what is wrong.
  QString text = message().section(QLatin1Char('\n'), 0, 0).trimmed();
  if (text.isEmpty()) text = QStringLiteral("неизвестна грешка");
  return line() > 0 ? QStringLiteral("повреден е (ред %1: %2)").arg(line()).arg(text)
                    : QStringLiteral("повреден е (%1)").arg(text);
}

}  // namespace xmlinternal

QString TemporaryFileTemplate(const QString& target) {
  const QFileInfo info(target);
  return info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() + QLatin1String(kTemporaryMark) +
                                     QStringLiteral("XXXXXX"));
}

void RemoveStaleTemporaries(const QString& target) {
  const QFileInfo info(target);
  const QString prefix = QLatin1Char('.') + info.fileName() + QLatin1String(kTemporaryMark);
  const auto madeHere = [&](const QString& name) {
    // The mark is followed by six letters or digits.
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix)) return false;
    return std::all_of(name.cbegin() + prefix.size(), name.cend(), [](QChar c) {
      const char16_t u = c.unicode();
      return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    });
  };
  // The folder read through as it stands, names compared here: a listing
  // through QDir would look up every file and make a pattern of its filter
  // anew on every save.
  QDir folder = info.absoluteDir();
  std::error_code failed;
  std::filesystem::directory_iterator it(QFile::encodeName(folder.path()).toStdString(), failed), end;
  QDateTime oldest;
  for (; !failed && it != end; it.increment(failed)) {
    const QString name = QFile::decodeName(QByteArray::fromStdString(it->path().filename().string()));
    if (!madeHere(name)) continue;
    const QFileInfo found(folder.filePath(name));
    if (!found.isFile()) continue;
    // A save still being written in another copy keeps its file fresh.
    if (!oldest.isValid()) oldest = QDateTime::currentDateTimeUtc().addSecs(-kLongestSaveSeconds);
    if (found.lastModified().toUTC() >= oldest) continue;
    folder.remove(name);
  }
}

void XmlSaveSeam::failNextSaveAfter(qint64 bytes, int skipSaves) {
  g_failSaveAfter = bytes;
  g_failSaveSkips = skipSaves;
}

int XmlSaveSeam::syncCount() { return DiskSeam::flushCount(); }

void XmlWorkSeam::reset() { t_steps = 0; }

qint64 XmlWorkSeam::steps() { return t_steps; }
