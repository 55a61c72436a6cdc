#include "cli/pasteplan.h"

#include "cli/commands.h"
#include "cli/loadchecksum.h"
#include "cli/report.h"
#include "cli/resolvepiece.h"
#include "cli/usage.h"
#include "platform/drives/drives.h"
#include "platform/program/program.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;
using namespace tandrel::platform;

namespace {

/// The series up to its last piece, every piece sound, and what its checksum
/// file says agrees with it.
bool checkseries(const CliArgs& args, PastePlan& plan) {
    const SeriesName name = resolvepiece(args.file);
    plan.series = scanseries(name.dir, name.base);
    const std::vector<SeriesProblem> problems = seriesproblems(plan.series, false);
    if (!problems.empty()) {
        reportproblems(problems);
        return false;
    }
    for (int n = 1; n <= plan.series.last; ++n) {
        plan.total += piece(plan.series, n).data();
    }
    const SumsFound found = loadchecksum(plan.series, plan.sums, plan.sumpath, plan.suminfo);
    plan.hassums = found == SumsFound::Loaded;
    if (found != SumsFound::Loaded) {
        return found == SumsFound::None;
    }
    for (int n = 1; n <= plan.series.last; ++n) {
        if (listedhash(plan.sums, piece(plan.series, n).name).empty()) {
            report(piece(plan.series, n).path, "not listed in " + plan.sumpath);
            return false;
        }
    }
    if (static_cast<int>(plan.sums.pieces.size()) != plan.series.last) {
        report(plan.sumpath, "lists " + std::to_string(plan.sums.pieces.size()) +
                                 " pieces, the series has " + std::to_string(plan.series.last));
        return false;
    }
    if (plan.sums.size >= 0 && plan.sums.size != plan.total) {
        report(plan.sumpath, "the original had " + std::to_string(plan.sums.size) +
                                 " bytes, the pieces hold " + std::to_string(plan.total));
        return false;
    }
    return true;
}

/// The original's name from the checksum file, when it is a plain file name.
std::string originalname(const PastePlan& plan) {
    const std::string& name = plan.sums.name;
    const bool plain = plan.hassums && !name.empty() && name != "." && name != ".." &&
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
bool ispiece(const PastePlan& plan, const FileInfo& info) {
    for (int n = 1; n <= plan.series.last; ++n) {
        if (same_file(info, piece(plan.series, n).info)) {
            return true;
        }
    }
    return plan.hassums && same_file(info, plan.suminfo);
}

bool checkstdout(PastePlan& plan) {
    FileHandle out;
    FileInfo info;
    if (open_stdout(out) == 0 && file_info(*out, info) == 0 && info.regular &&
        ispiece(plan, info)) {
        report("standard output", "is one of the pieces: a paste never writes over them");
        return false;
    }
    return true;
}

/// Where the rebuilt file goes: -o, or the original's name in the current
/// directory; an existing directory gets the original's name inside it.
bool outputpath(const CliArgs& args, PastePlan& plan, int& exitcode) {
    const std::string original = originalname(plan);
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

bool checkoutput(const CliArgs& args, PastePlan& plan) {
    FileInfo info;
    const int err = path_info(plan.output, info);
    if (err == 0) {
        if (ispiece(plan, info)) {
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
        plan.replace = true;
    } else if (!is_missing(err)) {
        reporterror(plan.output, err);
        return false;
    }
    const std::string dir = util::directory_of(plan.output);
    Space room;
    if (const int spaceerr = space_of(dir, room)) {
        reporterror(dir, spaceerr);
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
    if (!checkseries(args, plan)) {
        return false;
    }
    plan.tostdout = args.outputgiven && args.output == "-";
    if (plan.tostdout) {
        return checkstdout(plan);
    }
    return outputpath(args, plan, exitcode) && checkoutput(args, plan);
}

}  // namespace tandrel::cli
