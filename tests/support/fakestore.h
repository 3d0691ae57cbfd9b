#pragma once
// Stand-ins for the sick-leave store's hooks: each call is noted in order
// and answers what the test set. The number-range store stays the real one.
#include <QString>
#include <QStringList>
#include <functional>

struct FakeBLStore {
  QStringList calls;  // "LoadBLFromDB KelvatchNumber=…", "SaveBLToDB 1", "SaveOsigurenDB", "SetBLExported 2 7", ...
  QString loadResult = QStringLiteral("2");  // not found
  int loadAnnulled = 0;
  int nullFound = 0;
  QString saveResult = QStringLiteral("0");
  int newNumber = 7;
  QString personResult = QStringLiteral("0");
  QString exportedResult = QStringLiteral("0<RowNumber/>");
  // Runs inside the look-up, as the real reader lays a found record into the forms.
  std::function<void()> onLoad;

  void install();
};
