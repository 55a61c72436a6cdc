#pragma once
// The checks the dialogue makes before it writes a piece or a rebuilt file:
// that a path it built fits, and that the drive has the room. Each says what
// is wrong and waits for ENTER before it refuses.

#include <cstdint>
#include <string_view>

namespace tandrel::util {

/// True when `path` fits the 79 characters that reach a file operation;
/// otherwise the refusal (a beep, the message naming the limit, ENTER) and
/// false, so that a path the program builds never turns into another file's.
bool path_fits(std::string_view path);

/// Writes "Checking free size... " and the free bytes of the drive of
/// `destination` (its first letter; the current drive for an empty path),
/// then " ok" and true when it has at least `needed`; otherwise " ERROR!",
/// the message and a wait for ENTER, and false: the caller then ends the
/// program (exit code 0).
bool check_free_space(std::string_view destination, std::int64_t needed);

}  // namespace tandrel::util
