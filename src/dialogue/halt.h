#pragma once
// The two ends of the program that the dialogue's file work leads to: the
// run-time error report of a failed file operation, and the copier's fatal
// stop.

#include "platform/files/files.h"

namespace tandrel::dialogue {

/// The run-time error report of a failed operation ("Runtime error 101 in
/// write of A:\FILM.pr1"): its DOS error number, the operation as the
/// dialogue names it (reset, rewrite, read, write, close, erase ...) and the
/// file; the program ends with that number as its exit code.
[[noreturn]] void halt_on(const platform::Fault& fault);
/// Ends the program with the run-time error report when `fault` is a failure.
void check(const platform::Fault& fault);
/// The copier's stop for a range beyond the end of its source: two beeps,
/// "FATAL ERROR IN PIECEAPP", a line read and dropped, exit code 0.
[[noreturn]] void pieceapp_stop();

}  // namespace tandrel::dialogue
