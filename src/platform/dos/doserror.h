#pragma once
// The DOS errors of paths not found and failed queries, and the last error
// of the disk services.

#include <string>

namespace tandrel::platform {

/// A DOS seek error, for a position before the start of a file.
inline constexpr int ErrSeek = 156;

/// The error of a path that was not found: 2 when the directory it would be
/// in exists, 3 when that directory is missing too.
int missing_error(const std::string& host_path);
/// The DOS error of a failed stat of `host_path`.
int stat_error(const std::string& host_path, int err);
/// Records `code` as the last error that dos_ioresult reports, and returns it.
int set_error(int code);
/// The error code of the last file, attribute or search operation; reading it
/// clears it.
int dos_ioresult();

}  // namespace tandrel::platform
