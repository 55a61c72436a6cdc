#pragma once

#include "paste/pastestate.h"

/// Rebuilds the big file from the pieces in one directory.
void pastefromdir(PasteState& state);
