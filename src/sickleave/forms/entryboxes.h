#pragma once
// Writing a text into a row of one-character boxes (CharAt, SpreadOverRow).
#include "common/ui/boxrows.h"
