#pragma once

#include "paste/pastestate.h"

namespace tandrel::paste {

/// Asks for the directory that receives the rebuilt file until an existing
/// one is given; a cancelled answer sets the stop flag.
void askdestdir(PasteState& state);

}  // namespace tandrel::paste
