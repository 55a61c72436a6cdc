#pragma once
// The questions both paste modes ask: the big file's name, the directory
// that receives it, and the preparation of its path.

#include <string_view>

#include "paste/pastestate.h"

namespace tandrel::paste {

/// Asks for the name of the big file to rebuild; an empty answer sets the stop flag.
void askbigname(PasteState& state);
/// Asks for the directory that receives the rebuilt file until an existing
/// one is given; a cancelled answer sets the stop flag.
void askdestdir(PasteState& state);

/// Where the pieces of a paste are read from.
enum class PiecePlace {
    DiskDrive,  ///< the root of the disk drive, whose disks change as the paste goes
    Directory,  ///< one directory
};

/// Builds the rebuilt-file path and sets SourceDir, SourceName and SourceExt
/// from it; refuses (setting the stop flag, nothing written or deleted) a
/// rebuilt-file path or a path of the pieces in `place` (a directory with its
/// closing backslash, or a drive root) longer than 79 characters, a rebuilt
/// file that would be one of the pieces or their checksum file and, for the
/// disk drive, a destination on that drive. Then clears the way for it,
/// asking before an existing file is deleted; keeping that file ends the
/// program with exit code 0.
void preparetarget(PasteState& state, std::string_view place, PiecePlace from);

}  // namespace tandrel::paste
