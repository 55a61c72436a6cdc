/*
 * Works out the largest file a place allows from its file system type and the process's file-size
 * limit. host_figures collects the figures from the system, and file_system_caps turns them into
 * caps without any system call. file_system_only leaves the process limit out, and
 * capped_by_process applies it to a cap found elsewhere. A negative cap or limit means there is
 * none, so its sign is tested before sizes are compared.
 */
#include "platform/drives/filecap.h"

#include <sys/resource.h>
#include <sys/vfs.h>

#include <algorithm>

#include "platform/drives/drives.h"
#include "platform/drives/driveseam.h"

namespace tandrel::platform {

namespace {

/// The magic numbers of statfs's f_type.
constexpr std::int64_t MsdosSuperMagic = 0x4d44;
constexpr std::int64_t ExtSuperMagic = 0xEF53;

/// FAT keeps a file's size in 32 bits.
constexpr std::int64_t FatLargestFile = (1LL << 32) - 1;

/// The process's file-size limit (its soft limit), or -1.
std::int64_t process_limit() {
    struct rlimit limit {};
    // A limit that cannot be read counts as no limit.
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return -1;
    }
    return static_cast<std::int64_t>(limit.rlim_cur);
}

}  // namespace

FileSystemCaps file_system_caps(const FileSystemFigures& figures) {
    FileSystemCaps caps;
    if (figures.type == MsdosSuperMagic) {
        caps.largest_file = FatLargestFile;
        caps.largest_by = FileCap::FileSystem;
    }
    // Only a strictly lower limit takes over: 1 GiB on FAT gives 1 GiB and Process, while a limit
    // of exactly 4 GiB - 1 leaves FileSystem as the cause.
    if (figures.process_limit >= 0 &&
        (caps.largest_file < 0 || figures.process_limit < caps.largest_file)) {
        caps.largest_file = figures.process_limit;
        caps.largest_by = FileCap::Process;
    }
    if (figures.type == ExtSuperMagic && figures.block_size > 0) {
        caps.map_block = figures.block_size;
    }
    return caps;
}

bool host_figures(const std::string& path, FileSystemFigures& figures) {
    struct statfs host {};
    if (statfs(path.c_str(), &host) != 0) {
        return false;
    }
    figures.type = static_cast<std::int64_t>(host.f_type);
    figures.block_size = static_cast<std::int64_t>(host.f_bsize);
    figures.process_limit = process_limit();
    return true;
}

std::int64_t capped_by_process(std::int64_t cap) {
    const std::int64_t limit = process_limit();
    if (cap < 0) {
        return limit;
    }
    // std::min alone would let a limit of -1 win over a real cap.
    return limit < 0 ? cap : std::min(cap, limit);
}

FileSystemCaps file_system_only(const std::string& root) {
    FileSystemFigures figures;
    if (!host_figures(root, figures)) {
        return {};
    }
    figures.process_limit = -1;
    return file_system_caps(figures);
}

std::int64_t dos_max_file_size(int drive) {
    const auto table = drive_table();
    const Drive* found = drive_numbered(table, drive);
    if (found == nullptr) {
        return -1;
    }
    const DriveSpace space = drive_space(*found);
    // A drive that cannot be measured gives -1 even when the process has a limit.
    return space.size < 0 ? -1 : capped_by_process(space.largest_file);
}

}  // namespace tandrel::platform
