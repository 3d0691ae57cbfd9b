#include "lkk/store/core/translit.h"

#include <QUrl>
#include <array>

namespace {

struct Row {
  const char16_t* source;
  const char* target;
};

// The thirty letters of the Bulgarian alphabet, then the digits.
constexpr std::array<Row, 40> kTable{{
    {u"а", "a"},  {u"б", "b"},  {u"в", "v"},  {u"г", "g"},   {u"д", "d"}, {u"е", "e"},  {u"ж", "zj"},
    {u"з", "z"},  {u"и", "i"},  {u"й", "j"},  {u"к", "k"},   {u"л", "l"}, {u"м", "m"},  {u"н", "n"},
    {u"о", "o"},  {u"п", "p"},  {u"р", "r"},  {u"с", "s"},   {u"т", "t"}, {u"у", "u"},  {u"ф", "f"},
    {u"х", "h"},  {u"ц", "c"},  {u"ч", "ch"}, {u"ш", "sh"},  {u"щ", "sht"}, {u"ъ", "y"}, {u"ь", "x"},
    {u"ю", "ju"}, {u"я", "ja"}, {u"1", "1"},  {u"2", "2"},   {u"3", "3"}, {u"4", "4"},  {u"5", "5"},
    {u"6", "6"},  {u"7", "7"},  {u"8", "8"},  {u"9", "9"},   {u"0", "0"},
}};

bool isAsciiLetter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

}  // namespace

QString LoadDictArr(const QString& ch) {
  for (const Row& row : kTable) {
    const QString source = QString::fromUtf16(row.source);
    if (ch == source) return QString::fromLatin1(row.target);
    if (ch == source.toUpper()) return QString::fromLatin1(row.target).toUpper();
  }
  return ch;
}

QString TranslitLKK(const QString& text) {
  QString result;
  result.reserve(text.size() * 3);
  for (QChar c : text) {
    result += QLatin1Char('~');
    if (isAsciiLetter(c))
      result += QLatin1Char('!') + c + QLatin1Char('!');
    else
      result += LoadDictArr(QString(c));
  }
  return result;
}

QString PercentEncoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }
