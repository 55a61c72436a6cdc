#pragma once
// Probes of files, directories and drives, and deletion.

#include <cstdint>
#include <string_view>

namespace tandrel::util {

/// The name is an existing directory (a two-character name is tested with a backslash added).
bool isdir(std::string_view name);
/// The name is an existing file that is neither a directory nor a volume label.
bool fileexists(std::string_view name);
/// The file passes the check open (existing, read-write, 128-byte records).
bool canopen(std::string_view name);
/// The file opens for reading: an existing regular file, read-only or on a
/// write-protected medium included.
bool canread(std::string_view name);
/// The medium in the drive cannot be written (probe file "deleteme.tmp" in its root).
bool WriteProtect(char letter);
/// The read-only attribute is set; a failed query is reported in a line and gives false.
bool dfreadonly(std::string_view name);
/// Size in bytes; -1 when there is no such file.
std::int64_t fnamesize(std::string_view name);
/// Deletes the file after a check open; false (with a line) when it cannot be opened.
bool deletefile(std::string_view name);
/// Asks before deleting an existing file; `answer` is true when the caller may
/// now create a file of that name.
void askdelete(std::string_view name, bool& answer);

}  // namespace tandrel::util
