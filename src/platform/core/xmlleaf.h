#pragma once
// A record's names and leaves read as the UTF-8 bytes that the tree holds. A
// look-up tests every record of a store and most records fail its test: the
// test reads the bytes in place and converts nothing, and only a record that
// passes is read as text (XmlNode::text, XmlNode::name).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "platform/core/xmldoc.h"

namespace XmlLeaf {

// The element children of a node in order, walked without a list:
//   for (XmlNode c = XmlLeaf::First(n); !c.isNull(); c = XmlLeaf::Next(c))
XmlNode First(const XmlNode& parent);
XmlNode Next(const XmlNode& node);

// The name of a node as its UTF-8 bytes.
QByteArrayView Name(const XmlNode& node);

// Appends to parent a new element of the same name as like, empty, or
// holding a copy of like's text (XmlNode::text): what appendElement(like.name(),
// like.text()) makes of a node read from a store, without the round trip
// through QString.
XmlNode AppendEmptyLike(XmlNode parent, const XmlNode& like);
XmlNode AppendCopyOfLeaf(XmlNode parent, const XmlNode& like);

// Takes the node out of its document and frees it with all below it.
void Remove(XmlNode node);

// The text of a node, as XmlNode::text gives it, as UTF-8 bytes: in place
// when the node holds one text node (a leaf as the stores write it), else
// gathered into a buffer of its own.
class Text {
 public:
  explicit Text(const XmlNode& node);
  ~Text();
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;

  QByteArrayView bytes() const { return bytes_; }

 private:
  QByteArrayView bytes_;
  unsigned char* owned_ = nullptr;
};

// A text that the texts of many records are compared with. Each test gives
// what the QString comparison it names gives for QString::fromUtf8(text),
// decided on the bytes for texts of ASCII and the Cyrillic block U+0400 to
// U+045F, and through QString for any other.
class Key {
 public:
  explicit Key(const QString& wanted);

  const QString& wanted() const { return wanted_; }

  // fromUtf8(text) == wanted
  bool equals(QByteArrayView text) const;
  // fromUtf8(text).compare(wanted, Qt::CaseInsensitive) == 0
  bool equalsIgnoringCase(QByteArrayView text) const;
  // fromUtf8(text).toUpper() == wanted
  bool upperEquals(QByteArrayView text) const;
  // fromUtf8(text).trimmed() == wanted
  bool trimmedEquals(QByteArrayView text) const;

 private:
  QString wanted_;
  QByteArray utf8_;
  bool exact_ = false;      // utf8_ tells the wanted text exactly
  bool foldable_ = false;   // wanted is ASCII and Cyrillic only: folded_ holds it folded
  std::u16string folded_;
};

}  // namespace XmlLeaf
