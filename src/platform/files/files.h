#pragma once
// Host files as they are: real names, any length, no drive letters. Errors
// are the host's error numbers (0 for none), worded by `error_text` and
// turned into DOS error numbers by `dos_error`. Everything a file is given
// goes through the drive that holds it, so that its drive's limits hold.

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tandrel::platform {

/// An open host file (opaque): its descriptor and what the platform knows of
/// where it lies (the drive holding it, whether this open created it).
struct File;
struct FileCloser {
    void operator()(File* f) const;
};
using FileHandle = std::unique_ptr<File, FileCloser>;

/// What the host knows of a path or an open file.
struct FileInfo {
    bool regular = false;
    bool directory = false;
    std::int64_t size = 0;
    std::int64_t allocated = 0;  ///< bytes the file system gives it (st_blocks * 512)
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t modified_ns = 0;  ///< last change of its data, ns since the epoch
};
/// True when both name the same file (device and inode).
bool same_file(const FileInfo& a, const FileInfo& b);

/// What creating a file does to a file of that name: refuse it (No),
/// unlink it first so that its data is never overwritten in place (Yes), or
/// empty it in place as DOS does when it rewrites a file (Empty: a file
/// without its owner's write bit, a directory or anything not a regular
/// file is refused with EACCES, for every user).
enum class Replace { No, Yes, Empty };

/// Opens an existing file for reading. Never blocks: a FIFO or a device opens
/// at once (the caller sees `regular` false in its info and refuses it);
/// a regular file is then read normally.
int open_read(std::string_view path, FileHandle& f);
/// Opens an existing regular file for reading and writing. A file without
/// its owner's write bit, a directory or anything not a regular file gives
/// EACCES for every user, root included; a write-protected drive EROFS.
int open_readwrite(std::string_view path, FileHandle& f);
/// Creates a new regular file for reading and writing (mode 0666 less the
/// umask). Replace::No: an existing name is EEXIST. Replace::Yes: an existing
/// name is unlinked first (its data is never overwritten in place). A
/// write-protected drive gives EROFS.
int create_file(std::string_view path, Replace replace, FileHandle& f);
/// Creates a new, uniquely named file in `dir` whose name begins with
/// `prefix`, with the mode a new file gets; `path` is its path.
int create_temp(std::string_view dir, std::string_view prefix, std::string& path, FileHandle& f);
/// The size standard input's pipe is grown to, where it is a pipe.
inline constexpr int StdinPipeBytes = 1 << 20;
/// Standard input and standard output as files (not closed by the handle).
int open_stdin(FileHandle& f);
int open_stdout(FileHandle& f);

/// Facts about an open file, and about the file at `path` (links followed).
int file_info(const File& f, FileInfo& info);
int path_info(std::string_view path, FileInfo& info);

/// Reads up to `count` bytes at `offset`; `got` is less than `count` only at
/// the end of the file (0 there). EINTR is retried.
int read_at(File& f, std::int64_t offset, void* data, std::int64_t count, std::int64_t& got);
/// Reads up to `count` bytes from where the last read ended (standard input,
/// a pipe); `got` is 0 only at the end of the stream.
int read_next(File& f, void* data, std::int64_t count, std::int64_t& got);
/// Writes all `count` bytes at `offset` (a full medium: ENOSPC, never fewer
/// bytes silently).
int write_at(File& f, std::int64_t offset, const void* data, std::int64_t count);
/// Writes all `count` bytes at the end of what this handle wrote or appended
/// so far (the file's position).
int append(File& f, const void* data, std::int64_t count);
/// Copies up to `count` bytes from `offset` of `src` to the position of
/// `dst` inside the host (copy_file_range), without passing them through the
/// program; `done` is 0 at the end of `src`. Any error (EXDEV, ENOSYS, EINVAL,
/// a drive whose writes the platform must see itself) leaves the copy to the
/// caller's buffer.
int copy_range(File& src, std::int64_t offset, File& dst, std::int64_t count, std::int64_t& done);
/// The same copy to `at` of `dst`, a file that is not a stream, without
/// moving the position `append` writes at.
int copy_range_at(File& src, std::int64_t offset, File& dst, std::int64_t at, std::int64_t count,
                  std::int64_t& done);
/// The next stretch of data at or after `offset` of a file with holes
/// (SEEK_DATA/SEEK_HOLE): `data` is where it begins, `hole` where it ends;
/// `data` is the file's size when only a hole follows. ENXIO-free: a file
/// system without holes reports the whole rest as data.
int next_data(File& f, std::int64_t offset, std::int64_t& data, std::int64_t& hole);
/// Makes the file `size` bytes long (a longer file ends in a hole).
int set_size(File& f, std::int64_t size);
/// Makes the file's data durable on its medium, and the directory entry of a
/// file this open created.
int sync_file(File& f);
/// Closes the file and gives the error of writes still pending. A file
/// written on a removable drive (any but C:) is made durable on its medium
/// first, the entry of a file it created included, so its disk can be taken out.
int close_file(FileHandle& f);
/// Takes an advisory lock of the whole file without waiting (flock
/// LOCK_EX|LOCK_NB): EWOULDBLOCK when another process holds it.
int lock_file(File& f);

/// Removes a name; renames, replacing what `to` named; renames only when
/// `to` does not exist (EEXIST otherwise).
int remove_file(std::string_view path);
int rename_file(std::string_view from, std::string_view to);
int rename_new(std::string_view from, std::string_view to);

/// The path of an existing file as its file system names it: absolute, its
/// links resolved, and each name spelled as its directory lists it, so that
/// two names a file system that ignores letter case (exFAT, FAT) takes for
/// one give one path ("X.PR2" and "x.pr2" give ".../x.pr2"). EILSEQ when
/// a name leads to an entry that its directory lists under no spelling
/// that differs from it in ASCII letter case only.
int real_path(std::string_view path, std::string& real);

/// The host's wording of an error number ("No such file or directory").
std::string error_text(int error);
/// The DOS error number of a host error, `otherwise` for one without its own
/// (EROFS 150, EACCES/EPERM 5, ENOENT 2, ENOTDIR 3, ENOSPC/EFBIG/EDQUOT 101,
/// EIO 162, EMFILE 4, EBADF 6, as the platform maps them today).
int dos_error(int error, int otherwise);

/// True for the error of a name that leads to nothing (ENOENT).
bool is_missing(int error);
/// True for the error of a directory where a file was wanted (EISDIR).
bool is_directory_error(int error);
/// The error of a directory where a file was wanted, for a caller that finds
/// one itself (EISDIR).
inline constexpr int DirectoryError = EISDIR;

/// What a file operation was doing when it failed.
enum class Operation { Open, Create, Read, Write, Close, Size, Sync, Remove, Rename, Lock };

/// A failed file operation as a value: the host's error number, what was
/// being done, and the file as the caller names it. A failure of a DOS name
/// or a DOS record file itself carries its DOS error number in `dos` (the
/// host's number then is 0). No failure: both are 0.
struct Fault {
    int error = 0;
    Operation operation = Operation::Open;
    std::string file;
    int dos = 0;
    explicit operator bool() const { return error != 0 || dos != 0; }
};

}  // namespace tandrel::platform
