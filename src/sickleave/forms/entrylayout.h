#pragma once
#include <vector>

#include "platform/ui/form.h"

// The controls of the sick-leave entry form in tab order, positions in twips.
const std::vector<ControlSpec>& EntryFormLayout();

// Design size of the entry form (twips), also restored when it is cleared.
constexpr int kEntryFormWidth = 12060;
constexpr int kEntryFormHeight = 15255;
constexpr int kFrameEGNHeight = 900;
constexpr int kFrameMedTop = 5760;
