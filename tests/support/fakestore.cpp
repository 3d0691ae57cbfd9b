/*
 * Points the sick-leave store's hooks at one recorder, so a test can check which store calls the
 * forms made and in what order. The lambdas hold this object's address and read its fields at each
 * call, so it must outlive the hooks' use, and answers can be changed after install().
 */
#include "fakestore.h"

#include "sickleave/forms/blstorehooks.h"

void FakeBLStore::install() {
  BLHooks::LoadBLFromDB = [this](const QString& field, const QString& value, int& annulled, const QString&,
                                 const QString&) {
    calls << QStringLiteral("LoadBLFromDB %1=%2").arg(field, value);
    if (onLoad) onLoad();
    annulled = loadAnnulled;
    return loadResult;
  };
  BLHooks::CheckBLNull = [this](const QString& number, int& found, const QString&) {
    calls << QStringLiteral("CheckBLNull ") + number;
    found = nullFound;
    return QStringLiteral("0");
  };
  BLHooks::SaveBLToDB = [this](double mode, int& n) {
    calls << QStringLiteral("SaveBLToDB ") + QString::number(mode);
    // A number is handed out only when the answer starts with "0"; otherwise the caller's n stays
    // as it was.
    if (saveResult.startsWith(QLatin1Char('0'))) n = newNumber;
    return saveResult;
  };
  BLHooks::SaveOsigurenDB = [this] {
    calls << QStringLiteral("SaveOsigurenDB");
    return personResult;
  };
  BLHooks::SetBLExported = [this](double code, int number) {
    calls << QStringLiteral("SetBLExported %1 %2").arg(code).arg(number);
    return exportedResult;
  };
}
