// A preload library for the flush test: it lets fsync, fdatasync, pwrite and
// write through unchanged and notes, in the file named by TANDREL_SYNCLOG,
// which file each sync made durable, which file each positioned write went
// to and what the program wrote to its standard output, in the order they
// happened.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

/// Appends one line to the log, with the system call itself (no recursion).
void note(const std::string& line) {
    const char* log = std::getenv("TANDREL_SYNCLOG");
    if (log == nullptr) {
        return;
    }
    const int fd = static_cast<int>(
        syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (fd < 0) {
        return;
    }
    const std::string text = line + "\n";
    syscall(SYS_write, fd, text.data(), text.size());
    syscall(SYS_close, fd);
}

std::string pathof(int fd) {
    char path[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : "?";
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int fsync(int fd) {
    static const auto real = next<int (*)(int)>("fsync");
    const int result = real(fd);
    note("sync " + pathof(fd));
    return result;
}

int fdatasync(int fd) {
    static const auto real = next<int (*)(int)>("fdatasync");
    const int result = real(fd);
    note("sync " + pathof(fd));
    return result;
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    const ssize_t result = real(fd, data, size, offset);
    note("write " + pathof(fd));
    return result;
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
    const ssize_t result = real(fd, data, size, offset);
    note("write " + pathof(fd));
    return result;
}

ssize_t write(int fd, const void* data, size_t size) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    if (fd == STDOUT_FILENO) {
        std::string text(static_cast<const char*>(data), size);
        for (char& c : text) {
            c = c == '\n' ? '|' : c;
        }
        note("out " + text);
    }
    return real(fd, data, size);
}
}
