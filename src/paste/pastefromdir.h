#pragma once

#include "paste/pastestate.h"

namespace tandrel::paste {

/// Rebuilds the big file from the pieces in one directory.
void pastefromdir(PasteState& state);

}  // namespace tandrel::paste
