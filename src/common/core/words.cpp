#include "common/core/words.h"

#include <QStringList>
#include <cmath>

namespace {

const char* const kUnits[10] = {"", "един", "два", "три", "четири", "пет", "шест", "седем", "осем", "девет"};
const char* const kUnitsFem[10] = {"", "една", "две", "три", "четири", "пет", "шест", "седем", "осем", "девет"};
const char* const kTens[10] = {"",         "",          "двадесет",   "тридесет",  "четиридесет",
                               "петдесет", "шестдесет", "седемдесет", "осемдесет", "деветдесет"};
const char* const kTeens[10] = {"десет",      "единадесет",  "дванадесет",   "тринадесет",  "четиринадесет",
                                "петнадесет", "шестнадесет", "седемнадесет", "осемнадесет", "деветнадесет"};
const char* const kHundreds[10] = {"",          "сто",        "двеста",      "триста",     "четиристотин",
                                   "петстотин", "шестстотин", "седемстотин", "осемстотин", "деветстотин"};

QString U8(const char* s) { return QString::fromUtf8(s); }

// Whether a joining "и" goes before a group of this value that follows a larger one:
// below 10, a whole ten below 100, or a whole hundred.
bool JoinsWithI(qint64 v) { return v < 10 || (v < 100 && v % 10 == 0) || v % 100 == 0; }

QString WholeWords(qint64 w);

QString GroupWords(qint64 group, bool feminine) {
  QString words;
  Hundreds(int(group), words, feminine);
  return words;
}

// The words of a whole number without the zero word (empty for 0).
QString WholeWords(qint64 w) {
  const qint64 u = w % 1000;
  const qint64 t = (w / 1000) % 1000;
  const qint64 mAll = w / 1000000;
  const qint64 m = mAll >= 2 ? mAll % 1000 : 0;
  const qint64 b = w / 1000000000;

  QStringList parts;
  if (b == 1) {
    parts << U8("един милиард");
  } else if (b > 1) {
    // A thousand milliards and more are told as a whole number of milliards.
    parts << (b < 1000 ? GroupWords(b, false) : WholeWords(b)) << U8("милиарда");
  }
  if (m != 0 && b != 0 && t == 0 && JoinsWithI(m)) parts << U8("и");
  if (mAll == 1 || m == 1) {
    parts << U8("един милион");
  } else if (m != 0) {
    parts << GroupWords(m, false) << U8("милиона");
  }
  if (t != 0 && (b != 0 || mAll != 0) && u == 0 && JoinsWithI(t)) parts << U8("и");
  if (t == 1) {
    parts << U8("хиляда");
  } else if (t != 0) {
    parts << GroupWords(t, true) << U8("хиляди");
  }
  if (u != 0) {
    if ((b != 0 || mAll != 0 || t != 0) && (u <= 100 || u % 100 == 0)) parts << U8("и");
    parts << GroupWords(u, false);
  }
  return parts.join(QLatin1Char(' '));
}

}  // namespace

void Hundreds(int group, QString& words, bool feminine) {
  const int h = (group / 100) % 10, t = (group / 10) % 10, u = group % 10;
  QStringList parts;
  if (h > 0) parts << U8(kHundreds[h]);
  if (t == 1) {
    if (h > 0) parts << U8("и");
    parts << U8(kTeens[u]);
  } else if (t >= 2) {
    if (h > 0 && u == 0) parts << U8("и");
    parts << U8(kTens[t]);
  }
  if (t != 1 && u > 0) {
    if (h > 0 || t > 0) parts << U8("и");
    parts << U8(feminine ? kUnitsFem[u] : kUnits[u]);
  }
  words = parts.join(QLatin1Char(' '));
}

QString NumToWords(double value) {
  if (value == 0) return U8("нула");
  if (value < 0) return U8("минус ") + NumToWords(-value);
  // Beyond what the words can tell (and what a whole number can hold): figures.
  if (!std::isfinite(value) || value >= 1e15) return QString::number(value, 'f', 0);
  qint64 whole = qint64(std::floor(value));
  // Hundredths round half to even (the default rounding mode).
  qint64 cents = qint64(std::nearbyint((value - double(whole)) * 100));
  if (cents == 100) {  // 0.999 is a whole unit, not "100 ст."
    ++whole;
    cents = 0;
  }
  const QString words = WholeWords(whole);
  if (cents == 0) return words;
  if (words.isEmpty()) return QString::number(cents) + U8(" ст.");
  return words + U8(" лв. и ") + QString::number(cents) + U8(" ст.");
}
