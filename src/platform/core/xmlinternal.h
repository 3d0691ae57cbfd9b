#pragma once
// Inside the XML layer: what the tree document (xmldoc.cpp) and the streaming
// store pass (xmlstream.cpp) share, so that both hold files to the same rules.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include "platform/core/stream/markup.h"

namespace xmlinternal {

// The stores' code page; libxml2 converts to and from it itself and writes what
// it cannot hold as character references.
constexpr char kEncoding[] = "windows-1251";

// Limits of what a store file may be. The stores hold no attributes and nest
// three or four levels deep; a file far beyond that is no store, and refusing it
// before libxml2 sees it keeps every load linear (libxml2 compares each
// attribute of an element with all the others before it).
constexpr qint64 kMaxStoreBytes = qint64(1) << 30;  // well below what libxml2 takes in one int
constexpr int kMaxAttributes = 8;                     // per element
constexpr int kMaxDepth = 64;
// The longest single text (in UTF-8, as libxml2 holds it) a save writes.
// libxml2 reads longer texts only under XML_PARSE_HUGE, and keeps a text's
// length in an int that its buffer doubles: far below that, and far beyond
// any value a form holds.
constexpr qint64 kMaxTextBytes = qint64(256) << 20;

// How every store is read, whole or as a stream. The encoding is settled
// before the parser starts, so the declaration must not switch it; no network.
// XML_PARSE_HUGE lifts libxml2's default limit of 10,000,000 bytes per text,
// so that every text a save writes reads back (the checks of MarkupGuard keep
// the limits that matter: no DTD and no entity, few attributes, shallow
// nesting).
constexpr int kParseOptions = XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_IGNORE_ENC | XML_PARSE_HUGE;

void initLibxml();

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
  // The reason in the words of a load: "повреден е (ред N: …)".
  QString damage() const;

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

// Whether n is an element; each call is one step of XmlWorkSeam.
extern thread_local constinit qint64 t_steps;
inline bool isElement(xmlNodePtr n) {
  ++t_steps;
  return n != nullptr && n->type == XML_ELEMENT_NODE;
}
QString shownPath(const QString& path);
// The encoding a store file is read in (see xmldoc.cpp); a UTF-8 byte order
// mark is dropped from the bytes. An empty text when it is one of the two.
QString pickEncoding(QByteArrayView& bytes, const char*& encoding);
// Windows-1251 bytes of a document or one node, without indentation.
QByteArray serialise(xmlNodePtr node, bool declaration);
bool sameTree(xmlNodePtr a, xmlNodePtr b);
bool needsReadBack(xmlNodePtr top);
// Whether any text below top (text, CDATA, comment) is longer than kMaxTextBytes.
bool holdsOverlongText(xmlNodePtr top);
xmlDocPtr readBytes(QByteArrayView bytes, const char* forcedEncoding, QString& error);
// The test seam of saves: the bytes the save at hand writes before it fails, or -1.
qint64 takeSaveFailure();
// The file a save replaces (a symbolic link followed), a new temporary file
// beside it opened for writing, and the step that puts it in the file's place.
QString finalTarget(const QString& path);
bool openTemporary(const QString& target, QFile& file, QString& name, QString& error);
// A file made at path by this call or not at all (nothing is written through
// a link there), opened for writing; false with error, which is empty when
// something stands at the name already.
bool createNew(const QString& path, QFile& file, QString& error);
// Writes all the bytes to a file of openTemporary or createNew; false with
// the reason (a full disk said so in Bulgarian).
bool writeBytes(QFile& file, QByteArrayView bytes, QString& error);
bool replaceFile(const QString& temporary, const QString& target, QString& error);
// Flushes what was written to the disk and closes the file; false with the reason.
bool finishFile(QFile& file, QString& error);

}  // namespace xmlinternal
