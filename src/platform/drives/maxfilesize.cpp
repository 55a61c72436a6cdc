/*
 * Asks the system for the figures behind a file's size cap and works out the largest file that a
 * root or a numbered drive allows. The caps of a root leave the process's limit out, and
 * dos_maxfilesize brings it in last through cappedbyprocess.
 */
#include <sys/resource.h>
#include <sys/vfs.h>

#include <algorithm>

#include "platform/drives/drives.h"
#include "platform/drives/driveseam.h"
#include "platform/drives/filecap.h"

namespace tandrel::platform {

namespace {

/// The process's file-size limit (its soft limit), or -1.
std::int64_t process_limit() {
    struct rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return -1;
    }
    return static_cast<std::int64_t>(limit.rlim_cur);
}

/// The caps of the file system holding `root` alone, the process left out.
FileSystemCaps file_system_only(const std::string& root) {
    FileSystemFigures figures;
    if (!host_figures(root, figures)) {
        return {};
    }
    // A limit of -1 makes file_system_caps skip its process check, so only the file system's own
    // cap is left.
    figures.process_limit = -1;
    return file_system_caps(figures);
}

}  // namespace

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

std::int64_t cappedbyprocess(std::int64_t cap) {
    const std::int64_t limit = process_limit();
    // -1 has to be handled before std::min, which would take it for the smaller cap: a cap of
    // 4294967295 stays as it is with limit -1 and becomes 1000000 with limit 1000000.
    if (cap < 0) {
        return limit;
    }
    return limit < 0 ? cap : std::min(cap, limit);
}

std::int64_t hostlargestfile(const std::string& root) {
    return file_system_only(root).largest_file;
}

std::int64_t hostmapblock(const std::string& root) {
    return file_system_only(root).map_block;
}

std::int64_t dos_maxfilesize(int drive) {
    const auto table = drivetable();
    const Drive* found = drivenumbered(table, drive);
    if (found == nullptr) {
        return -1;
    }
    const DriveSpace space = drivespace(*found);
    // A negative size gives -1 before the cap is looked at, the same value as for a number with no
    // drive.
    return space.size < 0 ? -1 : cappedbyprocess(space.largestfile);
}

}  // namespace tandrel::platform
