#pragma once
// The stores' code page, windows-1251, as the streamed stores read and
// write it: tables both ways and the libxml2 encoding handler made of them.
// Knows bytes and characters only.
#include <libxml/encoding.h>

namespace xmlinternal {

// Windows-1251 for the streamed stores, converted here rather than through
// iconv, which costs a streamed pass more than the parsing itself. It gives
// the bytes iconv gives: the byte 0x98 has no character and stops a read as
// iconv's does; writing, a character outside the code page is handed back
// (to be written as a character reference, as libxml2 writes it), and the
// Unicode tag characters U+E0000..U+E007F are left out as iconv leaves them
// out.
struct CodePage {
  char16_t toUnicode[256];
  unsigned char fromUnicode[0x10000];  // 0: not in the code page
  xmlCharEncodingHandler handler;
};

const CodePage& makeCodePage();
// The one table (made on first use).
inline const CodePage& codePage() {
  static const CodePage& table = makeCodePage();
  return table;
}

// The handler of an encoding: windows-1251 from here, another one from libxml2.
xmlCharEncodingHandlerPtr handlerOf(const char* encoding);

}  // namespace xmlinternal
