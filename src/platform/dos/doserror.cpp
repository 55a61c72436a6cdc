/*
 * Keeps the last DOS error in one slot shared by the whole process and picks the codes for failed
 * lookups. Success is recorded too, so it overwrites an earlier error.
 */
#include "platform/dos/doserror.h"

#include <cerrno>

#include "platform/drives/absolutepath.h"
#include "platform/files/files.h"
#include "platform/program/program.h"

namespace tandrel::platform {

namespace {

int& last_error() {
    static int code = 0;
    return code;
}

}  // namespace

int missing_error(const std::string& host_path) {
    return host_is_dir(host_parent(host_path)) ? ErrFileNotFound : ErrPathNotFound;
}

int stat_error(const std::string& host_path, int err) {
    // ENOENT does not tell which part of the path is missing.
    return err == ENOENT ? missing_error(host_path) : dos_error(err, ErrAccessDenied);
}

int set_error(int code) {
    last_error() = code;
    return code;
}

int dos_ioresult() {
    const int code = last_error();
    last_error() = 0;
    return code;
}

}  // namespace tandrel::platform
