#include "platform/core/stream/plainwriter.h"

#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/core/stream/codepage.h"
#include "platform/core/xmlinternal.h"
#include "platform/core/xmlstream.h"

namespace xmlinternal {

namespace {

// Writes into out at at, growing it as needed (the bytes past at are not kept).
class PlainOut {
 public:
  explicit PlainOut(QByteArray& out) : out_(out), had_(out.size()), at_(had_) {}
  char* room(qsizetype n) {
    // Within the memory it holds first: a block kept for writing is not
    // moved to fresh memory while it still has room.
    if (out_.size() < at_ + n)
      out_.resize(at_ + n <= out_.capacity() ? out_.capacity() : std::max(at_ + n, 2 * out_.size()));
    return out_.data() + at_;
  }
  void put(const char* bytes, qsizetype n) {
    std::memcpy(room(n), bytes, size_t(n));
    at_ += n;
  }
  void putName(xmlNodePtr element) {
    const char* name = reinterpret_cast<const char*>(element->name);
    put(name, qsizetype(std::strlen(name)));
  }
  // A text of UTF-8 as windows-1251 with the references XmlDoc::save writes;
  // false for bytes that are no UTF-8 (or hold a NUL).
  bool putText(const unsigned char* c, const unsigned char* end) {
    static constexpr auto kAsIs = [] {
      std::array<bool, 256> asIs{};
      for (int b = 1; b < 0x80; ++b) asIs[b] = b != '<' && b != '>' && b != '&' && b != '\r';
      return asIs;
    }();
    const unsigned char* const codes = codePage().fromUnicode;
    while (c < end) {
      // A run of plain ASCII, then the character that ends it.
      const unsigned char* run = c;
      while (c < end && kAsIs[*c]) ++c;
      put(reinterpret_cast<const char*>(run), c - run);
      if (c == end) break;
      // Two bytes of UTF-8 (the Cyrillic letters among them) at once.
      if ((c[0] & 0xE0) == 0xC0 && end - c >= 2 && (c[1] & 0xC0) == 0x80) {
        const unsigned char code = codes[((c[0] & 0x1F) << 6) | (c[1] & 0x3F)];
        if (code != 0) {
          *room(1) = char(code);
          ++at_;
          c += 2;
          continue;
        }
      }
      if (*c < 0x80) {
        switch (*c) {
          case '<': put("&lt;", 4); break;
          case '>': put("&gt;", 4); break;
          case '&': put("&amp;", 5); break;
          case '\r': put("&#13;", 5); break;
          default: return false;  // a NUL
        }
        ++c;
        continue;
      }
      const int length = *c >= 0xF8 ? 0 : *c >= 0xF0 ? 4 : *c >= 0xE0 ? 3 : *c >= 0xC0 ? 2 : 0;
      if (length == 0 || end - c < length) return false;
      char32_t u = *c & (0x7F >> length);
      for (int k = 1; k < length; ++k) {
        if ((c[k] & 0xC0) != 0x80) return false;
        u = (u << 6) | (c[k] & 0x3F);
      }
      c += length;
      if (u >= 0xE0000 && u <= 0xE007F) continue;
      const unsigned char code = u < 0x10000 ? codes[u] : 0;
      if (code != 0) {
        *room(1) = char(code);
        ++at_;
      } else {
        const QByteArray reference = "&#" + QByteArray::number(quint32(u)) + ';';
        put(reference.constData(), reference.size());
      }
    }
    return true;
  }
  // The bytes put, or out as it was.
  bool end(bool ok) {
    out_.resize(ok ? at_ : had_);
    return ok;
  }

 private:
  QByteArray& out_;
  const qsizetype had_;
  qsizetype at_;
};

}  // namespace

bool renderPlain(xmlNodePtr top, QByteArray& out, Replaced replaced) {
  PlainOut o(out);
  xmlNodePtr n = top;
  for (;;) {
    if (n->type == XML_ELEMENT_NODE) {
      const auto other = std::find_if(replaced.begin(), replaced.end(), [n](const auto& r) { return r.first == n; });
      o.put("<", 1);
      o.putName(n);
      if (other != replaced.end()) {
        // With the text given, its own content left out.
        const QByteArrayView t = other->second;
        if (t.isEmpty()) {
          o.put("/>", 2);
        } else {
          o.put(">", 1);
          const auto* c = reinterpret_cast<const unsigned char*>(t.data());
          if (!o.putText(c, c + t.size())) return o.end(false);
          o.put("</", 2);
          o.putName(n);
          o.put(">", 1);
        }
      } else if (n->children != nullptr) {
        o.put(">", 1);
        n = n->children;
        continue;
      } else {
        o.put("/>", 2);
      }
    } else if (n->content != nullptr) {
      const unsigned char* c = n->content;
      if (!o.putText(c, c + std::strlen(reinterpret_cast<const char*>(c)))) return o.end(false);
    }
    // The element's end, and the ends of those it closes.
    while (n != top && n->next == nullptr) {
      n = n->parent;
      o.put("</", 2);
      o.putName(n);
      o.put(">", 1);
    }
    if (n == top) break;
    n = n->next;
  }
  return o.end(true);
}

}  // namespace xmlinternal

using namespace xmlinternal;

bool RenderPlain(const XmlNode& node, QByteArray& out, std::initializer_list<std::pair<XmlNode, QByteArrayView>> texts) {
  const xmlNodePtr n = node.raw();
  if (n == nullptr || needsReadBack(n)) return false;
  QVarLengthArray<std::pair<xmlNodePtr, QByteArrayView>, 8> replaced;
  for (const auto& [element, text] : texts)
    if (element.raw() != nullptr && element.raw()->type == XML_ELEMENT_NODE) replaced.emplace_back(element.raw(), text);
  const qsizetype had = out.size();
  // A node that large is left to the writers, which see whether a text in it
  // is too long to be read back.
  if (!renderPlain(n, out, replaced) || out.size() - had > kMaxTextBytes / 3) {
    out.truncate(had);
    return false;
  }
  return true;
}

bool RenderPlainText(QByteArrayView utf8, QByteArray& out) {
  if (utf8.size() > kMaxTextBytes / 3) return false;
  PlainOut o(out);
  const auto* c = reinterpret_cast<const unsigned char*>(utf8.data());
  return o.end(o.putText(c, c + utf8.size()));
}

