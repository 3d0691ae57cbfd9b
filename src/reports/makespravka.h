#pragma once
#include <QString>

// Builds the report of the kind over the sick-leave store and shows it in the
// report window, modal; returns when the window is closed. "0" a record
// passed the selection, "2" none did, "1"+description on a failure (the
// report is then not shown).
QString MakeSpravka(const QString& kind, const QString& value1, const QString& value2, const QString& value3);
