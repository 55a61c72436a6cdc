/*
 * Opens, creates, renames and removes host files with plain system calls that return 0 or the
 * errno value. A successful open or create ends in `hold`, which wraps the descriptor in a handle
 * and notes whether the handle may close it. `host_close` reports a failed close, while the
 * deleter drops that error.
 */
#include "platform/files/hostfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files/files.h"

namespace tandrel::platform {

namespace {

/// Makes `f` hold the open file `fd`, or gives the error of the open.
int hold(int fd, bool owned, HostHandle& f) {
    if (fd < 0) {
        return errno;
    }
    // Resetting releases whatever `f` held before; on the error path above, `f` is left as it was.
    f.reset(new HostFile{fd, owned});
    return 0;
}

}  // namespace

void HostFileCloser::operator()(HostFile* f) const {
    if (f->owned && f->fd >= 0) {
        close(f->fd);
    }
    delete f;
}

int host_open(std::string_view path, HostHandle& f) {
    const std::string name(path);
    return hold(open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY), true, f);
}

int host_create(std::string_view path, bool replace, HostHandle& f) {
    const std::string name(path);
    if (replace && unlink(name.c_str()) != 0 && errno != ENOENT) {
        return errno;
    }
    // O_EXCL also covers the replacing case: a name that reappears after the unlink gives EEXIST
    // instead of being overwritten.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY;
    return hold(open(name.c_str(), flags, 0666), true, f);
}

int host_createtemp(std::string_view dir, std::string_view prefix, std::string& path,
                    HostHandle& f) {
    std::string pattern = std::string(dir) + "/" + std::string(prefix) + "XXXXXX";
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    // mkostemp makes the file private; give it the mode a new file gets.
    const mode_t mask = umask(0);
    // The mask can only be read by setting it, so the old one is put back at once. With a mask of
    // 022 the file gets mode 0644.
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    path = pattern;
    return hold(fd, true, f);
}

int host_stdout(HostHandle& f) {
    return hold(STDOUT_FILENO, false, f);
}

int host_close(HostHandle& f) {
    if (!f) {
        return EBADF;
    }
    int err = 0;
    if (f->owned && close(f->fd) != 0) {
        err = errno;
    }
    // Keeps the deleter that `reset` runs from closing the same number again, when it may already
    // belong to another file.
    f->fd = -1;
    f.reset();
    return err;
}

int host_remove(std::string_view path) {
    return unlink(std::string(path).c_str()) == 0 ? 0 : errno;
}

int host_rename(std::string_view from, std::string_view to) {
    return rename(std::string(from).c_str(), std::string(to).c_str()) == 0 ? 0 : errno;
}

}  // namespace tandrel::platform
