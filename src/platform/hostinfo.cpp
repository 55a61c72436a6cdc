/*
 * Queries the host about files, file systems and error numbers; the three queries return 0 or the
 * errno of the call that failed. Path and descriptor lookups share one conversion into HostInfo.
 * Output parameters are written only after the required calls succeed, so a failure leaves the
 * caller's values untouched.
 */
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "platform/hostfile.h"
#include "platform/platform.h"

namespace tandrel::platform {

namespace {

/// The file systems whose files end at 4 GiB - 1 bytes (FAT).
constexpr long MsdosMagic = 0x4d44;
constexpr std::int64_t FatLargest = 4294967295LL;

void describe(const struct stat& st, HostInfo& info) {
    info.regular = S_ISREG(st.st_mode);
    info.directory = S_ISDIR(st.st_mode);
    info.size = st.st_size;
    info.device = st.st_dev;
    info.inode = st.st_ino;
}

}  // namespace

std::string host_errortext(int error) {
    return std::strerror(error);
}

int host_errmissing() {
    return ENOENT;
}
int host_errisdir() {
    return EISDIR;
}

int host_stat(std::string_view path, HostInfo& info) {
    struct stat st {};
    // A string_view need not end in a zero byte; the temporary string adds one and lives until
    // stat returns.
    if (stat(std::string(path).c_str(), &st) != 0) {
        return errno;
    }
    describe(st, info);
    return 0;
}

int host_fstat(const HostFile& f, HostInfo& info) {
    struct stat st {};
    if (fstat(f.fd, &st) != 0) {
        return errno;
    }
    describe(st, info);
    return 0;
}

int host_space(std::string_view dir, std::int64_t& freebytes, std::int64_t& largest) {
    const std::string name(dir);
    struct statvfs figures {};
    struct statfs kind {};
    if (statvfs(name.c_str(), &figures) != 0 || statfs(name.c_str(), &kind) != 0) {
        return errno;
    }
    // f_bavail counts units of f_frsize, not f_bsize: 1000 units of 4096 bytes give 4096000.
    freebytes =
        static_cast<std::int64_t>(figures.f_bavail) * static_cast<std::int64_t>(figures.f_frsize);
    largest = kind.f_type == MsdosMagic ? FatLargest : std::numeric_limits<std::int64_t>::max();
    struct rlimit limit {};
    // Compared unsigned, so a limit beyond the signed range is not taken as negative; 1 GiB lowers
    // FAT's 4294967295 to 1073741824.
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<std::uint64_t>(limit.rlim_cur) < static_cast<std::uint64_t>(largest)) {
        largest = static_cast<std::int64_t>(limit.rlim_cur);
    }
    return 0;
}

}  // namespace tandrel::platform
