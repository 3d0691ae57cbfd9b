#pragma once
// Marks set on a stored sick leave after it was written: submitted to the
// portal, and printed. Neither creates the store; neither saves anything when
// no record matched or the store could not be read.
#include <QString>

// With code 2, sets Exported of the first record with that Number to "2".
// "0" and the record's XML text, or "1" and the reason (no such record, another
// code, a store that cannot be read or is kept by another copy).
QString SetBLExported(double code, int number);

// Counts one more printing of every record with that Number and stamps the
// date and time of this one. "0" (also when no record has the number), or "1"
// and the reason.
QString SetBLPrinted(int number);
