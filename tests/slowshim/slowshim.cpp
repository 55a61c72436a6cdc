// A preload library that makes every write to a file slow, so that a copy
// of a few megabytes runs for seconds: for what only a long copy shows (its
// progress line, a signal in the middle of it). Copies inside the host
// (copy_file_range) are refused, so that the copier writes every block
// itself; each positioned write then waits TANDREL_SLOWWRITE_MS first.
#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace {

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void wait_a_while() {
    static const long ms = [] {
        const char* text = std::getenv("TANDREL_SLOWWRITE_MS");
        return text != nullptr ? std::strtol(text, nullptr, 10) : 0L;
    }();
    timespec pause{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

}  // namespace

extern "C" {

ssize_t copy_file_range(int, off_t*, int, off_t*, size_t, unsigned int) {
    errno = ENOSYS;
    return -1;
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    wait_a_while();
    return real(fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
    wait_a_while();
    return real(fd, data, size, offset);
}

}  // extern "C"
