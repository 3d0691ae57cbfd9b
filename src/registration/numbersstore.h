#pragma once
// The store of the institution's ranges of sick-leave numbers
// (Yovra/ServiceFolder/YovraNumbers.xml) and the next free number. Every
// routine sees only the ranges of the current institution (ClientMedInsRegNumber)
// and opens the file afresh.
#include <QString>
#include <memory>

class StoreChange;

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

// A number handed out by GetNextNum, kept for one sick leave while it is
// stored, so that two copies of the program on one data folder never store
// two sick leaves under it: the ranges store stays locked from claim() until
// record() or the end of the object, and every change of the store (in any
// copy) waits for that lock.
class NumberClaim {
 public:
  NumberClaim();
  ~NumberClaim();
  NumberClaim(const NumberClaim&) = delete;
  NumberClaim& operator=(const NumberClaim&) = delete;

  enum class Result { Held, Taken, Failed };
  // Held when number (with or without its series letter) is not yet used in
  // range diapNum of the current institution (it lies after the range's last
  // used number): the lock is then held. Taken when it is used (another copy
  // stored it or closed the range meanwhile); Failed when the store cannot be
  // had. why tells the reason.
  Result claim(const QString& number, int diapNum, QString& why);
  // Records lastNumber as the last used number of range diapNum, as
  // SaveLastUsedNum does (under the lock still held, if any), and lets the
  // lock go. "0" or "1"+description.
  QString record(const QString& lastNumber, int diapNum);

 private:
  std::unique_ptr<StoreChange> change_;
};
