#include "platform/core/xmlleaf.h"

#include <libxml/tree.h>

#include "platform/core/xmlinternal.h"

namespace XmlLeaf {

namespace {

XmlNode FirstElementFrom(xmlNodePtr n) {
  // Each node stepped over counts in XmlWorkSeam, as in XmlNode's walks.
  while (n != nullptr && !xmlinternal::isElement(n)) n = n->next;
  return XmlNode(n);
}

// The code point at i when it is ASCII or of the Cyrillic block U+0400 to
// U+045F (i then passes it), else -1: for those alone the letter case is
// settled here, as Qt settles it.
int NextSimple(QByteArrayView t, qsizetype& i) {
  const unsigned char b = static_cast<unsigned char>(t[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  if (i + 1 < t.size()) {
    const unsigned char c = static_cast<unsigned char>(t[i + 1]);
    if (b == 0xD0 && c >= 0x80 && c <= 0xBF) {
      i += 2;
      return 0x400 + (c - 0x80);
    }
    if (b == 0xD1 && c >= 0x80 && c <= 0x9F) {
      i += 2;
      return 0x440 + (c - 0x80);
    }
  }
  return -1;
}

int Fold(int c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

int Upper(int c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

bool AsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

XmlNode First(const XmlNode& parent) {
  return parent.isNull() ? XmlNode() : FirstElementFrom(parent.raw()->children);
}

XmlNode Next(const XmlNode& node) { return node.isNull() ? XmlNode() : FirstElementFrom(node.raw()->next); }

QByteArrayView Name(const XmlNode& node) {
  if (node.isNull() || node.raw()->name == nullptr) return {};
  return QByteArrayView(reinterpret_cast<const char*>(node.raw()->name));
}

XmlNode AppendEmptyLike(XmlNode parent, const XmlNode& like) {
  xmlNodePtr to = parent.raw();
  if (to == nullptr || like.isNull()) return {};
  xmlNodePtr element = xmlNewDocNode(to->doc, nullptr, like.raw()->name != nullptr ? like.raw()->name : BAD_CAST "",
                                     nullptr);
  if (element == nullptr) return {};
  xmlAddChild(to, element);
  return XmlNode(element);
}

XmlNode AppendCopyOfLeaf(XmlNode parent, const XmlNode& like) {
  XmlNode added = AppendEmptyLike(parent, like);
  if (added.isNull()) return added;
  // A text read from a store holds only characters XML carries: nothing
  // for setText to drop.
  const Text text(like);
  if (!text.bytes().isEmpty())
    xmlAddChild(added.raw(), xmlNewDocTextLen(added.raw()->doc, reinterpret_cast<const xmlChar*>(text.bytes().data()),
                                              int(text.bytes().size())));
  return added;
}

void Remove(XmlNode node) {
  if (node.isNull() || node.raw()->type == XML_DOCUMENT_NODE) return;
  xmlUnlinkNode(node.raw());
  xmlFreeNode(node.raw());
}

Text::Text(const XmlNode& node) {
  xmlNodePtr n = node.raw();
  if (n == nullptr) return;
  xmlNodePtr only = n;
  if (n->type == XML_ELEMENT_NODE) {
    only = n->children;
    if (only == nullptr) return;
    if (only->next != nullptr) only = nullptr;
  }
  if (only != nullptr && (only->type == XML_TEXT_NODE || only->type == XML_CDATA_SECTION_NODE)) {
    if (only->content != nullptr) bytes_ = QByteArrayView(reinterpret_cast<const char*>(only->content));
    return;
  }
  owned_ = xmlNodeGetContent(n);
  if (owned_ != nullptr) bytes_ = QByteArrayView(reinterpret_cast<const char*>(owned_));
}

Text::~Text() {
  if (owned_ != nullptr) xmlFree(owned_);
}

Key::Key(const QString& wanted) : wanted_(wanted), utf8_(wanted.toUtf8()) {
  // A text with lone surrogates or U+FFFD could equal the decoding of other
  // bytes: such a one is compared as QString.
  exact_ = QString::fromUtf8(utf8_) == wanted_ && !wanted_.contains(QChar(0xFFFD));
  if (!exact_) return;
  foldable_ = true;
  for (qsizetype i = 0; i < utf8_.size();) {
    const int c = NextSimple(utf8_, i);
    if (c < 0) {
      foldable_ = false;
      folded_.clear();
      return;
    }
    folded_.push_back(char16_t(Fold(c)));
  }
}

bool Key::equals(QByteArrayView text) const {
  if (exact_) return text == QByteArrayView(utf8_);
  return QString::fromUtf8(text) == wanted_;
}

bool Key::equalsIgnoringCase(QByteArrayView text) const {
  if (exact_ && text == QByteArrayView(utf8_)) return true;
  if (foldable_) {
    // Qt folds code point by code point: the first simple one that folds
    // otherwise settles it.
    std::size_t k = 0;
    qsizetype i = 0;
    for (; i < text.size(); ++k) {
      const int c = NextSimple(text, i);
      if (c < 0) break;
      if (k >= folded_.size() || char16_t(Fold(c)) != folded_[k]) return false;
    }
    if (i == text.size()) return k == folded_.size();
  }
  return QString::fromUtf8(text).compare(wanted_, Qt::CaseInsensitive) == 0;
}

bool Key::upperEquals(QByteArrayView text) const {
  // Up to the first character of another kind each one upper-cases to one
  // UTF-16 unit: the first that differs settles it.
  qsizetype k = 0, i = 0;
  for (; i < text.size(); ++k) {
    const int c = NextSimple(text, i);
    if (c < 0) break;
    if (k >= wanted_.size() || wanted_.at(k).unicode() != Upper(c)) return false;
  }
  if (i == text.size()) return k == wanted_.size();
  return QString::fromUtf8(text).toUpper() == wanted_;
}

bool Key::trimmedEquals(QByteArrayView text) const {
  qsizetype from = 0, to = text.size();
  while (from < to && AsciiSpace(text[from])) ++from;
  while (to > from && AsciiSpace(text[to - 1])) --to;
  const QByteArrayView inner = text.sliced(from, to - from);
  // What stands at either end now is no white space when it is ASCII or
  // Cyrillic; any other character there is left to QString to judge.
  bool settled = true;
  if (!inner.isEmpty() && static_cast<unsigned char>(inner.front()) >= 0x80) {
    qsizetype i = 0;
    settled = NextSimple(inner, i) >= 0;
  }
  if (settled && !inner.isEmpty() && static_cast<unsigned char>(inner.back()) >= 0x80) {
    qsizetype lead = inner.size() - 1;
    while (lead > 0 && (static_cast<unsigned char>(inner[lead]) & 0xC0) == 0x80) --lead;
    qsizetype i = lead;
    settled = NextSimple(inner, i) >= 0 && i == inner.size();
  }
  if (settled) return equals(inner);
  return QString::fromUtf8(text).trimmed() == wanted_;
}

}  // namespace XmlLeaf
