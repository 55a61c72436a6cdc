/*
 * Translates between host file modes and DOS attribute bits. Queries and changes both cut the
 * path, resolve it and stat the result, and each outcome passes through set_error, so that
 * dos_ioresult can report it later. Only the read-only bit can be changed here.
 */
#include "platform/dos/attributes.h"

#include <cerrno>

#include "platform/dos/dos.h"
#include "platform/dos/doserror.h"
#include "platform/dos/dosname.h"
#include "platform/drives/absolutepath.h"
#include "platform/files/files.h"
#include "platform/program/program.h"

namespace tandrel::platform {

// The type bits exclude each other, the rest add up: a regular file ".cfg" with mode 0444 gives
// 0x20 | 0x01 | 0x02 = 0x23.
std::uint8_t stat_attr(const struct stat& st, std::string_view name) {
    std::uint8_t attr = 0;
    if (S_ISDIR(st.st_mode)) {
        attr |= AttrDirectory;
    } else if (S_ISREG(st.st_mode)) {
        attr |= AttrArchive;
    } else {
        attr |= AttrSystem;
    }
    if (read_only_mode(st.st_mode)) {
        attr |= AttrReadOnly;
    }
    if (!name.empty() && name.front() == '.') {
        attr |= AttrHidden;
    }
    return attr;
}

bool read_only_mode(mode_t mode) {
    return (mode & S_IWUSR) == 0;
}

int host_stat(const std::string& host_path, struct stat& st) {
    if (stat(host_path.c_str(), &st) == 0) {
        return 0;
    }
    // Saved before lstat can overwrite it.
    const int err = errno;
    return lstat(host_path.c_str(), &st) == 0 ? 0 : err;
}

int dos_getfattr(std::string_view path, std::uint8_t& attr) {
    attr = 0;
    const HostName name = resolve_dos(cut_path(path));
    if (name.error != 0) {
        return set_error(name.error);
    }
    struct stat st {};
    if (const int err = host_stat(name.path, st); err != 0) {
        return set_error(stat_error(name.path, err));
    }
    // A drive's root goes in without a name, so it cannot come out hidden.
    attr = stat_attr(st, name.root ? std::string_view() : host_last_name(name.path));
    return set_error(ErrNone);
}

int dos_setfattr(std::string_view path, std::uint8_t attr) {
    const HostName name = resolve_dos(cut_path(path));
    if (name.error != 0) {
        return set_error(name.error);
    }
    struct stat st {};
    if (stat(name.path.c_str(), &st) != 0) {
        return set_error(stat_error(name.path, errno));
    }
    if (name.drive.read_only) {
        return set_error(ErrWriteProtected);
    }
    const bool readonly = (attr & AttrReadOnly) != 0;
    // A file already in the wanted state succeeds without a chmod, which the host might refuse.
    if (readonly == read_only_mode(st.st_mode)) {
        return set_error(ErrNone);
    }
    // Setting drops the write bit of owner, group and others, clearing gives back the owner's
    // alone: 0664 becomes 0444, then 0644.
    const mode_t mode = readonly ? (st.st_mode & ~mode_t{0222}) : (st.st_mode | S_IWUSR);
    if (chmod(name.path.c_str(), mode & 07777) != 0) {
        return set_error(dos_error(errno, ErrAccessDenied));
    }
    return set_error(ErrNone);
}

}  // namespace tandrel::platform
