#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/drives/drivetable.h"

namespace tandrel::platform {

namespace {

/// The host's mount table as last read, and the open file it is read from.
struct MountTable {
    int fd = -1;
    bool read = false;
    std::string text;
};

/// The whole of the open mount table from its start; empty when it cannot be read.
std::string readtable(int fd) {
    std::string text;
    char chunk[8192];
    for (off_t at = 0;;) {
        const ssize_t got = pread(fd, chunk, sizeof chunk, at);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got < 0 ? std::string() : text;
        }
        text.append(chunk, static_cast<std::size_t>(got));
        at += got;
    }
}

/// True when the mount table changed since the last look: the kernel marks
/// an open mount table with POLLPRI at every mount and unmount.
bool changed(int fd) {
    pollfd watch{fd, POLLPRI, 0};
    return poll(&watch, 1, 0) > 0 && (watch.revents & (POLLPRI | POLLERR)) != 0;
}

MountTable& opened_table() {
    static MountTable table;
    if (table.fd < 0) {
        table.fd = open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
        table.read = false;
    }
    return table;
}

}  // namespace

int mounttable_watch() {
    return opened_table().fd;
}

void mounttable_changed() {
    opened_table().read = false;
}

const std::string& mounttable() {
    MountTable& table = opened_table();
    if (table.fd < 0) {
        table.text.clear();
    } else if (!table.read || changed(table.fd)) {
        table.text = readtable(table.fd);
        table.read = true;
    }
    return table.text;
}

}  // namespace tandrel::platform
