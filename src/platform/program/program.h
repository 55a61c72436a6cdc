#pragma once
// How the program ends (the exit code, the run-time error report), the DOS
// error numbers it reports, and the command line's process: its set-up, its
// standard streams as text, and the files a signal removes.

#include <string_view>

namespace tandrel::platform {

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

/// Restores the terminal and ends the program with the exit code. Never returns.
[[noreturn]] void program_halt(int exitcode);
/// The run-time error report: one line with the error number, the operation
/// and the file, then the program ends with the error number as exit code.
[[noreturn]] void runtime_error(int errorcode, std::string_view operation, std::string_view file);
/// Ends the program with the run-time error report when `errorcode` is not 0.
void iocheck(int errorcode, std::string_view operation, std::string_view file);

/// Prepares the process for the command line: a write past a file-size
/// limit is an ordinary error, never a killed process, and a signal that
/// ends the program (Ctrl+C, SIGTERM, SIGHUP) removes the files that
/// `remove_on_signal` names before it ends it.
void prepare_command_line();
/// A file that is incomplete until `keep_on_signal`: a signal that ends the
/// program removes it. At most 128 files are named at a time.
void remove_on_signal(std::string_view path);
/// The files named so far are complete: a signal leaves them.
void keep_on_signal();
/// Ends the program as the ending signal `sig` would have (a wait that the
/// signal interrupted ends so once the program has said what is done),
/// removing the files `remove_on_signal` names. Never returns.
[[noreturn]] void end_by_signal(int sig);

/// While one lives, the threads the calling thread starts are born with the
/// signals that end the program blocked, and never take them: they always
/// reach the thread that holds them back (SignalHold) while it makes a
/// file, so no file it made is left behind unnoticed. Nests, and puts back
/// the calling thread's own mask when it goes.
class WorkersWithoutEndingSignals {
  public:
    WorkersWithoutEndingSignals();
    ~WorkersWithoutEndingSignals();
    WorkersWithoutEndingSignals(const WorkersWithoutEndingSignals&) = delete;
    WorkersWithoutEndingSignals& operator=(const WorkersWithoutEndingSignals&) = delete;

  private:
    alignas(alignof(long)) unsigned char before_[128];  ///< the caller's signal mask (a sigset_t)
};

/// Holds back the signals that end the command line (Ctrl+C, SIGTERM,
/// SIGHUP) for as long as it lives, so that a few steps that belong together
/// (a new series put in the place of the old one) are never cut in two; a
/// signal that came meanwhile acts when the hold ends. One at a time.
class SignalHold {
  public:
    SignalHold();
    ~SignalHold();
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;
};

/// True when standard error is a terminal.
bool stderr_is_terminal();
/// On a terminal: shows `text` on standard error as a passing status line
/// (a progress line), from the start of its row and one column short of the
/// terminal's width; the empty text erases it. Every later write to standard
/// error erases it first, and so does a signal that ends the program.
/// Nothing is written when standard error is not a terminal.
void stderr_status(std::string_view text);
/// Writes text to standard error at once, the status line erased first.
void write_stderr(std::string_view text);
/// Writes text to standard output; false when it could not be written.
bool write_stdout(std::string_view text);

}  // namespace tandrel::platform
