#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/files/file.h"
#include "platform/files/files.h"

namespace tandrel::platform {

int remove_file(std::string_view path) {
    const std::string name(path);
    if (drive_of(name).read_only) {
        return EROFS;
    }
    return unlink(name.c_str()) == 0 ? 0 : errno;
}

int rename_file(std::string_view from, std::string_view to) {
    const std::string source(from);
    const std::string target(to);
    if (drive_of(source).read_only || drive_of(target).read_only) {
        return EROFS;
    }
    return rename(source.c_str(), target.c_str()) == 0 ? 0 : errno;
}

int rename_new(std::string_view from, std::string_view to) {
    const std::string source(from);
    const std::string target(to);
    if (drive_of(source).read_only || drive_of(target).read_only) {
        return EROFS;
    }
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system that cannot refuse a rename over an existing name: a
    // second name that may not exist yet, then the first one goes.
    if (link(source.c_str(), target.c_str()) != 0) {
        return errno;
    }
    return unlink(source.c_str()) == 0 ? 0 : errno;
}

}  // namespace tandrel::platform
