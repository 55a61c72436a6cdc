#pragma once

#include "paste/pastestate.h"

namespace tandrel::paste {

/// Announces the data of the accepted piece at the piece path and appends it
/// to the rebuilt file.
void pastepiece(const PasteState& state);

}  // namespace tandrel::paste
