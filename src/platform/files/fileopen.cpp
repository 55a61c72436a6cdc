#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/drives/absolutepath.h"
#include "platform/drives/driveseam.h"
#include "platform/files/file.h"
#include "platform/files/files.h"

namespace tandrel::platform {

namespace {

/// The bits a new file gets: 0666 less the umask.
mode_t new_file_mode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

/// The directory whose entry names `path`, as the host resolves it.
std::string entry_directory(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

/// A file this open creates, its entry in `directory`.
File created_in(std::string directory, Drive drive) {
    File file;
    file.drive = std::move(drive);
    file.created = true;
    file.directory = std::move(directory);
    return file;
}

}  // namespace

Drive drive_of(std::string_view path) {
    const std::string absolute = host_absolute(path);
    const auto table = drive_table();
    const Drive* drive = drive_holding(table, absolute);
    return drive != nullptr ? *drive : Drive{HostLetter, "/", false};
}

int hold(int fd, File file, FileHandle& f) {
    if (fd < 0) {
        return errno;
    }
    file.fd = fd;
    f.reset(new File(std::move(file)));
    return 0;
}

int open_read(std::string_view path, FileHandle& f) {
    const std::string name(path);
    // Non-blocking, so that a FIFO without a writer opens at once; a regular
    // file reads as usual once the flag is taken off again.
    const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    File file;
    if (fd >= 0) {
        file.drive = drive_of(name);
    }
    return hold(fd, std::move(file), f);
}

int open_readwrite(std::string_view path, FileHandle& f) {
    const std::string name(path);
    struct stat st {};
    if (stat(name.c_str(), &st) != 0) {
        return errno;
    }
    // The attribute rule holds for every user: root too is refused.
    if (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0) {
        return EACCES;
    }
    File file;
    file.drive = drive_of(name);
    if (file.drive.read_only) {
        return EROFS;
    }
    const int fd = open(name.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        close(fd);  // replaced by something else between the look and the open
        return EACCES;
    }
    if (fd >= 0) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    return hold(fd, std::move(file), f);
}

int create_file(std::string_view path, Replace replace, FileHandle& f) {
    const std::string name(path);
    File file = created_in(entry_directory(name), drive_of(name));
    if (file.drive.read_only) {
        return EROFS;
    }
    if (replace == Replace::Yes && unlink(name.c_str()) != 0 && errno != ENOENT) {
        return errno;
    }
    if (replace == Replace::Empty) {
        struct stat st {};
        // Checked before the open, which would empty the file.
        if (stat(name.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0)) {
            return EACCES;
        }
        const int flags = O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY;
        return hold(open(name.c_str(), flags, 0666), std::move(file), f);
    }
    const int flags = O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY;
    return hold(open(name.c_str(), flags, 0666), std::move(file), f);
}

int create_temp(std::string_view dir, std::string_view prefix, std::string& path, FileHandle& f) {
    File file = created_in(std::string(dir), drive_of(dir));
    if (file.drive.read_only) {
        return EROFS;
    }
    std::string pattern = host_join(dir, std::string(prefix) + "XXXXXX");
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    // mkostemp makes the file private; give it the mode a new file gets.
    fchmod(fd, new_file_mode());
    path = pattern;
    return hold(fd, std::move(file), f);
}

int open_stdin(FileHandle& f) {
    // A pipe of 1 MiB (the most an unprivileged process may ask for) lets the
    // writer before it run ahead while a piece is written; with the 64 KiB
    // it starts with the two take turns. Where it cannot grow, it stays.
    struct stat st {};
    if (fstat(STDIN_FILENO, &st) == 0 && S_ISFIFO(st.st_mode) &&
        fcntl(STDIN_FILENO, F_GETPIPE_SZ) < StdinPipeBytes) {
        fcntl(STDIN_FILENO, F_SETPIPE_SZ, StdinPipeBytes);
    }
    File file;
    file.owned = false;
    file.stream = true;
    return hold(STDIN_FILENO, std::move(file), f);
}

int open_stdout(FileHandle& f) {
    File file;
    file.owned = false;
    file.stream = true;
    return hold(STDOUT_FILENO, std::move(file), f);
}

}  // namespace tandrel::platform
