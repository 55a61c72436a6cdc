#include "platform/dos/attributes.h"

#include <cerrno>

#include "platform/dos/dos.h"
#include "platform/dos/doserror.h"
#include "platform/dos/dosname.h"
#include "platform/drives/absolutepath.h"
#include "platform/files/files.h"
#include "platform/program/program.h"

namespace tandrel::platform {

std::uint8_t statattr(const struct stat& st, std::string_view name) {
    std::uint8_t attr = 0;
    if (S_ISDIR(st.st_mode)) {
        attr |= AttrDirectory;
    } else if (S_ISREG(st.st_mode)) {
        attr |= AttrArchive;
    } else {
        attr |= AttrSystem;
    }
    if (readonlymode(st.st_mode)) {
        attr |= AttrReadOnly;
    }
    if (!name.empty() && name.front() == '.') {
        attr |= AttrHidden;
    }
    return attr;
}

bool readonlymode(mode_t mode) {
    return (mode & S_IWUSR) == 0;
}

int hoststat(const std::string& hostpath, struct stat& st) {
    if (stat(hostpath.c_str(), &st) == 0) {
        return 0;
    }
    const int err = errno;
    return lstat(hostpath.c_str(), &st) == 0 ? 0 : err;
}

int dos_getfattr(std::string_view path, std::uint8_t& attr) {
    attr = 0;
    const HostName name = resolvedos(cutpath(path));
    if (name.error != 0) {
        return seterror(name.error);
    }
    struct stat st {};
    if (const int err = hoststat(name.path, st); err != 0) {
        return seterror(staterror(name.path, err));
    }
    attr = statattr(st, name.root ? std::string_view() : host_last_name(name.path));
    return seterror(ErrNone);
}

int dos_setfattr(std::string_view path, std::uint8_t attr) {
    const HostName name = resolvedos(cutpath(path));
    if (name.error != 0) {
        return seterror(name.error);
    }
    struct stat st {};
    if (stat(name.path.c_str(), &st) != 0) {
        return seterror(staterror(name.path, errno));
    }
    if (name.drive.read_only) {
        return seterror(ErrWriteProtected);
    }
    const bool readonly = (attr & AttrReadOnly) != 0;
    if (readonly == readonlymode(st.st_mode)) {
        return seterror(ErrNone);
    }
    const mode_t mode = readonly ? (st.st_mode & ~mode_t{0222}) : (st.st_mode | S_IWUSR);
    if (chmod(name.path.c_str(), mode & 07777) != 0) {
        return seterror(dos_error(errno, ErrAccessDenied));
    }
    return seterror(ErrNone);
}

}  // namespace tandrel::platform
