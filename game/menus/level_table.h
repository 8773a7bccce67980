#pragma once
// The level table lives in flow/level_table.h; this name is kept for code that still includes it.
#include "flow/level_table.h"
