#include "cli/pasteplan.h"

#include "cli/commands.h"
#include "cli/holdseries.h"
#include "cli/pasterecovery.h"
#include "cli/report.h"
#include "cli/serieswording.h"
#include "cli/sumsmismatch.h"
#include "cli/usage.h"
#include "pieces/hashworker.h"
#include "pieces/pieceopen.h"
#include "pieces/spreadseries.h"
#include "platform/drives/drives.h"
#include "platform/program/program.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;
using namespace tandrel::platform;

namespace {

/// True when the piece's hash is the one its line lists.
bool matches_line(const PasteRead& read) {
    const ReopenedPiece piece = reopen_piece(read.piece);
    if (piece.state != Reopen::Same) {
        return false;
    }
    HashWorker hash({{{"", piece.file.get(), read.piece.path, 0, read.piece.file_size}}});
    return hash.wait(0).hex == read.listed;
}

/// What the checksum file says agrees with the pieces the paste reads: each
/// is listed, with the data bytes it was cut with, and the count of pieces
/// and the original's size are the series'. A piece whose size is not the
/// one it was cut with is hashed at once: when it does not match its line
/// it is the piece that is wrong, and it is named, as verify names it.
bool sums_agree(const PastePlan& plan) {
    const ChecksumFile& sums = plan.sums.sums;
    for (const PasteRead& read : plan.reads) {
        if (read.listed.empty()) {
            report(read.piece.path, "not listed in " + plan.sums.path);
            return false;
        }
        const std::string size = size_mismatch_text(sums, read.piece, plan.sums.path);
        if (!size.empty() && !matches_line(read)) {
            report(read.piece.path, size);
            return false;
        }
    }
    const std::string disagreement = sums_disagreement(sums, plan.reads.size(), plan.total);
    if (!disagreement.empty()) {
        report(plan.sums.path, disagreement);
        return false;
    }
    return true;
}

/// How the series of a paste was found.
enum class Found {
    ByRecovery,  ///< its recovery pieces planned the paste
    Pieces,      ///< its pieces up to the last are there and sound
    Refused,     ///< it cannot be pasted: said why
};

/// The series in the directory the PIECE argument names.
Found read_one(const CliArgs& args, PastePlan& plan) {
    const SeriesName name = find_series(args.file);
    if (!hold_series(name.dir, name.base, plan.lock, Unlockable::GoOn)) {
        return Found::Refused;
    }
    if (plan_recovery(name, plan)) {
        return Found::ByRecovery;
    }
    plan.series = read_series(name.dir, name.base);
    const std::vector<SeriesProblem> problems = series_problems(plan.series, Beyond::Ignore);
    if (!problems.empty()) {
        report_problems(plan.series, problems);
        return Found::Refused;
    }
    plan.sums = load_checksums(plan.series);
    return Found::Pieces;
}

/// The series of a paste --from DIR...: each piece in whichever directory
/// holds it, the checksum file too; what is missing names the directories
/// it was looked for in.
Found read_spread(const CliArgs& args, PastePlan& plan) {
    const std::string base = find_series_in(args.file, args.from);
    for (const std::string& dir : args.from) {
        plan.spread_locks.push_back(std::make_unique<SeriesLock>());
        if (!hold_series(dir, base, *plan.spread_locks.back(), Unlockable::GoOn)) {
            return Found::Refused;
        }
    }
    if (plan_recovery(args.from, base, plan)) {
        return Found::ByRecovery;
    }
    const SpreadSeries spread = read_spread_series(args.from, base);
    for (const HeldTwice& twice : spread.twice) {
        const std::string name = spread.series.piece(twice.number).name;
        report(name, "in " + args.from[twice.taken] + " and in " + args.from[twice.also] +
                         ": the one in " + args.from[twice.taken] + " is read");
    }
    plan.series = spread.series;
    const std::vector<SeriesProblem> problems = series_problems(plan.series, Beyond::Ignore);
    if (!problems.empty()) {
        report_problems(plan.series, problems);
        std::string dirs;
        for (const std::string& dir : args.from) {
            dirs += (dirs.empty() ? "" : ", ") + dir;
        }
        report_line("looked for the pieces of " + base + " in " + dirs);
        return Found::Refused;
    }
    plan.sums = load_spread_checksums(args.from, base);
    return Found::Pieces;
}

/// The series up to its last piece, every piece sound, and what its checksum
/// file says agrees with it.
bool check_series(const CliArgs& args, PastePlan& plan) {
    const Found found = args.from.empty() ? read_one(args, plan) : read_spread(args, plan);
    if (found != Found::Pieces) {
        return found == Found::ByRecovery;
    }
    if (!sums_usable(plan.sums)) {
        return false;
    }
    for (int n = 1; n <= plan.series.last; ++n) {
        const PieceEntry& piece = plan.series.piece(n);
        plan.reads.push_back(
            {piece, plan.checked() ? listed_hash(plan.sums.sums, piece.name) : ""});
        plan.total += piece.data();
    }
    return !plan.checked() || sums_agree(plan);
}

/// True for a name that stays in the directory it is given for: no '/',
/// not "." or "..".
bool plain_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

/// The original's name as the recovery pieces' manifest or the checksum
/// file states it, empty when neither does.
std::string stated_name(const PastePlan& plan) {
    if (plan.recovery) {
        return plan.recovery->manifest.original_name;
    }
    return plan.checked() ? plan.sums.sums.name : std::string();
}

/// Why the paste has no name for the original, for a usage error: the name
/// stated is not a plain file name, or none is stated.
std::string no_original(const PastePlan& plan) {
    const std::string stated = stated_name(plan);
    if (stated.empty()) {
        return "no checksum file names the original";
    }
    const std::string source =
        plan.recovery
            ? "the manifest of " + util::join_path(plan.recovery->dir, plan.recovery->base)
            : plan.sums.path;
    return source + " names the original '" + stated + "', which is not a plain file name";
}

bool usage(int& exit_code, const std::string& text) {
    report_line(text);
    write_stderr(std::string(HelpHint) + "\n");
    exit_code = ExitUsage;
    return false;
}

constexpr const char* APiece = "is one of the pieces: a paste never writes over them";
constexpr const char* TheSums = "is the checksum file of the pieces: a paste never writes over it";

/// Why a paste never writes over the file `info` names: it is a piece the
/// paste reads, or their checksum file; empty for any other file.
std::string series_file(const PastePlan& plan, const FileInfo& info) {
    for (const PasteRead& read : plan.reads) {
        if (same_file(info, read.piece.info)) {
            return APiece;
        }
    }
    if (plan.checked() && same_file(info, plan.sums.info)) {
        return TheSums;
    }
    return {};
}

/// The same for the existing file at `path`, compared by the path its file
/// system resolves each name to: on one that ignores letter case, a name
/// spelled otherwise than a piece leads to the piece, though the host may
/// give it another inode (exFAT through FUSE does).
std::string series_name(const PastePlan& plan, const std::string& path) {
    std::string real;
    if (const int err = real_path(path, real)) {
        return "cannot be told apart from the pieces: " + error_text(err);
    }
    const auto same = [&](const std::string& other) {
        std::string other_real;
        return real_path(other, other_real) == 0 && other_real == real;
    };
    for (const PasteRead& read : plan.reads) {
        if (same(read.piece.path)) {
            return APiece;
        }
    }
    return plan.checked() && same(plan.sums.path) ? TheSums : std::string();
}

bool check_stdout(const PastePlan& plan) {
    FileHandle out;
    FileInfo info;
    if (open_stdout(out) != 0 || file_info(*out, info) != 0 || !info.regular) {
        return true;
    }
    const std::string why = series_file(plan, info);
    if (!why.empty()) {
        report("standard output", why);
        return false;
    }
    return true;
}

/// Where the rebuilt file goes: -o, or the original's name in the current
/// directory; an existing directory gets the original's name inside it.
bool output_path(const CliArgs& args, PastePlan& plan, int& exit_code) {
    const std::string stated = stated_name(plan);
    const std::string original = plain_name(stated) ? stated : std::string();
    if (!args.output_given && original.empty()) {
        return usage(exit_code,
                     "paste: name the rebuilt file with -o OUTPUT (" + no_original(plan) + ")");
    }
    plan.output = args.output_given ? args.output : original;
    FileInfo info;
    if (path_info(plan.output, info) == 0 && info.directory) {
        if (original.empty()) {
            return usage(exit_code, "paste: " + plan.output + " is a directory and " +
                                        no_original(plan) + ": give -o DIR/NAME");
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
        std::string why = series_file(plan, info);
        if (why.empty()) {
            why = series_name(plan, plan.output);
        }
        if (!why.empty()) {
            report(plan.output, why);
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
        report_error(plan.output, err);
        return false;
    }
    const std::string dir = util::directory_of(plan.output);
    Space room;
    if (const int space_error = space_of(dir, room)) {
        report_error(dir, space_error);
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

bool plan_paste(const CliArgs& args, PastePlan& plan, int& exit_code) {
    exit_code = ExitFailure;
    if (!check_series(args, plan)) {
        return false;
    }
    if (args.output_given && args.output == "-") {
        plan.destination = Destination::StandardOutput;
        return check_stdout(plan);
    }
    return output_path(args, plan, exit_code) && check_output(args, plan);
}

}  // namespace tandrel::cli
