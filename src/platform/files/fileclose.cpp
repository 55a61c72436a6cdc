#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/drives/drivetable.h"
#include "platform/files/file.h"
#include "platform/files/files.h"

namespace tandrel::platform {

namespace {

/// fsync, where a descriptor that cannot be synced (a pipe, a terminal:
/// EINVAL) has nothing to make durable.
int sync_descriptor(int fd) {
    return fsync(fd) != 0 && errno != EINVAL ? errno : 0;
}

/// Makes the entry of a newly created file durable too.
int sync_entry(const File& f) {
    if (!f.created || f.directory.empty()) {
        return 0;
    }
    const int fd = open(f.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    const int err = sync_descriptor(fd);
    close(fd);
    return err;
}

}  // namespace

void FileCloser::operator()(File* f) const {
    if (f->owned && f->fd >= 0) {
        close(f->fd);
    }
    delete f;
}

int sync_file(File& f) {
    const int err = sync_descriptor(f.fd);
    return err != 0 ? err : sync_entry(f);
}

int close_file(FileHandle& f) {
    if (!f) {
        return EBADF;
    }
    int err = 0;
    if (removable_drive(f->drive) && (f->written || f->created)) {
        err = sync_file(*f);
    }
    if (f->owned && close(f->fd) != 0 && err == 0) {
        err = errno;
    }
    f->fd = -1;
    f.reset();
    return err;
}

int lock_file(File& f) {
    return flock(f.fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
}

}  // namespace tandrel::platform
