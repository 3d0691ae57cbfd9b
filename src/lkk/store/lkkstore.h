#pragma once
// The ЛКК store, formal control and portal exchange as the ЛКК forms use them.
#include <QString>

// Writes the decision in the forms (mode 3: the annulment of
// frmReshenieLKKNullEnd) to the ЛКК store; newNumber receives its Number.
QString SaveLKKToDB(double mode, int& newNumber);

// The formal control of the decision in the forms; mode 1 adds the portal's
// check (the decision form's CheckLKK_ZKF). LKKCheckOK tells the outcome;
// "0" or "1" + reason.
QString CheckLKK(double mode);

// Installs the routines above, the finder, the portal's pre-check and the
// submission dialog into the hooks of the ЛКК forms.
void InstallLKKStoreHooks();
