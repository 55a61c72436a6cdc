#pragma once

#include "paste/pastestate.h"

/// Rebuilds the big file from a series of disks, one piece on each.
void pastefromdisks(PasteState& state);
