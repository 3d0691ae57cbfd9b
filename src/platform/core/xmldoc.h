#pragma once
// XML stores on libxml2: windows-1251 files, element children by position,
// atomic saves.
#include <QList>
#include <QString>

struct _xmlNode;
struct _xmlDoc;

class XmlNode {
 public:
  XmlNode() = default;
  explicit XmlNode(_xmlNode* n) : node_(n) {}

  bool isNull() const { return node_ == nullptr; }
  QString name() const;
  // Whether the node bears this (ASCII) name, letter case ignored; cheaper than name() in a loop.
  bool nameIs(const char* name) const;

  // Text of the node and all below it; setText replaces the content with one
  // text node (so "&" and "<" are stored escaped). Characters that XML cannot
  // carry (control codes other than tab and line breaks) are dropped.
  QString text() const;
  void setText(const QString& text);

  // Element children only: white space and comments never count.
  int childCount() const;
  XmlNode child(int position) const;  // 0-based; null when out of range
  QList<XmlNode> children() const;
  XmlNode firstChild(const QString& name) const;  // null when none
  XmlNode parent() const;

  // Appends a new element (with its text, when given) as the last child.
  XmlNode appendElement(const QString& name, const QString& text = QString());
  void appendChild(XmlNode node);  // moves an existing node, also from another document

  // The node's XML text, as the document would write it.
  QString xml() const;

  _xmlNode* raw() const { return node_; }
  bool operator==(const XmlNode& o) const { return node_ == o.node_; }

 private:
  _xmlNode* node_ = nullptr;
};

class XmlDoc {
 public:
  enum class Load { Ok, Missing, Damaged };

  XmlDoc();
  ~XmlDoc();
  XmlDoc(const XmlDoc&) = delete;
  XmlDoc& operator=(const XmlDoc&) = delete;

  // A missing file gives Missing and an empty document; a file that exists but
  // cannot be read or parsed, or is empty (0 bytes), gives Damaged with
  // errorString() set (naming the path) and an empty document. A file is read
  // in the encoding its declaration names when that is windows-1251 or UTF-8
  // (UTF-8 without one); any other encoding, a document type declaration (no
  // entity is ever expanded), an element with more than a few attributes,
  // nesting deeper than a store's and a file over 1 GiB are Damaged, refused
  // before the parser sees them, so that every load takes time in proportion
  // to the file.
  Load load(const QString& path);
  // A store: a document element rootName whose element children are all
  // records named recordName (no namespaces). Missing gives a new empty store
  // (declaration and root). A file that parses but is not that store is
  // Damaged, with the path in errorString(): a writer must never take it for
  // an empty store. Writers change this document in place, so that records a
  // reader skips and every other node stay as they were.
  Load loadStore(const QString& path, const QString& rootName, const QString& recordName);
  bool loadXml(const QString& text);  // from a string
  QString errorString() const { return error_; }

  // A new document: the declaration version="1.0" encoding="windows-1251"
  // and an empty root element.
  void create(const QString& rootName = QStringLiteral("root"));
  bool isEmpty() const;  // no document element

  XmlNode root() const;
  // Makes this a new document whose document element holds a copy of node
  // (from any document) and returns the copy: a record a streaming pass met
  // kept beyond it.
  XmlNode takeCopy(const XmlNode& node);
  XmlNode createElement(const QString& name, const QString& text = QString());

  // XPath selection relative to the document ("root/BL", "root/*[3]").
  QList<XmlNode> selectNodes(const QString& xpath) const;
  XmlNode selectSingleNode(const QString& xpath) const;

  // The whole document as windows-1251 text (declaration included), decoded.
  QString xml() const;

  // Writes windows-1251 without indentation to a temporary file in the same
  // folder, flushes it to the disk and renames it over path (then flushes the
  // folder); a failure leaves the old file whole. An empty document is never
  // written, and the folder must exist. Bytes that would not read back as this
  // document (through load) are refused, and the old file stays. A path that
  // is a symbolic link writes the file it points to, keeping its permissions.
  // Temporary files an interrupted save of the same store left behind are
  // removed (RemoveStaleTemporaries).
  bool save(const QString& path);
  // Writes the document as save does into a new file at path, created by this
  // call only: an existing file or a link at that name is never written or
  // followed. The bytes are on the disk when it returns true; on a failure no
  // file of this call is left.
  bool saveNew(const QString& path);

 private:
  // The checked bytes of a save (empty with error_ set when there are none),
  // and the failure the save seam asks of it.
  QByteArray bytesToSave(const QString& shownPath, qint64& failAfter);
  void reset();
  void ensureDoc();
  bool parse(const QByteArray& bytes, const char* forcedEncoding);

  _xmlDoc* doc_ = nullptr;
  _xmlNode* orphans_ = nullptr;  // holds created elements until they are appended
  QString error_;
};

// No save of a store, nor the locked change around it, lasts this long: a
// temporary file or a lock file untouched for longer belongs to a copy of the
// program that is gone.
constexpr int kLongestSaveSeconds = 15 * 60;

// The name pattern of every temporary file the program writes beside a file
// that it makes or replaces (a store, an export file): hidden in the same
// folder, ".<file name>.yovra-tmp-XXXXXX", where the six X stand for letters
// or digits (the template QTemporaryFile takes). No user names a file so,
// which is what lets RemoveStaleTemporaries remove them and nothing else.
QString TemporaryFileTemplate(const QString& target);
// Removes the temporary files of target (TemporaryFileTemplate) that have not
// changed for kLongestSaveSeconds: what a killed save left behind, never a
// file that a save still running in another copy is writing.
void RemoveStaleTemporaries(const QString& target);

// Test seam: the next save (or, with skipSaves, the one after that many
// successful saves) writes this many bytes of its temporary file and then
// fails as if interrupted (negative: never).
namespace XmlSaveSeam {
void failNextSaveAfter(qint64 bytes, int skipSaves = 0);
// Files and folders flushed to the disk by saves so far.
int syncCount();
}

// Test seam: the nodes that XmlNode walks stepped over in this thread since
// reset(), so that a test can hold the readers to work in proportion to the file.
namespace XmlWorkSeam {
void reset();
qint64 steps();
}
