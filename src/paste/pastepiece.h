#pragma once

#include "paste/pastestate.h"

/// Announces the data of the accepted piece at the piece path and appends it
/// to the rebuilt file.
void pastepiece(const PasteState& state);
