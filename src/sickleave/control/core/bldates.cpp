/*
 * Reads rows of one-character boxes as texts, numbers and dates for the rules. Day, Month and Year
 * cut a six-box row into the parts that ValidDate, Earlier and DateText share: 3 1 0 1 2 4 reads
 * as 31, 01 and 2024. ToDate turns the text DateText makes into a QDate.
 */
#include "sickleave/control/core/bldates.h"

#include "common/core/dates.h"

namespace BLRows {

QString Box(const QStringList& row, int i) { return row.value(i); }

QString RowText(const QStringList& row) {
  QString s;
  for (const QString& b : row) s += b.trimmed();
  return s;
}

QString Joined(const QStringList& row) { return row.join(QString()); }

double Number(const QString& text) { return LeadingNumber(text); }

// This is not the number the row spells: boxes 1 and 4 give 5 here, while Number(Joined(row))
// gives 14.
double BoxSum(const QStringList& row) {
  double sum = 0;
  for (const QString& b : row) sum += Number(b);
  return sum;
}

bool NoneEmpty(const QStringList& row) {
  for (const QString& b : row)
    if (b.trimmed().isEmpty()) return false;
  return true;
}

bool Complete(const QStringList& row) {
  for (const QString& b : row)
    if (b.isEmpty()) return false;
  return true;
}

bool Filled(const QStringList& row) {
  for (const QString& b : row)
    if (!b.isEmpty()) return true;
  return false;
}

namespace {
QString Day(const QStringList& r) { return Box(r, 0) + Box(r, 1); }
QString Month(const QStringList& r) { return Box(r, 2) + Box(r, 3); }
QString Year(const QStringList& r) { return QStringLiteral("20") + Box(r, 4) + Box(r, 5); }
}  // namespace

bool ValidDate(const QStringList& row) { return CheckDate(Day(row), Month(row), Year(row)) == QLatin1String("0"); }

bool Earlier(const QStringList& a, const QStringList& b) {
  // CompareDates answers "1" when its second date lies before its first.
  return CompareDates(Day(b), Month(b), Year(b), Day(a), Month(a), Year(a)) == QLatin1String("1");
}

QString DateText(const QStringList& row) {
  return Year(row) + QLatin1Char('-') + Month(row) + QLatin1Char('-') + Day(row);
}

QDate ToDate(const QString& text) {
  if (text.size() != 10) return {};
  return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

QDate BirthDateOfEGN(const QString& egn) {
  if (CheckEGN(egn) != 0) return {};
  QString birth;
  BirthDateFromEGN(egn, birth);
  return ToDate(birth);
}

int WholeMonths(const QDate& birth, const QDate& at) {
  int months = (at.year() - birth.year()) * 12 + (at.month() - birth.month());
  // From the 31st of one month to the 28th of the next is 1 - 1 = 0 whole months.
  if (at.day() < birth.day()) --months;
  return months;
}

}  // namespace BLRows
