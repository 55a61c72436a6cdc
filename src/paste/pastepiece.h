#pragma once

#include "paste/pastestate.h"

namespace tandrel::paste {

/// Reads the first 15 bytes of the piece at `path` into PieceHeader; a
/// failure (a file shorter than a header too) ends the program with the
/// run-time error report.
void readheader(std::string_view path);
/// Announces the data of the accepted piece at the piece path and appends it
/// to the rebuilt file.
void pastepiece(const PasteState& state);

}  // namespace tandrel::paste
