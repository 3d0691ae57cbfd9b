#pragma once
// Glances at a record's bytes as the file holds them, without a tree: its
// children's names and plain texts, and the record itself when it is written
// exactly as the plain writer writes it. They are what the parsing threads
// run to pass over the records a pass does not need; they know bytes only,
// no thread and no file.
#include <QByteArrayView>
#include <optional>
#include <vector>

// The element children of a record as a glance gets it, in order: each
// child's name, and its text where it reads as the same bytes in UTF-8.
class RawChildren {
 public:
  explicit RawChildren(QByteArrayView record);
  // To the next child; false past the last.
  bool next();
  QByteArrayView name() const { return name_; }
  // A child without children of its own whose text is ASCII with no
  // references and no carriage returns: text() is then its text.
  bool asciiLeaf() const { return asciiLeaf_; }
  QByteArrayView text() const { return text_; }

 private:
  QByteArrayView bytes_, name_, text_;
  qsizetype at_ = 0;
  bool asciiLeaf_ = false;
};

// The text of a record's first child when that child is an ASCII leaf
// (RawChildren::asciiLeaf); nothing when it is not or there is none.
std::optional<QByteArrayView> FirstAsciiLeaf(QByteArrayView record);

// A record's elements read from its bytes in the file, when the bytes are
// exactly what RenderPlain writes of the record read from them (written():
// only elements, without attributes, each holding either elements or a
// text, written with the references RenderPlain writes and no others), so
// that any element's bytes can be written as they stand for the element.
class PlainRecord {
 public:
  struct Element {
    QByteArrayView name;
    QByteArrayView bytes;  // tags included
    QByteArrayView text;   // as it stands in the file (none for one holding elements)
    int firstChild = -1, next = -1;  // element indexes, -1: none
  };

  explicit PlainRecord(QByteArrayView record);
  bool written() const { return written_; }
  // Element 0 is the record; the others follow in the file's order.
  const Element& operator[](int element) const { return elements_[size_t(element)]; }
  // The index of an element's child at a position among its elements, or -1.
  int child(int element, int position) const;
  bool holdsElements(int element) const { return elements_[size_t(element)].firstChild >= 0; }
  // The text when it is the same bytes in UTF-8 (ASCII with no reference).
  std::optional<QByteArrayView> asciiText(int element) const;

 private:
  std::vector<Element> elements_;
  bool written_ = false;
};
