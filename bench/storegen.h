#pragma once
// A realistic full store for the benchmark: sick leaves with varied Cyrillic
// texts (issues, corrections and annulments) and an insured-person store.
#include <QString>

namespace StoreGen {

// Writes a sick-leave store of records numbered 1..count to path.
bool WriteSickLeaves(const QString& path, int count, unsigned seed);
// Writes an insured-person store of count people to path.
bool WritePersons(const QString& path, int count, unsigned seed);
// The sick-leave number and the identifier of record n / person n.
QString NumberOf(int n);
QString EgnOf(int n);

}  // namespace StoreGen
