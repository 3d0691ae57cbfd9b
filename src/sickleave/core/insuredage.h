#pragma once
#include <QString>

// The age in whole years of the person whose ЕГН begins egnWithKind, at the
// issue date (yyyy-mm-dd), as the two characters of the age boxes ("05" for a
// child of five and a half). Returns false for an identifier that is not an
// ЕГН (kind digit other than "0"): the age boxes are then left as they are.
// When the age cannot be computed (no valid birth date or issue date, a birth
// after the issue date, a hundred years or more) age is empty.
bool AgeFromEGN(const QString& egnWithKind, const QString& issueDate, QString& age);
