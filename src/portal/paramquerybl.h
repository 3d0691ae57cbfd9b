#pragma once
// The sick leave in the forms as the portal's 99-parameter request: the entry
// form, its insured-person and notes dialogs, in correction and annulment mode
// the correction form, the work mode, the registration and the clock. Built
// anew for every request.
#include <QString>
#include <QStringList>

// The 99 values as the portal must receive them (before percent-encoding).
QStringList ParamValuesBL();

// "?1=…&99=Yovra_WIN_ZKFS", each value percent-encoded.
QString ParamQueryBL();
