#pragma once

#include "paste/pastestate.h"

/// Asks for the directory that receives the rebuilt file until an existing
/// one is given; a cancelled answer sets the stop flag.
void askdestdir(PasteState& state);
