#pragma once
// A realistic full store for the benchmark: sick leaves with varied Cyrillic
// texts (issues, corrections and annulments) and an insured-person store.
#include <QString>

namespace StoreGen {

// Writes a sick-leave store of records numbered 1..count to path; with
// unexported no record is marked exported (the bulk export's store).
bool WriteSickLeaves(const QString& path, int count, unsigned seed, bool unexported = false);
// Writes a ЛКК decision store of decisions numbered 1..count to path, in the
// record layout of the store's own writer (every fiftieth record an annulment).
bool WriteDecisions(const QString& path, int count, unsigned seed);
// The certificate number of decision n.
QString DecisionOf(int n);
// Writes an insured-person store of count people to path.
bool WritePersons(const QString& path, int count, unsigned seed);
// The sick-leave number and the identifier of record n / person n.
QString NumberOf(int n);
QString EgnOf(int n);

}  // namespace StoreGen
