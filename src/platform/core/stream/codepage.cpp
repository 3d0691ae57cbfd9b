/*
 * Converts text between windows-1251 and UTF-8 for libxml2, with lookup tables filled once from
 * cp1251::toChar. The handler holds pointers to the two converters, and these fetch the tables
 * through codePage() on each call, so the tables must be complete before a conversion runs. Both
 * converters work on whole characters and report how far they came, which lets a caller go on from
 * there.
 */
#include "platform/core/stream/codepage.h"

#include <cstring>

#include "platform/core/cp1251.h"
#include "platform/core/xmlinternal.h"

namespace xmlinternal {

namespace {
int codePageToUtf8(unsigned char* out, int* outlen, const unsigned char* in, int* inlen);
int utf8ToCodePage(unsigned char* out, int* outlen, const unsigned char* in, int* inlen);
}  // namespace

const CodePage& makeCodePage() {
  static const CodePage* const table = [] {
    auto* t = new CodePage{};
    // Byte 0 is left out because 0 marks a missing entry in both tables; the converters copy bytes
    // below 0x80 without looking them up.
    for (int b = 1; b < 256; ++b) {
      const QChar ch = cp1251::toChar(b);
      if (ch.isNull()) continue;
      t->toUnicode[b] = ch.unicode();
      t->fromUnicode[ch.unicode()] = static_cast<unsigned char>(b);
    }
    // Not registered with libxml2 (that would change every conversion in the
    // process): handed to the parsers and the writers here only.
    static char name[] = "WINDOWS-1251";
    t->handler.name = name;
    t->handler.input = &codePageToUtf8;
    t->handler.output = &utf8ToCodePage;
    return t;
  }();
  return *table;
}

namespace {

// On entry outlen and inlen hold the room and the bytes offered; on return, the bytes written and
// consumed. A full output is no error: the loop stops before the character that does not fit.
int codePageToUtf8(unsigned char* out, int* outlen, const unsigned char* in, int* inlen) {
  if (in == nullptr || out == nullptr) {
    *outlen = 0;
    *inlen = 0;
    return 0;
  }
  const char16_t* const unicode = codePage().toUnicode;
  unsigned char* o = out;
  unsigned char* const outEnd = out + *outlen;
  const unsigned char* i = in;
  const unsigned char* const inEnd = in + *inlen;
  int result = 0;
  while (i < inEnd) {
    const unsigned char b = *i;
    if (b < 0x80) {
      if (o == outEnd) break;
      *o++ = b;
    } else {
      const char16_t u = unicode[b];
      if (u == 0) {
        result = -2;
        break;
      }
      // Two bytes reach up to U+07FF: 0xC0 is U+0410 and becomes D0 90. The euro sign, 0x88, is
      // U+20AC and takes three: E2 82 AC.
      if (u < 0x800) {
        if (outEnd - o < 2) break;
        *o++ = static_cast<unsigned char>(0xC0 | (u >> 6));
      } else {
        if (outEnd - o < 3) break;
        *o++ = static_cast<unsigned char>(0xE0 | (u >> 12));
        *o++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
      }
      *o++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
    }
    ++i;
  }
  *outlen = int(o - out);
  *inlen = int(i - in);
  return result < 0 ? result : *outlen;
}

int utf8ToCodePage(unsigned char* out, int* outlen, const unsigned char* in, int* inlen) {
  if (in == nullptr || out == nullptr) {
    *outlen = 0;
    *inlen = 0;
    return 0;
  }
  const unsigned char* const bytes = codePage().fromUnicode;
  unsigned char* o = out;
  unsigned char* const outEnd = out + *outlen;
  const unsigned char* i = in;
  const unsigned char* const inEnd = in + *inlen;
  int result = 0;
  while (i < inEnd && o < outEnd) {
    const unsigned char c = *i;
    if (c < 0x80) {
      *o++ = c;
      ++i;
      continue;
    }
    const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (length == 0 || c >= 0xF8) {
      result = -2;  // not UTF-8: a tree never holds such bytes
      break;
    }
    if (inEnd - i < length) {
      result = -3;  // the rest of the character comes with the next bytes
      break;
    }
    // The shift strips the length bits from the lead byte: for D0 90 the mask is 0x1F, giving
    // 0x10, then 0x410, which the table turns into 0xC0.
    char32_t u = c & (0x7F >> length);
    for (int k = 1; k < length; ++k) u = (u << 6) | (i[k] & 0x3F);
    if (u >= 0xE0000 && u <= 0xE007F) {
      i += length;
      continue;
    }
    // The table ends at U+FFFF, so a character beyond it must not be used as an index.
    const unsigned char b = u < 0x10000 ? bytes[u] : 0;
    if (b == 0) {
      result = -2;  // written as a character reference by the caller
      break;
    }
    *o++ = b;
    i += length;
  }
  *outlen = int(o - out);
  *inlen = int(i - in);
  // Even with a negative result both counts are set, and inlen stops just before the character
  // that could not be converted.
  return result < 0 ? result : *outlen;
}

}  // namespace

// The name must match kEncoding exactly, letter case included; any other spelling goes to
// libxml2's lookup, which gives null for an encoding it does not know.
xmlCharEncodingHandlerPtr handlerOf(const char* encoding) {
  if (std::strcmp(encoding, kEncoding) == 0) return const_cast<xmlCharEncodingHandler*>(&codePage().handler);
  return xmlFindCharEncodingHandler(encoding);
}


}  // namespace xmlinternal
