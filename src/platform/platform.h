#pragma once
// The services Tandrel asks of its host: console, clock, program end, drives,
// names, attributes, directory search and files. Everything above this header
// speaks drive letters and backslashes; only the implementation in
// platform/ knows about '/', termios and errno.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// ---------------------------------------------------------------- colours

namespace tandrel::platform {

/// The sixteen console colours.
enum Colour : int {
    Black = 0,
    Blue = 1,
    Green = 2,
    Cyan = 3,
    Red = 4,
    Magenta = 5,
    Brown = 6,
    LightGray = 7,
    DarkGray = 8,
    LightBlue = 9,
    LightGreen = 10,
    LightCyan = 11,
    LightRed = 12,
    LightMagenta = 13,
    Yellow = 14,
    White = 15,
};

// ---------------------------------------------------------------- keys

/// Key codes as `con_readkey` delivers them. An extended key arrives as 0,
/// then one of the scan codes below on the next read.
enum KeyCode : int {
    KeyExtended = 0,
    KeyBackspace = 8,
    KeyEnter = 13,
    KeyEsc = 27,
    ScanF1 = 59,  // F1..F10 are 59..68
    ScanF10 = 68,
    ScanHome = 71,
    ScanUp = 72,
    ScanPgUp = 73,
    ScanLeft = 75,
    ScanRight = 77,
    ScanEnd = 79,
    ScanDown = 80,
    ScanPgDn = 81,
    ScanInsert = 82,
    ScanDelete = 83,
    ScanF11 = 133,
    ScanF12 = 134,
};

// ---------------------------------------------------------------- console

/// Makes the console ready: raw mode when standard input is a terminal, the
/// terminal restored on every way out, signal handlers installed. Called once.
void con_init();

/// Writes text at once. Byte 248 (the degree sign of the console's code page)
/// is written as UTF-8; other bytes as they are. "\n" ends a line.
void con_write(std::string_view text);
/// Writes text, then ends the line.
void con_writeln(std::string_view text = {});
/// Writes a whole number in its shortest decimal form.
void con_writenum(std::int64_t number);

/// Reads one key without echo and without waiting for ENTER. An extended key
/// gives 0 and the next call its scan code. End of input ends the program
/// with exit code 255; Ctrl+C is the break request (exit code 255).
int con_readkey();
/// Reads a line, echoed as typed with backspace editing, until ENTER; the line
/// end is echoed. Backspace removes a whole UTF-8 character. At most 255
/// bytes are kept.
std::string con_readline();

/// The columns of the screen the UTF-8 `text` takes.
int con_columns(std::string_view text);
/// How many bytes of the UTF-8 `text` fill at most `columns` columns of the
/// screen, cut only between characters (a wide character takes two columns).
std::size_t con_fitbytes(std::string_view text, int columns);

/// Clears the screen in the current background colour; the cursor goes to 1,1.
void con_clrscr();
/// Places the cursor at column and row, both counted from 1.
void con_gotoxy(int column, int row);
void con_textcolor(int colour);
void con_textbackground(int colour);
/// The terminal's own default colours.
void con_normvideo();
/// Starts a tone (the terminal bell) and stops it.
void con_sound(int hertz);
void con_nosound();

/// On a terminal: shows `text` on the current (empty) line as a passing status
/// that the next call replaces; an empty text erases it, leaving the line and
/// the cursor as they were. Writes nothing when not on a terminal. Like every
/// console write it notices a pending break.
void con_status(std::string_view text);

// ---------------------------------------------------------------- clock

struct ClockTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;
};

/// The local time of day.
ClockTime clock_now();
/// Milliseconds on a monotonic clock.
std::int64_t clock_ms();
/// Sleeps for `milliseconds`; a signal may end the sleep sooner.
void clock_sleep(std::int64_t milliseconds);
/// Sleeps until the time of day reaches its next hundredth of a second; a
/// signal may end the sleep sooner.
void clock_nexthundredth();

// ---------------------------------------------------------------- program end

/// Restores the terminal and ends the program with the exit code. Never returns.
[[noreturn]] void program_halt(int exitcode);
/// The run-time error report: one line with the error number, the operation
/// and the file, then the program ends with the error number as exit code.
[[noreturn]] void runtime_error(int errorcode, std::string_view operation, std::string_view file);
/// Ends the program with the run-time error report when `errorcode` is not 0.
void iocheck(int errorcode, std::string_view operation, std::string_view file);

// ---------------------------------------------------------------- error numbers

enum DosError : int {
    ErrNone = 0,
    ErrFileNotFound = 2,
    ErrPathNotFound = 3,
    ErrTooManyFiles = 4,
    ErrAccessDenied = 5,
    ErrInvalidHandle = 6,
    ErrNoMoreFiles = 18,
    ErrDiskRead = 100,
    ErrDiskWrite = 101,
    ErrWriteProtected = 150,
    ErrDriveNotReady = 152,
    ErrHardware = 162,
};

// ---------------------------------------------------------------- attributes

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

// ---------------------------------------------------------------- drives

/// Free bytes of a drive (0 = current drive, 1 = A: ... 26 = Z:); -1 when
/// there is no such drive or its root cannot be read.
std::int64_t dos_diskfree(int drive);
/// Total size in bytes of a drive, numbered as for `dos_diskfree`; -1 likewise.
std::int64_t dos_disksize(int drive);
/// The largest file, in bytes, that can be written on a drive (numbered as
/// for `dos_diskfree`): 4 GiB - 1 on a FAT file system, no more than the
/// process's file-size limit; -1 when nothing caps it (or there is no drive).
std::int64_t dos_maxfilesize(int drive);
/// The largest file, in bytes, that fits in `freebytes` of a drive's free
/// space (numbered as for `dos_diskfree`): `freebytes` itself, less what the
/// drive's file system needs to map a file that large where it keeps a file's
/// block map in data blocks of its own (ext2, ext3, ext4); `freebytes` as
/// given when it is negative or there is no such drive.
std::int64_t dos_largestfit(int drive, std::int64_t freebytes);
/// The largest file whose data and block map fit in `freebytes` on a file
/// system of blocks of `mapblock` bytes that maps a file by block numbers of
/// 4 bytes kept in data blocks: whole blocks, an upper bound of the map
/// blocks (one per mapblock/4 data blocks, one per (mapblock/4)^2 of them and
/// a few for the upper levels of the map) left free. `freebytes` itself when
/// `mapblock` is not positive or `freebytes` is negative.
std::int64_t mappedfit(std::int64_t freebytes, std::int64_t mapblock);

/// The host directory that is a drive's root ("/" for C:, the mount point of
/// a removable medium), numbered as for `dos_diskfree`; empty when there is
/// no such drive.
std::string dos_driveroot(int drive);

/// The current directory of a drive (0 = current) in DOS form: "C:\home\ann",
/// a root as "C:\".
std::string dos_getdir(int drive);

/// The DOS form of a host path (drive letter, backslashes, 8.3 names).
std::string host_to_dos(std::string_view hostpath);
/// True when two DOS paths lead to the same file: the same device and inode
/// when both exist, else the same host path.
bool dos_samefile(std::string_view a, std::string_view b);
/// True when one of `names` would find the file at the DOS path `path` in the
/// directory `dir`, there or once it is created: the path lies in `dir` (the
/// same directory: device and inode when both exist) and a name equals,
/// letter case aside, its last name as given, the host name it leads to or,
/// when the file exists, that name's 8.3 alias. Looks the names up nowhere.
bool dos_namedas(std::string_view path, std::string_view dir,
                 const std::vector<std::string>& names);

// ---------------------------------------------------------------- attributes and search

/// Reads the attributes of the file or directory at `path`; `attr` is 0 when
/// the query fails. Returns the DOS error, 0 on success.
int dos_getfattr(std::string_view path, std::uint8_t& attr);
/// Sets the attributes (read-only; the rest as the host allows) for a while:
/// what the file had is put back by `dos_restorefattr`, or else when the
/// program ends, however it ends (normal end, break, signal, run-time error).
/// One file at a time.
/// Returns the DOS error; after an error nothing is to be put back.
int dos_setfattr_for_now(std::string_view path, std::uint8_t attr);
/// Puts back what `dos_setfattr_for_now` changed, on the host file its path
/// led to then (an 8.3 alias that has come to mean another file since does
/// not matter). Returns the DOS error.
int dos_restorefattr();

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
    std::string hostname;  ///< the entry's own name on the host, which `name` may shorten
    FileDate date;         ///< when the entry was last changed
    std::unique_ptr<SearchState> search;  ///< for dos_findnext
};
/// Starts a search: `pattern` is a directory, a backslash and a name pattern
/// ("*.*", "?" and "*" wildcards, or an exact name); entries whose attributes
/// are outside `attrmask` (directory, hidden, system, volume) are skipped.
/// Returns 0 with the first entry in `rec`, or the DOS error (18: no entry).
int dos_findfirst(std::string_view pattern, std::uint8_t attrmask, SearchRec& rec);
/// The next entry of the search; 18 when none is left.
int dos_findnext(SearchRec& rec);

// ---------------------------------------------------------------- files

/// The host side of an open file; the platform's own.
struct DosFileHost;

/// A file: records of a fixed size, buffered in large fixed blocks. It is
/// open between a successful `file_reset` or `file_rewrite` and `file_close`;
/// going out of scope closes it.
struct DosFile {
    DosFile();
    ~DosFile();
    DosFile(const DosFile&) = delete;
    DosFile& operator=(const DosFile&) = delete;

    std::unique_ptr<DosFileHost> host;  ///< nullptr while closed
};

/// Opens an existing file for reading and writing. A read-only file, a
/// directory or anything not a regular file gives access denied (5).
int file_reset(DosFile& f, std::string_view path, int recsize);
/// Opens an existing file for reading only: a read-only file and a file on a
/// write-protected medium open like any other; a directory or anything not a
/// regular file gives access denied (5). Writes to it fail (5).
int file_open(DosFile& f, std::string_view path, int recsize);
/// True while the name the open file was opened by still leads to it (the
/// same device and inode): false once it was removed, renamed or replaced.
bool file_stillnamed(const DosFile& f);
/// True when the file at `path` is the open file itself (device and inode).
bool file_is(const DosFile& f, std::string_view path);
/// The host's own name of the open file, as its name led to it when it was
/// opened (also when that name gave it by its 8.3 alias or in another letter
/// case); the empty text for a file that is not open.
std::string file_hostname(const DosFile& f);
/// Creates a file, or empties an existing one, open for reading and writing.
/// With `followlinks` false a symbolic link at the path is refused (5).
int file_rewrite(DosFile& f, std::string_view path, int recsize, bool followlinks = true);
/// Writes what is buffered and closes the file. A file written on a
/// removable drive (any but C:) is made durable on its medium first, the
/// entry of a file it created included, so that the disk can be taken out.
int file_close(DosFile& f);
/// Deletes a (closed) file.
int file_erase(std::string_view path);
/// Moves to a record (0-based).
int file_seek(DosFile& f, std::int64_t record);
/// The size in whole records.
int file_size(DosFile& f, std::int64_t& records);
/// Reads up to `count` records; `done` tells how many were read. Reaching the
/// end of the file is no error.
int file_blockread(DosFile& f, void* data, std::int64_t count, std::int64_t& done);
/// Writes `count` records; `done` tells how many reached the file (a full
/// medium stores fewer and answers 101).
int file_blockwrite(DosFile& f, const void* data, std::int64_t count, std::int64_t& done);
/// Reads exactly one record; fewer bytes is error 100.
int file_readrec(DosFile& f, void* record);
/// Writes exactly one record; fewer bytes is error 101.
int file_writerec(DosFile& f, const void* record);

// ---------------------------------------------------------------- host files

// The command line works on host paths as they are: real names, any length,
// no drive letters. Errors are the host's error numbers (0 for none), worded
// by host_errortext.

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

/// Prepares the process for the command line: a write past a file-size
/// limit is an ordinary error, never a killed process, and a signal that
/// ends the program (Ctrl+C, SIGTERM, SIGHUP) removes the files that
/// host_removeonsignal names before it ends it.
void host_init();
/// A file that is incomplete until host_keeponsignal: a signal that ends
/// the program removes it. At most 100 files are named at a time.
void host_removeonsignal(std::string_view path);
/// The files named so far are complete: a signal leaves them.
void host_keeponsignal();
/// The host's wording of an error number ("No such file or directory").
std::string host_errortext(int error);
/// The error number of a missing file, and of a path that is a directory.
int host_errmissing();
int host_errisdir();

/// Facts about the file at `path`, links followed.
int host_stat(std::string_view path, HostInfo& info);
/// Free bytes an unprivileged writer may use on the file system of the
/// directory `dir`, and the largest file it and the process's limit allow.
int host_space(std::string_view dir, std::int64_t& freebytes, std::int64_t& largest);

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

/// True when standard error is a terminal.
bool host_erristerminal();
/// Writes text to standard error at once.
void host_writeerr(std::string_view text);
/// Writes text to standard output; false when it could not be written.
bool host_writeout(std::string_view text);

}  // namespace tandrel::platform
