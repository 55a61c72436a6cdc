#pragma once

#include "paste/pastestate.h"

namespace tandrel::paste {

/// Asks for the name of the big file to rebuild; an empty answer sets the stop flag.
void askbigname(PasteState& state);

}  // namespace tandrel::paste
