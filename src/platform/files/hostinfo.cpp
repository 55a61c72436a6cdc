/*
 * Looks up a file's kind, size and identity by path or by open descriptor, and supplies error
 * texts and the two error numbers callers compare against.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/files/files.h"
#include "platform/files/hostfile.h"

namespace tandrel::platform {

namespace {

void describe(const struct stat& st, HostInfo& info) {
    info.regular = S_ISREG(st.st_mode);
    info.directory = S_ISDIR(st.st_mode);
    info.size = st.st_size;
    info.device = st.st_dev;
    info.inode = st.st_ino;
}

}  // namespace

std::string host_errortext(int error) {
    return std::strerror(error);
}

int host_errmissing() {
    return ENOENT;
}
int host_errisdir() {
    return EISDIR;
}

int host_stat(std::string_view path, HostInfo& info) {
    struct stat st {};
    // stat follows links: a link is described by its target, and one whose target is gone gives
    // ENOENT.
    if (stat(std::string(path).c_str(), &st) != 0) {
        return errno;
    }
    describe(st, info);
    return 0;
}

int host_fstat(const HostFile& f, HostInfo& info) {
    struct stat st {};
    if (fstat(f.fd, &st) != 0) {
        return errno;
    }
    describe(st, info);
    return 0;
}

}  // namespace tandrel::platform
