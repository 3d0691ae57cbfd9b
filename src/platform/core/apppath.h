#pragma once
#include <QString>

// The folder of the running program, without a trailing separator. Every data
// file lives below it in the folder "Yovra".
QString AppPath();

// Tests point the program at a temporary folder; an empty text restores the real one.
void SetAppPathOverride(const QString& folder);
