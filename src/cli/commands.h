#pragma once
// The commands of the command line; each gives the program's exit code.

#include "cli/cliargs.h"

namespace tandrel::cli {

/// Exit codes of the command line.
enum ExitCode : int {
    ExitSuccess = 0,
    ExitFailure = 1,
    ExitUsage = 2,
    /// verify: the headers are sound, but no checksum file checks the data.
    ExitUnchecked = 3,
    /// verify: pieces are missing or damaged, and the recovery pieces rebuild them.
    ExitRepairable = 4,
};

int cut_command(const CliArgs& args);
/// cut FILE --fill DIR...
int fill_cut(const CliArgs& args);
/// cut FILE --disks
int disk_cut(const CliArgs& args);
/// cut - --name NAME ...: standard input into a directory or directories,
/// or (--disks) onto disks.
int stdin_cut(const CliArgs& args);
int stdin_to_disks(const CliArgs& args);
int paste_command(const CliArgs& args);
/// paste NAME --disks -o OUTPUT.
int paste_from_disks(const CliArgs& args);
int list_command(const CliArgs& args);
int verify_command(const CliArgs& args);
int repair_command(const CliArgs& args);

}  // namespace tandrel::cli
