#include "platform/dos/doserror.h"

#include <cerrno>

#include "platform/drives/absolutepath.h"
#include "platform/files/files.h"
#include "platform/program/program.h"

namespace tandrel::platform {

namespace {

int& lasterror() {
    static int code = 0;
    return code;
}

}  // namespace

int missingerror(const std::string& hostpath) {
    return host_is_dir(host_parent(hostpath)) ? ErrFileNotFound : ErrPathNotFound;
}

int staterror(const std::string& hostpath, int err) {
    return err == ENOENT ? missingerror(hostpath) : dos_error(err, ErrAccessDenied);
}

int seterror(int code) {
    lasterror() = code;
    return code;
}

int dos_ioresult() {
    const int code = lasterror();
    lasterror() = 0;
    return code;
}

}  // namespace tandrel::platform
