#pragma once
// The printed ЛКК decision as a window: the decision entry form and the print
// view of a stored decision share it row by row.
#include <vector>

#include "platform/ui/form.h"

// The controls of the decision entry form (frmReshLKK) in tab order.
const std::vector<ControlSpec>& DecisionFormLayout();
// The controls of the print view (frmPrintReshLKK): the search row on the
// window, the decision read-only in Frame1.
const std::vector<ControlSpec>& DecisionPrintLayout();

// Design sizes (twips), also restored when the decision form is cleared.
constexpr int kReshFormWidth = 12150;
constexpr int kReshFormHeight = 16000;
// The insured person's summary and the lower half below it: the summary is a
// thin strip until the insured-person dialog fills it.
constexpr int kOsigurenHeight = 135;
constexpr int kOsigurenHeightFilled = 1350;
constexpr int kFrame2Top = 9240;
constexpr int kFrame2TopFilled = 10150;
