#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/dos/attributes.h"
#include "platform/dos/dos.h"
#include "platform/dos/doserror.h"
#include "platform/dos/dosname.h"
#include "platform/dos/exitrestore.h"
#include "platform/files/files.h"
#include "platform/program/program.h"

namespace tandrel::platform {

namespace {

/// The file whose mode is changed for now and the mode it had. Kept in fixed
/// storage, so that a signal handler can put the mode back.
struct Changed {
    char host_path[4096] = {};
    mode_t mode = 0;
    volatile std::sig_atomic_t pending = 0;
};

Changed& changed() {
    static Changed state;
    return state;
}

}  // namespace

int dos_setfattr_for_now(std::string_view path, std::uint8_t attr) {
    Changed& c = changed();
    const HostName name = resolve_dos(cut_path(path));
    struct stat st {};
    if (name.error == 0 && stat(name.path.c_str(), &st) == 0 &&
        name.path.size() < sizeof c.host_path) {
        c.pending = 0;
        std::memcpy(c.host_path, name.path.c_str(), name.path.size() + 1);
        c.mode = st.st_mode & 07777;
        // Armed before the change: a signal in between puts back what was.
        c.pending = 1;
    }
    const int err = dos_setfattr(path, attr);
    if (err != 0) {
        c.pending = 0;
    }
    return err;
}

int dos_restore_fattr() {
    Changed& c = changed();
    if (!c.pending) {
        return set_error(ErrNone);
    }
    c.pending = 0;
    if (chmod(c.host_path, c.mode) != 0) {
        return set_error(dos_error(errno, ErrAccessDenied));
    }
    return set_error(ErrNone);
}

void exit_restore() {
    Changed& c = changed();
    if (c.pending) {
        c.pending = 0;
        chmod(c.host_path, c.mode);
    }
}

}  // namespace tandrel::platform
