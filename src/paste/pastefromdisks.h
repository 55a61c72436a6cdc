#pragma once

#include "paste/pastestate.h"

namespace tandrel::paste {

/// Rebuilds the big file from a series of disks, one piece on each.
void pastefromdisks(PasteState& state);

}  // namespace tandrel::paste
