#pragma once
// DOS attribute bits of host files.

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace tandrel::platform {

/// The attributes of an entry from its stat (links followed) and its name:
/// directory, read-only (owner write bit clear), hidden (name begins with a
/// dot), system (neither regular file nor directory), archive (regular file).
std::uint8_t stat_attr(const struct stat& st, std::string_view name);
/// True when the read-only attribute holds for this mode.
bool read_only_mode(mode_t mode);
/// Sets read-only (and keeps the rest as the host allows). Returns the DOS error.
int dos_setfattr(std::string_view path, std::uint8_t attr);
/// Stats `host_path` following links; a dangling link is stat'ed itself.
/// Returns 0 or the errno value.
int host_stat(const std::string& host_path, struct stat& st);

}  // namespace tandrel::platform
