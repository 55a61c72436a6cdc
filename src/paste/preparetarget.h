#pragma once

#include <string_view>

#include "paste/pastestate.h"

namespace tandrel::paste {

/// Builds the rebuilt-file path and sets SourceDir, SourceName and SourceExt
/// from it; refuses (setting the stop flag, nothing written or deleted) a
/// rebuilt-file path or a path of the pieces in `place` (a directory with its
/// closing backslash, or a drive root) longer than 79 characters, and a
/// rebuilt file that would be one of the pieces. Then clears the way for it,
/// asking before an existing file is deleted; keeping that file ends the
/// program with exit code 0.
void preparetarget(PasteState& state, std::string_view place);

}  // namespace tandrel::paste
