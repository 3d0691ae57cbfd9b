#pragma once
// Store look-ups and the store writer that the correction and annulment forms
// call. The parts that own them install them when the program
// starts; an empty hook means that part is not there yet.
#include <QString>
#include <functional>

namespace BLHooks {

// Has a stored record already replaced or annulled the sick leave with this
// number (for one insured person, or anyone when egnWithKind is empty)? found
// becomes -1 when so, 0 otherwise. Status string; a failure may be thrown.
inline std::function<QString(const QString& number, int& found, const QString& egnWithKind)> CheckBLNull;
// Lays the stored sick leave(s) matching the keys into the entry form; annulled
// becomes -1 when a loaded record is an annulment record. "0" found, "2" none,
// "1"+description on failure.
inline std::function<QString(const QString& field, const QString& value, int& annulled, const QString& egnWithKind,
                             const QString& institution)>
    LoadBLFromDB;
// Appends the sick leave in the forms to the store in the given mode (2 correction,
// 3 annulment, otherwise issue); newNumber receives the record's Number. Status string.
inline std::function<QString(double mode, int& newNumber)> SaveBLToDB;

// Adds or updates the insured person of the forms in the person store. Status string.
inline std::function<QString()> SaveOsigurenDB;
// With code 2 marks the record with that Number submitted; "0" + the record's
// XML text, or "1" + description. Status string.
inline std::function<QString(double code, int number)> SetBLExported;

// Tests: back to nothing installed.
inline void resetStoreHooks() {
  CheckBLNull = nullptr;
  LoadBLFromDB = nullptr;
  SaveBLToDB = nullptr;
  SaveOsigurenDB = nullptr;
  SetBLExported = nullptr;
}

}  // namespace BLHooks
