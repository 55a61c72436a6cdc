/*
 * Turns a host error number into readable text or a DOS number, and picks out a missing name and a
 * directory for callers that treat them apart. Nothing here reads errno: the number is passed in,
 * so a caller must save it before another call overwrites it.
 */
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/files/files.h"
#include "platform/program/program.h"

namespace tandrel::platform {

std::string error_text(int error) {
    return std::strerror(error);
}

// Several host errors share one DOS number, so the host's cannot be recovered from the result. One
// without a case, such as EINVAL, gives `otherwise`.
int dos_error(int error, int otherwise) {
    switch (error) {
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

bool is_missing(int error) {
    return error == ENOENT;
}

bool is_directory_error(int error) {
    return error == EISDIR;
}

}  // namespace tandrel::platform
