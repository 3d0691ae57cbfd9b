#pragma once
// The store of the institution's ranges of sick-leave numbers
// (Yovra/ServiceFolder/YovraNumbers.xml) and the next free number. Every
// routine sees only the ranges of the current institution (ClientMedInsRegNumber)
// and opens the file afresh.
#include <QString>

// Appends a new range (11 digits each, no series letter). "0" or "1"+description.
QString SaveDiapNum(const QString& fromNum, const QString& toNum);

// "0" when the new range shares no number with a stored range of the institution,
// "1Припокриване на номера от диапазон №" and the stored range's number when it
// does, "1"+description after a failure.
QString CheckDiapOverlap(const QString& fromNum, const QString& toNum);

// The next free number (11 digits, no series letter) of the first open range in
// store order, or an empty text when no range is open. diapNum receives the
// range's number and is left alone when none is open. Nothing is reserved.
// A store that cannot be read throws std::runtime_error with the reason.
QString GetNextNum(int& diapNum);

// freeCount receives the numbers still free in the open ranges (the sum so far
// after a failure). "0" or "1"+description.
QString CountFreeNums(int& freeCount);

// Records lastNumber as the last used number of range diapNum of the current
// institution. "0" or "1"+description.
QString SaveLastUsedNum(const QString& lastNumber, int diapNum);
