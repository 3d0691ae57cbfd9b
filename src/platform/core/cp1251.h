#pragma once
// Windows-1251: the code page of the key codes, the stores, the ICD list and
// the report files.
#include <QByteArray>
#include <QChar>
#include <QString>

namespace cp1251 {

// The windows-1251 code of a character, or -1 when the code page has none.
int code(QChar ch);
// The character of a windows-1251 code (0..255).
QChar toChar(int code);

// Encodes text. A character outside the code page becomes '?' and sets *lossless
// to false when given.
QByteArray encode(const QString& text, bool* lossless = nullptr);
QString decode(const QByteArray& bytes);

// Upper and lower case by the code page's letters (Cyrillic included).
int upper(int code);
int lower(int code);

}  // namespace cp1251
