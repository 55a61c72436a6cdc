#pragma once
// The file a cut reads: resolved once from its name and held open until the
// cut ends, so that a name that comes to mean another file on the way can
// never put that file's data into the pieces.

#include <string>
#include <string_view>

#include "platform/files/files.h"

namespace tandrel::cut {

struct HeldSource {
    platform::FileHandle file;  ///< open for reading
    platform::FileInfo info;    ///< what it was when it was opened
    std::string hostpath;       ///< the host file its DOS name led to
    std::string hostname;       ///< its own host name, as its DOS name led to it
};

/// Opens the file at the DOS path for reading into `source`; a failure ends
/// the program with the run-time error report.
void holdsource(std::string_view path, HeldSource& source);
/// True when the DOS path leads to the held file itself (device and inode).
bool leadsto(std::string_view path, const HeldSource& source);
/// True while the host name the source was found by still leads to the held
/// file: false once it was removed, renamed or replaced (an 8.3 alias that
/// came to mean another file meanwhile does not matter).
bool stillnamed(const HeldSource& source);

}  // namespace tandrel::cut
