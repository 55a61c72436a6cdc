#include <sys/statvfs.h>

#include <algorithm>
#include <optional>

#include "platform/drivetable.h"
#include "platform/hostpath.h"
#include "platform/platform.h"
#include "platform/storedbytes.h"

namespace {

/// A drive that could be measured: its entry and its file system's figures.
struct Measured {
    Drive drive;
    struct statvfs figures {};
};

/// The drive numbered `drive` with the figures of its root, or nothing when
/// there is no such drive or its root cannot be read.
std::optional<Measured> measure(int drive) {
    const auto table = drivetable();
    const Drive* found = drivenumbered(table, drive);
    Measured measured;
    if (found == nullptr || !hostisdir(found->root) ||
        statvfs(found->root.c_str(), &measured.figures) != 0) {
        return std::nullopt;
    }
    measured.drive = *found;
    return measured;
}

std::int64_t blocks(unsigned long count, unsigned long size) {
    return static_cast<std::int64_t>(count) * static_cast<std::int64_t>(size);
}

}  // namespace

std::int64_t dos_diskfree(int drive) {
    const auto m = measure(drive);
    if (!m) {
        return -1;
    }
    if (m->drive.capacity >= 0) {
        return std::max<std::int64_t>(0, m->drive.capacity - storedbytes(m->drive.root));
    }
    return blocks(m->figures.f_bavail, m->figures.f_frsize);
}

std::int64_t dos_disksize(int drive) {
    const auto m = measure(drive);
    if (!m) {
        return -1;
    }
    return m->drive.capacity >= 0 ? m->drive.capacity
                                  : blocks(m->figures.f_blocks, m->figures.f_frsize);
}
