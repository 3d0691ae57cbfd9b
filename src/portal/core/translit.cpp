#include "portal/core/translit.h"

#include <QHash>

namespace {

// Lower-case letters and their renderings; a capital maps to the capitals of
// its partner's rendering.
const QHash<char32_t, QString>& letterTable() {
  static const QHash<char32_t, QString> table = [] {
    static const struct {
      char16_t lower;
      const char* latin;
    } rows[] = {
        {u'а', "a"},  {u'б', "b"},  {u'в', "v"},   {u'г', "g"},  {u'д', "d"},  {u'е', "e"},
        {u'ж', "zj"}, {u'з', "z"},  {u'и', "i"},   {u'й', "j"},  {u'к', "k"},  {u'л', "l"},
        {u'м', "m"},  {u'н', "n"},  {u'о', "o"},   {u'п', "p"},  {u'р', "r"},  {u'с', "s"},
        {u'т', "t"},  {u'у', "u"},  {u'ф', "f"},   {u'х', "h"},  {u'ц', "c"},  {u'ч', "ch"},
        {u'ш', "sh"}, {u'щ', "sht"}, {u'ъ', "y"},  {u'ь', "x"},  {u'ю', "ju"}, {u'я', "ja"},
    };
    QHash<char32_t, QString> t;
    for (const auto& r : rows) {
      const QString latin = QString::fromLatin1(r.latin);
      t.insert(r.lower, latin);
      // The Bulgarian capitals lie 0x20 below their small letters (А..Я / а..я).
      t.insert(char32_t(r.lower - 0x20), latin.toUpper());
    }
    return t;
  }();
  return table;
}

bool isLatinLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

QString TranslitChar(char32_t c) {
  const auto& table = letterTable();
  const auto it = table.constFind(c);
  if (it != table.constEnd()) return *it;
  return QString::fromUcs4(&c, 1);
}

QString TranslitText(const QString& text) {
  QString out;
  // By code point, so a character beyond the basic plane stays one unit.
  for (const char32_t c : text.toUcs4()) {
    out += QLatin1Char('~');
    if (isLatinLetter(c)) {
      out += QLatin1Char('!');
      out += QChar(char16_t(c));
      out += QLatin1Char('!');
    } else {
      out += TranslitChar(c);
    }
  }
  return out;
}
