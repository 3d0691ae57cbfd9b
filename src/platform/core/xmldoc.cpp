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
#include <QSaveFile>
#include <mutex>

#include "platform/core/cp1251.h"

namespace {

// The stores' code page; libxml2 converts to and from it itself and writes what
// it cannot hold as character references.
constexpr char kEncoding[] = "windows-1251";

qint64 g_failSaveAfter = -1;

void initLibxml() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

const xmlChar* utf8(const QByteArray& bytes) { return reinterpret_cast<const xmlChar*>(bytes.constData()); }

QString fromXml(const xmlChar* text) { return QString::fromUtf8(reinterpret_cast<const char*>(text)); }

}  // namespace

// libxml2 reports through handlers that print to stderr by default; while one
// call runs, its messages are collected here instead. The handlers are
// per thread in libxml2, so the previous ones are put back afterwards.
class ErrorCapture {
 public:
  ErrorCapture()
      : oldStructured_((initLibxml(), xmlStructuredError)),
        oldStructuredCtx_(xmlStructuredErrorContext),
        oldGeneric_(xmlGenericError),
        oldGenericCtx_(xmlGenericErrorContext) {
    xmlSetStructuredErrorFunc(this, &ErrorCapture::onError);
    xmlSetGenericErrorFunc(this, &ErrorCapture::onGeneric);
  }
  ~ErrorCapture() {
    xmlSetStructuredErrorFunc(oldStructuredCtx_, oldStructured_);
    xmlSetGenericErrorFunc(oldGenericCtx_, oldGeneric_);
  }
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;

  // The first error is the cause; later ones mostly follow from it.
  QString message() const { return message_; }
  int line() const { return line_; }

 private:
  static void onError(void* ctx, xmlErrorPtr error) {
    auto* self = static_cast<ErrorCapture*>(ctx);
    if (error == nullptr || error->level < XML_ERR_ERROR || !self->message_.isEmpty()) return;
    self->message_ = QString::fromUtf8(error->message ? error->message : "").trimmed();
    self->line_ = error->line;
  }
  static void onGeneric(void*, const char*, ...) {}

  xmlStructuredErrorFunc oldStructured_;
  void* oldStructuredCtx_;
  xmlGenericErrorFunc oldGeneric_;
  void* oldGenericCtx_;
  QString message_;
  int line_ = 0;
};

namespace {

xmlNodePtr asNode(xmlDocPtr doc) { return reinterpret_cast<xmlNodePtr>(doc); }

// Serialises a document or one node to windows-1251 bytes, without indentation.
QByteArray serialise(xmlNodePtr node, bool declaration) {
  ErrorCapture capture;
  xmlBufferPtr buffer = xmlBufferCreate();
  if (buffer == nullptr) return {};
  const int options = declaration ? 0 : XML_SAVE_NO_DECL;
  QByteArray bytes;
  if (xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, kEncoding, options)) {
    const long written =
        node->type == XML_DOCUMENT_NODE ? xmlSaveDoc(save, reinterpret_cast<xmlDocPtr>(node)) : xmlSaveTree(save, node);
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
  QString clean;
  clean.reserve(text.size());
  for (char32_t c : text.toUcs4())
    if (isXmlChar(c)) clean.append(QString::fromUcs4(&c, 1));
  return clean.toUtf8();
}

bool isElement(xmlNodePtr n) { return n != nullptr && n->type == XML_ELEMENT_NODE; }

}  // namespace

// ---------------------------------------------------------------- XmlNode

QString XmlNode::name() const {
  if (node_ == nullptr || node_->name == nullptr) return {};
  return fromXml(node_->name);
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

// Where a load reads its bytes from: the file, a chunk at a time, so a large
// store is never held as text beside its document.
struct LoadSource {
  QFile* file;
  bool failed = false;

  static int read(void* context, char* buffer, int len) {
    auto* self = static_cast<LoadSource*>(context);
    const qint64 n = self->file->read(buffer, len);
    if (n < 0) {
      self->failed = true;
      return -1;
    }
    return int(n);
  }
  static int close(void*) { return 0; }
};

XmlDoc::Load XmlDoc::load(const QString& path) {
  reset();
  error_.clear();
  const QFileInfo info(path);
  if (!info.exists()) return Load::Missing;

  QFile file(path);
  QString readError;
  // Unbuffered: the parser asks for its chunks straight from the file, with
  // no buffer of Qt's allocated for each in between.
  if (info.isDir())
    readError = QStringLiteral("това е папка");
  else if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
    readError = file.errorString();
  if (!readError.isEmpty()) {
    error_ = QStringLiteral("Файлът „%1“ не може да бъде прочетен: %2").arg(QDir::toNativeSeparators(path), readError);
    return Load::Damaged;
  }
  // An empty file is no store: taking it for one would let a writer replace
  // whatever was lost with a fresh document.
  if (file.size() == 0) {
    error_ = QStringLiteral("Файлът „%1“ е празен.").arg(QDir::toNativeSeparators(path));
    return Load::Damaged;
  }
  LoadSource source{&file};
  const bool parsed = parseFrom(source);
  if (source.failed) {
    reset();
    error_ = QStringLiteral("Файлът „%1“ не може да бъде прочетен: %2")
                 .arg(QDir::toNativeSeparators(path), file.errorString());
    return Load::Damaged;
  }
  if (!parsed) {
    error_ = QStringLiteral("Файлът „%1“ е повреден: %2").arg(QDir::toNativeSeparators(path), error_);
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
  ErrorCapture capture;
  int options = XML_PARSE_NOBLANKS | XML_PARSE_NONET;
  if (forcedEncoding != nullptr) options |= XML_PARSE_IGNORE_ENC;
  doc_ = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, forcedEncoding, options);
  return parsed(capture);
}

bool XmlDoc::parseFrom(LoadSource& source) {
  ErrorCapture capture;
  doc_ = xmlReadIO(&LoadSource::read, &LoadSource::close, &source, nullptr, nullptr,
                   XML_PARSE_NOBLANKS | XML_PARSE_NONET);
  return parsed(capture);
}

bool XmlDoc::parsed(const ErrorCapture& capture) {
  if (doc_ != nullptr && xmlDocGetRootElement(doc_) != nullptr) {
    // Whatever the file declared, it is written back as a store is.
    xmlFree(const_cast<xmlChar*>(doc_->version));
    doc_->version = xmlStrdup(BAD_CAST "1.0");
    doc_->standalone = -1;
    return true;
  }
  reset();
  const QString message = capture.message().isEmpty() ? QStringLiteral("неизвестна грешка") : capture.message();
  error_ = capture.line() > 0 ? QStringLiteral("ред %1: %2").arg(capture.line()).arg(message) : message;
  return false;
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
  const XmlNode top = root();
  bool recognised = top.name() == rootName;
  // One walk over the records: a full store holds tens of thousands.
  const QList<XmlNode> records = recognised ? top.children() : QList<XmlNode>();
  for (const XmlNode& rec : records)
    if (rec.name() != recordName) {
      recognised = false;
      break;
    }
  if (!recognised) {
    reset();
    error_ = QStringLiteral("Файлът „%1“ не е очакваното хранилище (<%2> със записи <%3>).")
                 .arg(QDir::toNativeSeparators(path), rootName, recordName);
    return Load::Damaged;
  }
  return Load::Ok;
}

XmlNode XmlDoc::root() const { return doc_ == nullptr ? XmlNode() : XmlNode(xmlDocGetRootElement(doc_)); }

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

namespace {

// Where a save streams its bytes: the temporary file, with the test seam's
// interruption after a number of bytes.
struct SaveSink {
  QSaveFile* file;
  qint64 failAfter;  // negative: never
  qint64 written = 0;
  bool failed = false;

  static int write(void* context, const char* buffer, int len) {
    auto* self = static_cast<SaveSink*>(context);
    if (self->failed) return -1;
    qint64 take = len;
    if (self->failAfter >= 0 && self->written + take > self->failAfter) {
      take = self->failAfter - self->written;
      self->failed = true;
    }
    if (take > 0 && self->file->write(buffer, take) != take) self->failed = true;
    self->written += take;
    return self->failed ? -1 : len;
  }
  static int close(void*) { return 0; }
};

}  // namespace

bool XmlDoc::save(const QString& path) {
  error_.clear();
  const qint64 failAfter = g_failSaveAfter;
  g_failSaveAfter = -1;
  const QString shown = QDir::toNativeSeparators(path);
  // Writing a document without records would replace a store with nothing.
  if (isEmpty()) {
    error_ = QStringLiteral("Няма данни за запис във файла „%1“.").arg(shown);
    return false;
  }
  // QSaveFile writes beside the store and renames over it only when every
  // byte is down, so a failed save leaves the old file as it was. The
  // document streams into it: a large store is never held twice in memory.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    error_ = QStringLiteral("Файлът „%1“ не може да бъде записан: %2").arg(shown, file.errorString());
    return false;
  }
  SaveSink sink{&file, failAfter};
  bool serialised = false;
  {
    ErrorCapture capture;
    if (xmlSaveCtxtPtr save = xmlSaveToIO(&SaveSink::write, &SaveSink::close, &sink, kEncoding, 0)) {
      const long written = xmlSaveDoc(save, doc_);
      serialised = xmlSaveClose(save) >= 0 && written >= 0 && !sink.failed;
    }
  }
  if (failAfter >= 0 && sink.failed) {
    file.cancelWriting();
    error_ = QStringLiteral("Файлът „%1“ не може да бъде записан: записът е прекъснат.").arg(shown);
    return false;
  }
  if (!serialised) {
    file.cancelWriting();
    error_ = sink.failed ? QStringLiteral("Файлът „%1“ не може да бъде записан: %2").arg(shown, file.errorString())
                         : QStringLiteral("Данните за файла „%1“ не могат да бъдат подготвени за запис.").arg(shown);
    return false;
  }
  if (!file.commit()) {
    error_ = QStringLiteral("Файлът „%1“ не може да бъде записан: %2").arg(shown, file.errorString());
    return false;
  }
  return true;
}

void XmlSaveSeam::failNextSaveAfter(qint64 bytes) { g_failSaveAfter = bytes; }
