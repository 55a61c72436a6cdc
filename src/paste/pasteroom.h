#pragma once
// Room for the rebuilt file of a directory paste, before it is made: the
// pieces tell how many bytes it will hold, and the destination must take a
// file of that size and have that much free.

#include <string_view>

#include "paste/pastestate.h"

namespace tandrel::paste {

/// Returns when the destination directory can take the rebuilt file of the
/// pieces in `place` (a directory with its closing backslash): a file of
/// that size on its drive, and the free space for it. Otherwise says so,
/// waits for ENTER and ends the program with exit code 0. The size is what
/// the pieces tell before the paste starts: pieces 1, 2 ... as the series
/// reader finds them, up to the one flagged last; one that is missing,
/// foreign or too short ends the count there (the paste then stops at it).
void check_room(const PasteState& state, std::string_view place);

}  // namespace tandrel::paste
