#pragma once
// The field encoder of the ЛКК portal requests: every character becomes "~"
// and a token (a Latin letter between two "!", a Bulgarian letter in Latin
// transliteration, anything else itself). It is the sick-leave requests'
// encoder under the names the ЛКК submission uses.
#include <QString>

QString TranslitLKK(const QString& text);
// The transliteration of one character (a Bulgarian letter or a digit); any
// other text comes back unchanged.
QString LoadDictArr(const QString& ch);
