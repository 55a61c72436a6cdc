#pragma once
// Host files as they are: real names, any length, no drive letters. Errors
// are the host's error numbers (0 for none), worded by host_errortext.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tandrel::platform {

/// An open host file (opaque).
struct HostFile;
struct HostFileCloser {
    void operator()(HostFile* f) const;
};
using HostHandle = std::unique_ptr<HostFile, HostFileCloser>;

/// What the host knows of a path or an open file.
struct HostInfo {
    bool regular = false;
    bool directory = false;
    std::int64_t size = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};
/// True when both name the same file (device and inode).
inline bool samefile(const HostInfo& a, const HostInfo& b) {
    return a.device == b.device && a.inode == b.inode;
}

/// The host's wording of an error number ("No such file or directory").
std::string host_errortext(int error);
/// The error number of a missing file, and of a path that is a directory.
int host_errmissing();
int host_errisdir();

/// Facts about the file at `path`, links followed.
int host_stat(std::string_view path, HostInfo& info);

/// Opens an existing file for reading only.
int host_open(std::string_view path, HostHandle& f);
/// Creates a new file for writing. With `replace` an existing file of that
/// name is unlinked first (its data is never overwritten in place); without
/// it an existing name is an error (the host's "file exists").
int host_create(std::string_view path, bool replace, HostHandle& f);
/// Creates a new, uniquely named file in `dir` beginning with `prefix`; its
/// path is given back.
int host_createtemp(std::string_view dir, std::string_view prefix, std::string& path,
                    HostHandle& f);
/// Standard output as a file to write to (not closed by its handle).
int host_stdout(HostHandle& f);
/// Facts about an open file.
int host_fstat(const HostFile& f, HostInfo& info);
/// Reads up to `count` bytes at `offset`; `got` is 0 at the end of the file.
int host_read(HostFile& f, std::int64_t offset, void* data, std::int64_t count, std::int64_t& got);
/// Writes all `count` bytes at the end of what was written so far.
int host_write(HostFile& f, const void* data, std::int64_t count);
/// Copies up to `count` bytes from `offset` of `src` to the end of `dst`
/// inside the host, without passing them through the program; `done` is 0
/// at the end of `src`. An error (also where the host cannot copy between
/// the two files) leaves reading and writing to the caller.
int host_copy(HostFile& src, std::int64_t offset, HostFile& dst, std::int64_t count,
              std::int64_t& done);
/// Closes the file, giving the error of writes that were still pending.
int host_close(HostHandle& f);
/// Removes a name.
int host_remove(std::string_view path);
/// Renames, replacing what `to` named.
int host_rename(std::string_view from, std::string_view to);

}  // namespace tandrel::platform
