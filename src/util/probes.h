#pragma once
// Probes of files, directories and drives.

#include <cstdint>
#include <string_view>

#include "platform/files/files.h"

namespace tandrel::util {

/// The name is an existing directory (a two-character name is tested with a backslash added).
bool isdir(std::string_view name);
/// The name is an existing file that is neither a directory nor a volume label.
bool fileexists(std::string_view name);
/// The file passes the check open (existing, read-write, 128-byte records).
bool canopen(std::string_view name);
/// The file opens for reading: an existing regular file, read-only or on a
/// write-protected medium included.
bool can_read(std::string_view name);
/// What the probe of a drive found.
enum class Protection {
    Writable,   ///< the probe file could be made (and was removed again)
    Protected,  ///< the medium cannot be written
    NoLetter,   ///< no drive letter was given: the fatal message is written
};
/// Whether the medium in the drive can be written (the probe file
/// "deleteme.tmp" in its root). Given something other than a letter it
/// writes "Fatal error in WriteProtect; no drive LETTER given" and waits for
/// ENTER: the caller then ends the program. A failed removal of the probe
/// after it was made is `failure`, which the caller reports.
Protection WriteProtect(char letter, platform::Fault& failure);
/// The read-only attribute is set; a failed query is reported in a line and gives false.
bool dfreadonly(std::string_view name);
/// Size in bytes; -1 when there is no such file.
std::int64_t fnamesize(std::string_view name);

}  // namespace tandrel::util
