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
int attach(DosFile& f, int fd, int recsize, std::string_view dospath, const HostName& name,
           bool protectedmedium) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return ErrAccessDenied;
    }
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    f.host = std::make_unique<DosFileHost>(fd, recsize > 0 ? recsize : 1, std::string(dospath),
                                           FileBuffer(name.drive, protectedmedium));
    f.host->hostpath = name.path;
    return ErrNone;
}

/// Makes the entry of a newly created file in `dir` durable too. A file
/// system that cannot sync a directory (EINVAL) keeps its entries by itself.
int syncdirectory(const std::string& dir) {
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
int closefile(DosFile& file) {
    DosFileHost& f = *file.host;
    int err = bufferflush(f);
    const FileBuffer& b = f.buffer;
    const bool removable = removable_drive(b.drive);
    if (b.written && removable && fsync(f.fd) != 0 && err == ErrNone) {
        err = dos_error(errno, ErrDiskWrite);
    }
    if (!b.createdin.empty() && removable && err == ErrNone) {
        err = syncdirectory(b.createdin);
    }
    if (close(f.fd) != 0 && err == ErrNone) {
        err = dos_error(errno, ErrDiskWrite);
    }
    file.host.reset();
    return err;
}

/// Opens an existing file for reading and writing, or for reading only on a
/// write-protected medium (where writes then fail as protected) and when
/// `readingonly` asks for it (writes then fail as access denied).
int openexisting(DosFile& f, const HostName& name, std::string_view dospath, int recsize,
                 bool readingonly) {
    bool protectedmedium = name.drive.read_only;
    const bool rdonly = protectedmedium || readingonly;
    int fd = rdonly ? -1 : open(name.path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 && (rdonly || errno == EROFS)) {
        protectedmedium = protectedmedium || !readingonly;
        fd = open(name.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    }
    if (fd < 0) {
        return dos_error(errno, ErrAccessDenied);
    }
    const int err = attach(f, fd, recsize, dospath, name, protectedmedium);
    if (err == ErrNone) {
        f.host->buffer.readingonly = readingonly;
    }
    return err;
}

/// Closes what `f` still holds and resolves the path it is to open.
HostName prepareopen(DosFile& f, std::string_view dospath) {
    if (f.host) {
        closefile(f);
    }
    return resolvedos(dospath);
}

/// Opens the existing regular file at `path`; `readingonly` lets a read-only
/// file open too.
int openfile(DosFile& f, std::string_view path, int recsize, bool readingonly) {
    const std::string_view dospath = cutpath(path);
    const HostName name = prepareopen(f, dospath);
    if (name.error != 0) {
        return seterror(name.error);
    }
    struct stat st {};
    if (stat(name.path.c_str(), &st) != 0) {
        return seterror(staterror(name.path, errno));
    }
    // The attribute rule holds for every user: root too is refused.
    if (!S_ISREG(st.st_mode) || (!readingonly && readonlymode(st.st_mode))) {
        return seterror(ErrAccessDenied);
    }
    return seterror(openexisting(f, name, dospath, recsize, readingonly));
}

}  // namespace

DosFile::DosFile() = default;

DosFile::~DosFile() {
    if (host) {
        closefile(*this);
    }
}

int dos_open_readwrite(DosFile& f, std::string_view path, int recsize) {
    return openfile(f, path, recsize, false);
}

int dos_open_read(DosFile& f, std::string_view path, int recsize) {
    return openfile(f, path, recsize, true);
}

int dos_create(DosFile& f, std::string_view path, int recsize, Links links) {
    const bool followlinks = links == Links::Follow;
    const std::string_view dospath = cutpath(path);
    const HostName name = prepareopen(f, dospath);
    if (name.error != 0) {
        return seterror(name.error);
    }
    if (name.drive.read_only) {
        return seterror(ErrWriteProtected);
    }
    struct stat st {};
    const int found = followlinks ? stat(name.path.c_str(), &st) : lstat(name.path.c_str(), &st);
    // Checked before the open, which would empty the file: a read-only file,
    // a directory, a device and (not following links) a link are refused.
    if (found == 0 && (!S_ISREG(st.st_mode) || readonlymode(st.st_mode))) {
        return seterror(ErrAccessDenied);
    }
    const int flags =
        O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | (followlinks ? 0 : O_NOFOLLOW);
    const int fd = open(name.path.c_str(), flags, 0666);
    if (fd < 0) {
        return seterror(errno == ENOENT ? ErrPathNotFound : dos_error(errno, ErrAccessDenied));
    }
    const int err = attach(f, fd, recsize, dospath, name, false);
    if (err == ErrNone) {
        f.host->buffer.written = true;
        f.host->buffer.createdin = host_parent(name.path);
    }
    return seterror(err);
}

int dos_close(DosFile& f) {
    if (!f.host) {
        return seterror(ErrInvalidHandle);
    }
    return seterror(closefile(f));
}

}  // namespace tandrel::platform
