/*
 * Judges the typed rows from their texts alone, without touching a form or keeping state. The
 * tests run in a fixed order and stop at the first failure, so moving one changes which message
 * the user sees. Lengths are measured on the joined row, while the digits of the number are tested
 * box by box.
 */
#include "sickleave/core/blnullrules.h"

#include "common/core/dates.h"

namespace {

// A row shorter than expected reads as empty boxes, so it fails the digit test instead of being
// indexed past its end.
QString Box(const QStringList& row, int i) { return i < row.size() ? row.at(i) : QString(); }

bool OneDigit(const QString& s) { return s.size() == 1 && s.at(0) >= QLatin1Char('0') && s.at(0) <= QLatin1Char('9'); }

bool DigitsFrom1To11(const QStringList& kelv) {
  // Box 0 holds the series letter, which the callers test themselves.
  for (int i = 1; i <= 11; ++i)
    if (!OneDigit(Box(kelv, i))) return false;
  return true;
}

QString Msg(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

QString AnnulmentInputProblem(const QStringList& kelv, const QStringList& institution, const QStringList& egn,
                              bool kindEGN, bool kindLNCH, const QString& reason) {
  if (egn.join(QString()).size() != 10) return Msg("Въведете идентификатор.");
  if (!kindEGN && !kindLNCH) return Msg("Изберете вид на идентификатора.");
  // An empty number has no series letter: it is a wrong series, not a failure.
  const QString joined = kelv.join(QString());
  if (joined.isEmpty() || NotLetter(joined.left(1)) != QLatin1String("0"))
    return Msg("Грешна серия на БЛ за анулиране!");
  if (!DigitsFrom1To11(kelv)) return Msg("Грешен номер на болничен лист за анулиране!");
  if (institution.join(QString()).size() != 10) return Msg("Непълен рег. номер на леч. заведение.");
  if (reason.trimmed().isEmpty()) return Msg("Не е въведена причина за анулиране на БЛ.");
  return QString();
}

QString CorrectionNumberProblem(const QStringList& kelv) {
  const QString series = Box(kelv, 0).left(1).toUpper();
  if (series != QLatin1String("E") && series != Msg("Е")) return Msg("Грешна серия на БЛ!");
  if (!DigitsFrom1To11(kelv)) return Msg("Грешен номер на болничен лист!");
  return QString();
}

QString CorrectionInputProblem(const QStringList& kelv, const QStringList& institution, const QString& reason) {
  const QString series = Box(kelv, 0).left(1).toUpper();
  // Latin E and P look the same on screen as Cyrillic Е and Р, so either alphabet passes.
  const QStringList allowed{QStringLiteral("E"), QStringLiteral("P"), Msg("Е"), Msg("Р")};
  if (!allowed.contains(series)) return Msg("Грешна серия на БЛ за анулиране!");
  if (!DigitsFrom1To11(kelv)) return Msg("Грешен номер на болничен лист за анулиране!");
  // Boxes 1 to 11 hold one digit each by now, so a total of twelve means a single character in box
  // 0.
  if (kelv.join(QString()).size() != 12) return Msg("Грешна дължина на номер на болничен лист!");
  if (institution.join(QString()).size() != 10) return Msg("Непълен рег. номер на леч. заведение.");
  if (reason.trimmed().isEmpty()) return Msg("Не е въведена причина за анулиране на БЛ.");
  return QString();
}

QString LatinSickLeaveNumber(const QString& joined) {
  // The parts 1 + 4 + 7 cover twelve characters exactly: E20240001234 gives E, 2024 and 0001234.
  // In a shorter text they would overlap and repeat characters.
  return ConvSeria(joined.left(1), 0) + joined.mid(1, 4) + joined.right(7);
}
