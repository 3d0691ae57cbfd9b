/*
 * Passes the ЛКК encoding on to the portal's shared transliteration.
 */
#include "lkk/store/core/translit.h"

#include <QList>

#include "portal/core/translit.h"

QString TranslitLKK(const QString& text) { return TranslitText(text); }

QString LoadDictArr(const QString& ch) {
  // Counted in code points, so a surrogate pair is one character.
  const QList<uint> code = ch.toUcs4();
  return code.size() == 1 ? TranslitChar(char32_t(code[0])) : ch;
}
