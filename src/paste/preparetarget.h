#pragma once

#include "paste/pastestate.h"

/// Builds the rebuilt-file path, clears the way for it (asking before an
/// existing file is deleted) and sets SourceDir, SourceName and SourceExt from
/// it. Keeping the existing file ends the program with exit code 0.
void preparetarget(PasteState& state);
