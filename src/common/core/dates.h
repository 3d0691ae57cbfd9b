#pragma once
// Dates and the Bulgarian identifiers (ЕГН, ЛНЧ, БУЛСТАТ/ЕИК) and the series letter.
#include <QByteArrayView>
#include <QString>

// The number a text begins with, as typed boxes are read: blanks are passed
// over, a sign and digits (and a decimal part) are taken up to the first other
// character; a text that does not begin with a number reads as 0.
double LeadingNumber(const QString& text);
// The same of a text given as UTF-8 bytes, read in place.
double LeadingNumberUtf8(QByteArrayView utf8);
// The whole part of LeadingNumber where an int holds it; 0, as for a text
// that is no number, where it does not (a store may hold any text).
int LeadingNumberAsInt(const QString& text);

// "0" a calendar date, "2" not one, "1"+description after a failure.
QString CheckDate(const QString& day, const QString& month, const QString& year);
// "1" when the second date lies before the first, "0" otherwise, "1"+description after a failure.
QString CompareDates(const QString& d1, const QString& m1, const QString& y1, const QString& d2,
                     const QString& m2, const QString& y2);
// 0 valid, 1 invalid, 2 empty.
int CheckEGN(const QString& egn);
// birthDate receives "yyyy-mm-dd"; returns "0" or "1"+description.
QString BirthDateFromEGN(const QString& egn, QString& birthDate);
// 0 valid, 1 invalid, 2 empty.
int CheckBulstat(const QString& bulstat);
// The series letter in the other alphabet (toCyrillic 0: to Latin).
QString ConvSeria(const QString& letter, int toCyrillic);
// "0" when the first character is a Latin or Cyrillic letter, "1" otherwise.
// An empty text is an invalid argument (throws std::invalid_argument).
QString NotLetter(const QString& ch);
