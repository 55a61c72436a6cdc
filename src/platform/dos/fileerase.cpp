/*
 * Deletes the host entry that a DOS path leads to and reports the outcome as a DOS error, with a
 * missing entry reported ahead of write protection.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/attributes.h"
#include "platform/dos/dos.h"
#include "platform/dos/doserror.h"
#include "platform/dos/dosname.h"
#include "platform/files/files.h"
#include "platform/program/program.h"

namespace tandrel::platform {

int dos_remove(std::string_view path) {
    const HostName name = resolvedos(cutpath(path));
    if (name.error != 0) {
        return seterror(name.error);
    }
    struct stat st {};
    if (lstat(name.path.c_str(), &st) != 0) {
        return seterror(staterror(name.path, errno));
    }
    if (name.drive.read_only) {
        return seterror(ErrWriteProtected);
    }
    // The host's unlink goes by the directory's permissions, not the file's, so a read-only file
    // has to be refused here.
    if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && readonlymode(st.st_mode))) {
        return seterror(ErrAccessDenied);
    }
    if (unlink(name.path.c_str()) != 0) {
        return seterror(dos_error(errno, ErrAccessDenied));
    }
    return seterror(ErrNone);
}

}  // namespace tandrel::platform
