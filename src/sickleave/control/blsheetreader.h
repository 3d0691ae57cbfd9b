#pragma once
// Reads the sick leave from the forms as they stand: the entry form, its
// insured-person and notes dialogs and, when asked, the correction form.
// Reading a dialog that is not loaded loads it (it then reads empty).
#include <array>

#include "sickleave/control/core/blsheet.h"

BLSheet ReadBLSheet(bool withCorrectionForm);
// The ticks of the notes rows 0 to 20.
std::array<int, 21> ReadNoteTicks();
