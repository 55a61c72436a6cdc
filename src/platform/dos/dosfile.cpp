#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/attributes.h"
#include "platform/dos/dos.h"
#include "platform/dos/doserror.h"
#include "platform/dos/dosname.h"
#include "platform/dos/filebuffer.h"
#include "platform/drives/absolutepath.h"
#include "platform/files/files.h"
#include "platform/program/program.h"

namespace tandrel::platform {

namespace {

/// Makes `f` the open file `fd`; an `fd` that is not a regular file is closed
/// and refused.
int attach(DosFile& f, int fd, int record_size, std::string_view dospath, const HostName& name,
           bool protected_medium) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return ErrAccessDenied;
    }
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    f.host =
        std::make_unique<DosFileHost>(fd, record_size > 0 ? record_size : 1, std::string(dospath),
                                      FileBuffer(name.drive, protected_medium));
    f.host->host_path = name.path;
    return ErrNone;
}

/// Makes the entry of a newly created file in `dir` durable too. A file
/// system that cannot sync a directory (EINVAL) keeps its entries by itself.
int sync_directory(const std::string& dir) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return ErrNone;
    }
    const int err = fsync(fd) != 0 && errno != EINVAL ? dos_error(errno, ErrDiskWrite) : ErrNone;
    close(fd);
    return err;
}

/// Writes out what waits, makes a written file on a removable drive
/// durable, its directory entry included, so that its disk can be taken
/// out, and closes the file.
int close_host(DosFile& file) {
    DosFileHost& f = *file.host;
    int err = buffer_flush(f);
    const FileBuffer& b = f.buffer;
    const bool removable = removable_drive(b.drive);
    if (b.written && removable && fsync(f.fd) != 0 && err == ErrNone) {
        err = dos_error(errno, ErrDiskWrite);
    }
    if (!b.created_in.empty() && removable && err == ErrNone) {
        err = sync_directory(b.created_in);
    }
    if (close(f.fd) != 0 && err == ErrNone) {
        err = dos_error(errno, ErrDiskWrite);
    }
    file.host.reset();
    return err;
}

/// What an open of an existing file is for.
enum class Access { ReadWrite, ReadOnly };

/// Opens an existing file for reading and writing, or for reading only on a
/// write-protected medium (where writes then fail as protected) and when
/// `access` asks for it (writes then fail as access denied).
int open_existing(DosFile& f, const HostName& name, std::string_view dospath, int record_size,
                  Access access) {
    const bool reading_only = access == Access::ReadOnly;
    bool protected_medium = name.drive.read_only;
    const bool rdonly = protected_medium || reading_only;
    int fd = rdonly ? -1 : open(name.path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 && (rdonly || errno == EROFS)) {
        protected_medium = protected_medium || !reading_only;
        fd = open(name.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    }
    if (fd < 0) {
        return dos_error(errno, ErrAccessDenied);
    }
    const int err = attach(f, fd, record_size, dospath, name, protected_medium);
    if (err == ErrNone) {
        f.host->buffer.reading_only = reading_only;
    }
    return err;
}

/// Closes what `f` still holds and resolves the path it is to open.
HostName prepare_open(DosFile& f, std::string_view dospath) {
    if (f.host) {
        close_host(f);
    }
    return resolve_dos(dospath);
}

/// Opens the existing regular file at `path`; Access::ReadOnly lets a
/// read-only file open too.
int open_file(DosFile& f, std::string_view path, int record_size, Access access) {
    const std::string_view dospath = cut_path(path);
    const HostName name = prepare_open(f, dospath);
    if (name.error != 0) {
        return set_error(name.error);
    }
    struct stat st {};
    if (stat(name.path.c_str(), &st) != 0) {
        return set_error(stat_error(name.path, errno));
    }
    // The attribute rule holds for every user: root too is refused.
    if (!S_ISREG(st.st_mode) || (access == Access::ReadWrite && read_only_mode(st.st_mode))) {
        return set_error(ErrAccessDenied);
    }
    return set_error(open_existing(f, name, dospath, record_size, access));
}

}  // namespace

DosFile::DosFile() = default;

DosFile::~DosFile() {
    if (host) {
        close_host(*this);
    }
}

int dos_open_readwrite(DosFile& f, std::string_view path, int record_size) {
    return open_file(f, path, record_size, Access::ReadWrite);
}

int dos_open_read(DosFile& f, std::string_view path, int record_size) {
    return open_file(f, path, record_size, Access::ReadOnly);
}

int dos_create(DosFile& f, std::string_view path, int record_size, Links links) {
    const bool followlinks = links == Links::Follow;
    const std::string_view dospath = cut_path(path);
    const HostName name = prepare_open(f, dospath);
    if (name.error != 0) {
        return set_error(name.error);
    }
    if (name.drive.read_only) {
        return set_error(ErrWriteProtected);
    }
    struct stat st {};
    const int found = followlinks ? stat(name.path.c_str(), &st) : lstat(name.path.c_str(), &st);
    // Checked before the open, which would empty the file: a read-only file,
    // a directory, a device and (not following links) a link are refused.
    if (found == 0 && (!S_ISREG(st.st_mode) || read_only_mode(st.st_mode))) {
        return set_error(ErrAccessDenied);
    }
    const int flags =
        O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | (followlinks ? 0 : O_NOFOLLOW);
    const int fd = open(name.path.c_str(), flags, 0666);
    if (fd < 0) {
        return set_error(errno == ENOENT ? ErrPathNotFound : dos_error(errno, ErrAccessDenied));
    }
    const int err = attach(f, fd, record_size, dospath, name, false);
    if (err == ErrNone) {
        f.host->buffer.written = true;
        f.host->buffer.created_in = host_parent(name.path);
    }
    return set_error(err);
}

int dos_close(DosFile& f) {
    if (!f.host) {
        return set_error(ErrInvalidHandle);
    }
    return set_error(close_host(f));
}

int dos_remove(std::string_view path) {
    const HostName name = resolve_dos(cut_path(path));
    if (name.error != 0) {
        return set_error(name.error);
    }
    struct stat st {};
    if (lstat(name.path.c_str(), &st) != 0) {
        return set_error(stat_error(name.path, errno));
    }
    if (name.drive.read_only) {
        return set_error(ErrWriteProtected);
    }
    if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && read_only_mode(st.st_mode))) {
        return set_error(ErrAccessDenied);
    }
    if (unlink(name.path.c_str()) != 0) {
        return set_error(dos_error(errno, ErrAccessDenied));
    }
    return set_error(ErrNone);
}

}  // namespace tandrel::platform
