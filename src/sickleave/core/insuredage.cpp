#include "sickleave/core/insuredage.h"

#include <QDate>

#include "common/core/dates.h"

bool AgeFromEGN(const QString& egnWithKind, const QString& issueDate, QString& age) {
  age.clear();
  if (!egnWithKind.endsWith(QLatin1Char('0'))) return false;
  QString birthText;
  BirthDateFromEGN(egnWithKind, birthText);
  const QDate birth = QDate::fromString(birthText, QStringLiteral("yyyy-MM-dd"));
  const QDate issued = QDate::fromString(issueDate, QStringLiteral("yyyy-MM-dd"));
  if (!birth.isValid() || !issued.isValid()) return true;
  // Month boundaries passed; the month of the birthday counts only from the birthday on.
  int months = (issued.year() - birth.year()) * 12 + issued.month() - birth.month();
  if (issued.month() == birth.month() && issued.day() < birth.day()) --months;
  if (months < 0) return true;
  const int years = months / 12;
  if (years > 99) return true;  // two boxes cannot hold it
  age = QStringLiteral("%1").arg(years, 2, 10, QLatin1Char('0'));
  return true;
}
