#pragma once
#include <QString>

// The correction form's data as the formal control requires them in correction
// mode (number, institution, reason): the first message, or the empty text.
QString CorrectionFormProblem();
