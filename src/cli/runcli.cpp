/*
 * Takes the command line from words to exit code: the arguments are parsed, a parse error ends the
 * run with a hint, and otherwise the command's function is called and its result handed back.
 */
#include "cli/runcli.h"

#include <string>

#include "cli/cliargs.h"
#include "cli/commands.h"
#include "cli/report.h"
#include "cli/usage.h"
#include "platform/program/program.h"

namespace tandrel::cli {

using namespace tandrel::platform;

namespace {

// A failed write becomes a failing exit code, so help or version text that was lost does not count
// as success.
int print(const std::string& text) {
    if (write_stdout(text)) {
        return ExitSuccess;
    }
    report("standard output", "cannot be written");
    return ExitFailure;
}

/// The cut its arguments ask for.
int cut(const CliArgs& args) {
    // Standard input is tested first because stdin_cut handles fill and disks itself; for a file,
    // fill goes before disks.
    if (args.file == "-") {
        return stdin_cut(args);
    }
    if (!args.fill.empty()) {
        return fill_cut(args);
    }
    return args.disks ? disk_cut(args) : cut_command(args);
}

}  // namespace

int run_cli(const std::vector<std::string_view>& words) {
    prepare_command_line();
    const ParsedArgs parsed = parse_args(words);
    if (!parsed.error.empty()) {
        report_line(parsed.error);
        write_stderr(std::string(HelpHint) + "\n");
        return ExitUsage;
    }
    switch (parsed.args.command) {
        case Command::Help:
            return print(usage_text());
        case Command::Version:
            return print(version_text());
        case Command::Cut:
            return cut(parsed.args);
        case Command::Paste:
            return parsed.args.disks ? paste_from_disks(parsed.args) : paste_command(parsed.args);
        case Command::List:
            return list_command(parsed.args);
        case Command::Verify:
            return verify_command(parsed.args);
        case Command::Repair:
            return repair_command(parsed.args);
    }
    // A command without a case above ends here as wrong usage.
    return ExitUsage;
}

}  // namespace tandrel::cli
