#include "cli/pasteplan.h"

#include "cli/commands.h"
#include "cli/pasterecovery.h"
#include "cli/report.h"
#include "cli/serieswording.h"
#include "cli/usage.h"
#include "platform/drives/drives.h"
#include "platform/program/program.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;
using namespace tandrel::platform;

namespace {

/// What the checksum file says agrees with the pieces the paste reads.
bool sums_agree(const PastePlan& plan) {
    const ChecksumFile& sums = plan.sums.sums;
    for (const PasteRead& read : plan.reads) {
        if (read.listed.empty()) {
            report(read.piece.path, "not listed in " + plan.sums.path);
            return false;
        }
    }
    if (sums.pieces.size() != plan.reads.size()) {
        report(plan.sums.path, "lists " + std::to_string(sums.pieces.size()) +
                                   " pieces, the series has " + std::to_string(plan.reads.size()));
        return false;
    }
    if (sums.size >= 0 && sums.size != plan.total) {
        report(plan.sums.path, "the original had " + std::to_string(sums.size) +
                                   " bytes, the pieces hold " + std::to_string(plan.total));
        return false;
    }
    return true;
}

/// The series up to its last piece, every piece sound, and what its checksum
/// file says agrees with it.
bool check_series(const CliArgs& args, PastePlan& plan) {
    const SeriesName name = find_series(args.file);
    if (plan_recovery(name, plan)) {
        return true;
    }
    plan.series = read_series(name.dir, name.base);
    const std::vector<SeriesProblem> problems = series_problems(plan.series, Beyond::Ignore);
    if (!problems.empty()) {
        report_problems(plan.series, problems);
        return false;
    }
    plan.sums = load_checksums(plan.series);
    if (!sums_usable(plan.sums)) {
        return false;
    }
    for (int n = 1; n <= plan.series.last; ++n) {
        const PieceEntry& piece = plan.series.piece(n);
        plan.reads.push_back({piece, plan.checked() ? listedhash(plan.sums.sums, piece.name) : ""});
        plan.total += piece.data();
    }
    return !plan.checked() || sums_agree(plan);
}

/// The original's name from the checksum file, when it is a plain file name.
std::string original_name(const PastePlan& plan) {
    if (plan.recovery) {
        return plan.recovery->manifest.original_name;
    }
    const std::string& name = plan.sums.sums.name;
    const bool plain = plan.checked() && !name.empty() && name != "." && name != ".." &&
                       name.find('/') == std::string::npos;
    return plain ? name : std::string();
}

bool usage(int& exitcode, const std::string& text) {
    reportline(text);
    write_stderr(std::string(HelpHint) + "\n");
    exitcode = ExitUsage;
    return false;
}

/// True when `info` is a piece of the paste or its checksum file.
bool is_piece(const PastePlan& plan, const FileInfo& info) {
    for (const PasteRead& read : plan.reads) {
        if (same_file(info, read.piece.info)) {
            return true;
        }
    }
    return plan.checked() && same_file(info, plan.sums.info);
}

bool check_stdout(const PastePlan& plan) {
    FileHandle out;
    FileInfo info;
    if (open_stdout(out) == 0 && file_info(*out, info) == 0 && info.regular &&
        is_piece(plan, info)) {
        report("standard output", "is one of the pieces: a paste never writes over them");
        return false;
    }
    return true;
}

/// Where the rebuilt file goes: -o, or the original's name in the current
/// directory; an existing directory gets the original's name inside it.
bool output_path(const CliArgs& args, PastePlan& plan, int& exitcode) {
    const std::string original = original_name(plan);
    if (!args.outputgiven && original.empty()) {
        return usage(exitcode,
                     "paste: name the rebuilt file with -o OUTPUT (no checksum file "
                     "names the original)");
    }
    plan.output = args.outputgiven ? args.output : original;
    FileInfo info;
    if (path_info(plan.output, info) == 0 && info.directory) {
        if (original.empty()) {
            return usage(exitcode, "paste: " + plan.output +
                                       " is a directory and no checksum file names the "
                                       "original: give -o DIR/NAME");
        }
        plan.output = util::join_path(plan.output, original);
    }
    return true;
}

/// The output is not a piece, is replaced only with -f, and fits where it goes.
bool check_output(const CliArgs& args, PastePlan& plan) {
    FileInfo info;
    const int err = path_info(plan.output, info);
    if (err == 0) {
        if (is_piece(plan, info)) {
            report(plan.output, "is one of the pieces: a paste never writes over them");
            return false;
        }
        if (!info.regular) {
            report(plan.output, "exists and is not a regular file");
            return false;
        }
        if (!args.force) {
            report(plan.output, "exists already (-f overwrites it)");
            return false;
        }
        plan.replace = Replace::Yes;
    } else if (!is_missing(err)) {
        reporterror(plan.output, err);
        return false;
    }
    const std::string dir = util::directory_of(plan.output);
    Space room;
    if (const int space_error = space_of(dir, room)) {
        reporterror(dir, space_error);
        return false;
    }
    if (room.largest_file >= 0 && plan.total > room.largest_file) {
        report(plan.output, "would have " + std::to_string(plan.total) +
                                " bytes: the file system of " + dir + " holds files of at most " +
                                std::to_string(room.largest_file));
        return false;
    }
    if (room.free < plan.total) {
        report(dir, "not enough free space: " + std::to_string(plan.total) + " bytes needed, " +
                        std::to_string(room.free) + " free");
        return false;
    }
    return true;
}

}  // namespace

bool planpaste(const CliArgs& args, PastePlan& plan, int& exitcode) {
    exitcode = ExitFailure;
    if (!check_series(args, plan)) {
        return false;
    }
    if (args.outputgiven && args.output == "-") {
        plan.destination = Destination::StandardOutput;
        return check_stdout(plan);
    }
    return output_path(args, plan, exitcode) && check_output(args, plan);
}

}  // namespace tandrel::cli
