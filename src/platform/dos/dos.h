#pragma once
// The DOS world on the host: DOS paths and 8.3 names, attributes, directory
// searches, same-file checks, and the DOS record file. Name resolution,
// aliases and the file buffer stay inside.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tandrel::platform {

enum Attribute : std::uint8_t {
    AttrReadOnly = 0x01,
    AttrHidden = 0x02,
    AttrSystem = 0x04,
    AttrVolume = 0x08,
    AttrDirectory = 0x10,
    AttrArchive = 0x20,
    AttrAny = 0x3F,
};

/// Only the first 79 characters of a path reach a file operation.
inline constexpr std::size_t PathLimit = 79;

// ---------------------------------------------------------------- names

/// The current directory of a drive (0 = current) in DOS form: "C:\home\ann",
/// a root as "C:\".
std::string dos_getdir(int drive);

/// Where a DOS path leads on the host.
struct HostPath {
    /// The DOS error of a path that leads nowhere: 3 (path not found) for a
    /// drive letter without a drive or a directory on the way that is not
    /// there, 152 for a drive whose root is gone; 0 when it resolved.
    int error = 0;
    std::string path;  ///< the host path, empty when `error` is set
};
/// Resolves a DOS path as every file operation does: its first 79
/// characters ("X:\A\B", "X:A", "\A", "A\B"; '/' separates too), one
/// component at a time: the exact name, then one equal to it letter case
/// aside, then the entry whose 8.3 alias it is; a component that matches
/// nothing is taken as given (a file to create). A path without a leading
/// separator starts at the current directory on the current drive and at
/// the root on any other.
HostPath dos_to_host(std::string_view dospath);
/// Where a DOS path leads on the host as `dos_to_host` resolves it, then as
/// its file system names it (`real_path`: links resolved, each name spelled
/// as its directory lists it), the names not there yet as given after it.
/// On a file system that ignores letter case every spelling finds the file,
/// and some hosts (FUSE) give each spelling an inode of its own: two paths
/// are one file when their stored paths are, so identities are compared on
/// these.
HostPath dos_stored_path(std::string_view dospath);
/// The DOS form of a host path (drive letter, backslashes, 8.3 names).
std::string host_to_dos(std::string_view host_path);
/// True when two DOS paths lead to the same file: the same device and inode
/// when both exist, else the same host path.
bool dos_same_file(std::string_view a, std::string_view b);
/// True when one of `names` would find the file at the DOS path `path` in the
/// directory `dir`, there or once it is created: the path lies in `dir` (the
/// same directory: device and inode when both exist) and a name equals,
/// letter case aside, its last name as given, the host name it leads to or,
/// when the file exists, that name's 8.3 alias. Looks the names up nowhere.
bool dos_named_as(std::string_view path, std::string_view dir,
                  const std::vector<std::string>& names);

// ---------------------------------------------------------------- attributes and search

/// Reads the attributes of the file or directory at `path`; `attr` is 0 when
/// the query fails. Returns the DOS error, 0 on success.
int dos_getfattr(std::string_view path, std::uint8_t& attr);
/// Sets the attributes (read-only; the rest as the host allows) for a while:
/// what the file had is put back by `dos_restore_fattr`, or else when the
/// program ends, however it ends (normal end, break, signal, run-time error).
/// One file at a time.
/// Returns the DOS error; after an error nothing is to be put back.
int dos_setfattr_for_now(std::string_view path, std::uint8_t attr);
/// Puts back what `dos_setfattr_for_now` changed, on the host file its path
/// led to then (an 8.3 alias that has come to mean another file since does
/// not matter). Returns the DOS error.
int dos_restore_fattr();

/// The entries a search has still to deliver; the platform's own.
struct SearchState;

/// A moment in local time, to the minute: when a file was last changed.
struct FileDate {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
};

/// One directory entry of a search, and the search itself.
struct SearchRec {
    SearchRec();
    ~SearchRec();
    SearchRec(const SearchRec&) = delete;
    SearchRec& operator=(const SearchRec&) = delete;

    std::string name;       ///< DOS name, at most 12 characters
    std::int64_t size = 0;  ///< bytes
    std::uint8_t attr = 0;
    std::string host_name;  ///< the entry's own name on the host, which `name` may shorten
    FileDate date;          ///< when the entry was last changed
    std::unique_ptr<SearchState> search;  ///< for dos_findnext
};
/// Starts a search: `pattern` is a directory, a backslash and a name pattern
/// ("*.*", "?" and "*" wildcards, or an exact name); entries whose attributes
/// are outside `attr_mask` (directory, hidden, system, volume) are skipped.
/// Returns 0 with the first entry in `rec`, or the DOS error (18: no entry).
int dos_findfirst(std::string_view pattern, std::uint8_t attr_mask, SearchRec& rec);
/// The next entry of the search; 18 when none is left.
int dos_findnext(SearchRec& rec);

// ---------------------------------------------------------------- the DOS record file

/// The host side of an open file; the platform's own.
struct DosFileHost;

/// A file: records of a fixed size, buffered in large fixed blocks. It is
/// open between a successful `dos_open_readwrite`, `dos_open_read` or
/// `dos_create` and `dos_close`; going out of scope closes it.
struct DosFile {
    DosFile();
    ~DosFile();
    DosFile(const DosFile&) = delete;
    DosFile& operator=(const DosFile&) = delete;

    std::unique_ptr<DosFileHost> host;  ///< nullptr while closed
};

/// Opens an existing file for reading and writing. A read-only file, a
/// directory or anything not a regular file gives access denied (5).
int dos_open_readwrite(DosFile& f, std::string_view path, int record_size);
/// Opens an existing file for reading only: a read-only file and a file on a
/// write-protected medium open like any other; a directory or anything not a
/// regular file gives access denied (5). Writes to it fail (5).
int dos_open_read(DosFile& f, std::string_view path, int record_size);
/// True while the name the open file was opened by still leads to it (the
/// same device and inode): false once it was removed, renamed or replaced.
bool dos_still_named(const DosFile& f);
/// True when the file at `path` is the open file itself (device and inode).
bool dos_is_open_file(const DosFile& f, std::string_view path);
/// The host's own name of the open file, as its name led to it when it was
/// opened (also when that name gave it by its 8.3 alias or in another letter
/// case); the empty text for a file that is not open.
std::string dos_host_name(const DosFile& f);
/// Whether a symbolic link at a path is followed to the file it names.
enum class Links { Follow, Refuse };
/// Creates a file, or empties an existing one, open for reading and writing.
/// With Links::Refuse a symbolic link at the path is refused (5).
int dos_create(DosFile& f, std::string_view path, int record_size, Links links = Links::Follow);
/// Writes what is buffered and closes the file. A file written on a
/// removable drive (any but C:) is made durable on its medium first, the
/// entry of a file it created included, so that the disk can be taken out.
int dos_close(DosFile& f);
/// Deletes a (closed) file.
int dos_remove(std::string_view path);
/// Moves to a record (0-based).
int dos_seek(DosFile& f, std::int64_t record);
/// The size in whole records.
int dos_size(DosFile& f, std::int64_t& records);
/// Reads up to `count` records; `done` tells how many were read. Reaching the
/// end of the file is no error.
int dos_blockread(DosFile& f, void* data, std::int64_t count, std::int64_t& done);
/// Writes `count` records; `done` tells how many reached the file (a full
/// medium stores fewer and answers 101).
int dos_blockwrite(DosFile& f, const void* data, std::int64_t count, std::int64_t& done);
/// Reads exactly one record; fewer bytes is error 100.
int dos_read_record(DosFile& f, void* record);
/// Writes exactly one record; fewer bytes is error 101.
int dos_write_record(DosFile& f, const void* record);

}  // namespace tandrel::platform
