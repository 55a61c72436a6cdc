/*
 * Describes a file from its path or its open descriptor through one shared conversion, so that
 * results of both kinds can be compared by device and inode.
 */
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/files/file.h"
#include "platform/files/files.h"

namespace tandrel::platform {

namespace {

void describe(const struct stat& st, FileInfo& info) {
    info.regular = S_ISREG(st.st_mode);
    info.directory = S_ISDIR(st.st_mode);
    info.size = st.st_size;
    // st_blocks counts units of 512 bytes whatever the file system's block size: 8 of them are
    // 4096 bytes.
    info.allocated = static_cast<std::int64_t>(st.st_blocks) * 512;
    info.device = st.st_dev;
    info.inode = st.st_ino;
    info.modified_ns =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

}  // namespace

bool same_file(const FileInfo& a, const FileInfo& b) {
    return a.device == b.device && a.inode == b.inode;
}

int file_info(const File& f, FileInfo& info) {
    struct stat st {};
    // On an error `info` keeps what it held before.
    if (fstat(f.fd, &st) != 0) {
        return errno;
    }
    describe(st, info);
    return 0;
}

int path_info(std::string_view path, FileInfo& info) {
    struct stat st {};
    if (stat(std::string(path).c_str(), &st) != 0) {
        return errno;
    }
    describe(st, info);
    return 0;
}

}  // namespace tandrel::platform
