#pragma once
// The checks of the typed data of the correction and annulment forms. Box rows
// arrive as the texts of their boxes, each trimmed; each check gives the first
// message that applies, or the empty text when all pass.
#include <QString>
#include <QStringList>

// Annulment form, "Запис": identifier, its kind, series, number, institution, reason.
QString AnnulmentInputProblem(const QStringList& kelv, const QStringList& institution, const QStringList& egn,
                              bool kindEGN, bool kindLNCH, const QString& reason);

// Correction form, leaving the last number box: the series letter (E of
// either alphabet) and the digits.
QString CorrectionNumberProblem(const QStringList& kelv);

// The correction form's data as the formal control requires them in
// correction mode: series E or P of either alphabet, digits, twelve characters,
// a full institution number and a reason.
QString CorrectionInputProblem(const QStringList& kelv, const QStringList& institution, const QString& reason);

// The joined number with its series letter in the Latin alphabet, as the
// store keeps it: the first character converted, characters 2 to 5 and the
// last seven.
QString LatinSickLeaveNumber(const QString& joined);
