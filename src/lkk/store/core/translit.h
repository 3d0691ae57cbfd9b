#pragma once
// The field encoder of the ЛКК portal requests: every character becomes "~"
// and a token (a Latin letter between two "!", a Bulgarian letter in Latin
// transliteration, anything else itself).
#include <QString>

QString TranslitLKK(const QString& text);
// The transliteration of one character (a Bulgarian letter or a digit); any
// other text comes back unchanged.
QString LoadDictArr(const QString& ch);

// A value made safe for a query string: UTF-8, every byte other than the
// unreserved A-Z a-z 0-9 - . _ ~ as %XX, so no typed "&", "=", "#" or blank
// can add, change or cut off a parameter. The portal's decoding gives back
// the value exactly.
QString PercentEncoded(const QString& value);
