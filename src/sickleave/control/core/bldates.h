#pragma once
// Rows of one-character boxes and the dates typed into them, as the formal
// control reads them: d d m m y y, the year of the 2000s.
#include <QDate>
#include <QString>
#include <QStringList>

namespace BLRows {

// The box texts, each trimmed, joined in order.
QString RowText(const QStringList& row);
// The box texts joined as typed.
QString Joined(const QStringList& row);
// The box at index i as typed (an absent box reads empty).
QString Box(const QStringList& row, int i);
// The number a text begins with (0 for none): a box or joined boxes read as a number.
double Number(const QString& text);
// The numbers of the boxes, each read on its own, added up.
double BoxSum(const QStringList& row);
// No box is empty after trimming.
bool NoneEmpty(const QStringList& row);
// No box's text is empty (a blank counts as typed).
bool Complete(const QStringList& row);
// Some box's text is not empty.
bool Filled(const QStringList& row);
// A calendar date: the day, month and "20" with the two year boxes, as typed.
bool ValidDate(const QStringList& row);
// a lies strictly before b (each read as day, month, "20" and the year boxes).
bool Earlier(const QStringList& a, const QStringList& b);
// The date as yyyy-mm-dd: "20", the year, month and day boxes as typed ("20--" when empty).
QString DateText(const QStringList& row);

// A yyyy-mm-dd text as a calendar date (invalid when it is none).
QDate ToDate(const QString& text);
// The birth date of a valid ЕГН; invalid for anything else (empty, ЛНЧ-like, bad check digit).
QDate BirthDateOfEGN(const QString& egn);
// Whole months of age at a date: one month less while the day of the date is
// before the day of birth.
int WholeMonths(const QDate& birth, const QDate& at);

}  // namespace BLRows
