#pragma once

#include <cstdint>
#include <string_view>

namespace tandrel::util {

/// Writes "Checking free size... " and the free bytes of the drive of
/// `destination` (its first letter; the current drive for an empty path),
/// then " ok" and true when it has at least `needed`; otherwise " ERROR!",
/// the message and a wait for ENTER, and false: the caller then ends the
/// program (exit code 0).
bool checkfreespace(std::string_view destination, std::int64_t needed);

}  // namespace tandrel::util
