#include "platform/dos/doserror.h"

#include <cerrno>

#include "platform/drives/hostpath.h"
#include "platform/program/program.h"

namespace tandrel::platform {

namespace {

int& lasterror() {
    static int code = 0;
    return code;
}

}  // namespace

int doserror(int err, int otherwise) {
    switch (err) {
        case 0:
            return ErrNone;
        case ENOENT:
            return ErrFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
            return ErrPathNotFound;
        case EMFILE:
        case ENFILE:
            return ErrTooManyFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
        case ELOOP:
        case ETXTBSY:
        case EEXIST:
        case ENOTEMPTY:
            return ErrAccessDenied;
        case EBADF:
            return ErrInvalidHandle;
        case EROFS:
            return ErrWriteProtected;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return ErrDiskWrite;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
            return ErrDriveNotReady;
        case EIO:
            return ErrHardware;
        default:
            return otherwise;
    }
}

int missingerror(const std::string& hostpath) {
    return hostisdir(hostparent(hostpath)) ? ErrFileNotFound : ErrPathNotFound;
}

int staterror(const std::string& hostpath, int err) {
    return err == ENOENT ? missingerror(hostpath) : doserror(err, ErrAccessDenied);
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
