#pragma once
// The text encoding of every free-text value that goes to the portal: each
// character becomes one unit that starts with "~" — a Latin letter "!x!", a
// Bulgarian letter its Latin rendering (capitals for a capital), anything else
// the character itself — so the query carries no Cyrillic and the portal can
// restore the typed letters. The ЛКК requests use the same encoding.
#include <QString>

// One character that is not a Latin letter: its rendering from the letter
// table (exact case), or the character itself.
QString TranslitChar(char32_t c);

// The whole text, one unit per character; an empty text stays empty.
QString TranslitText(const QString& text);
