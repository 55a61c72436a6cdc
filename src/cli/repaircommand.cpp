/*
 * Runs the repair of a series and translates how it ended into messages and an exit code. The
 * series is found, locked and opened in that order, then repair_series does the work while a
 * progress line is drawn. Each failing end has its own branch that reports and returns; what
 * remains is success, which prints the state of the pieces and then what was rebuilt.
 */
#include <string>

#include "cli/commands.h"
#include "cli/digestwording.h"
#include "cli/holdseries.h"
#include "cli/recoverycommands.h"
#include "cli/recoverywording.h"
#include "cli/report.h"
#include "pieces/copyprogress.h"
#include "pieces/recoveryrebuild.h"
#include "platform/program/program.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;

int repair_command(const CliArgs& args) {
    RecoverySeries series;
    const SeriesName name = find_series(args.file);
    SeriesLock lock;
    // The order matters: the lock is taken before the recovery data is opened, so what is read
    // belongs to a series already held. The lock object lives until the function returns.
    if (!hold_series(name.dir, name.base, lock, Unlockable::Refuse) ||
        !open_recovery(name, series)) {
        return ExitFailure;
    }
    const std::string path = util::join_path(series.dir, series.base);
    const Manifest& m = series.manifest;
    // The total is the original's size plus m.longest() for each recovery piece: 1000 bytes, 2
    // recovery pieces and a longest of 400 make 1800.
    ProgressLine line(m.original_size + m.recovery_pieces * m.longest(), draw_progress);
    const RepairResult result = repair_series(series, &line);
    line.end();
    if (result.end == RepairEnd::NotRepairable) {
        // The pass stopped at the first stripe it could not rebuild: a scan
        // finds every bad block to name.
        RecoverySeries again;
        ScanReport scan;
        // If this second look fails, only the pieces' lines are lost; the closing message and the
        // exit code stay the same.
        if (open_recovery(name, again) && scan_with_line(again, scan)) {
            print_scan(again, scan, Verdict::Print);
        }
        report_line(path + ": not repaired; every piece is as it was");
        return ExitFailure;
    }
    if (result.end == RepairEnd::Changed) {
        report(util::join_path(series.dir, result.fault.file), "changed while it was read");
        report_line(path + ": not repaired; every piece is as it was");
        return ExitFailure;
    }
    if (result.end == RepairEnd::NotItsDigest || result.end == RepairEnd::RebuiltNotItsDigest) {
        const std::string where = manifest_place(series);
        report(series.pieces[static_cast<std::size_t>(result.blocked)].path,
               result.end == RepairEnd::NotItsDigest
                   ? "does not match its sha256 in " + where + UnseenByBlocks
                   : "rebuilt, but it does not match its sha256 in " + where);
        report_line(path + ": not repaired; every piece is as it was");
        return ExitFailure;
    }
    if (result.end == RepairEnd::NotAFile) {
        report(series.pieces[static_cast<std::size_t>(result.blocked)].path,
               "not a regular file: repair does not move it aside; take it away and repair again");
        return ExitFailure;
    }
    if (result.end == RepairEnd::Failed) {
        if (result.fault.error != 0) {
            // Taking the last component first lets a bare name and a full path both end up as a
            // path in the series' directory.
            report_error(util::join_path(series.dir, util::last_component(result.fault.file)),
                         result.fault.error);
        }
        report_line(path + ": not repaired; every piece is as it was");
        return ExitFailure;
    }
    // An end not caught above is treated as success, so a new failing RepairEnd needs a branch
    // before this point. The verdict is omitted because the closing line below takes its place.
    if (!print_scan(series, result.scan, Verdict::Omit)) {
        return ExitFailure;
    }
    std::string text;
    for (const RepairedPiece& piece : result.repaired) {
        text += "rebuilt " + util::join_path(series.dir, piece.name) +
                (piece.kept_as.empty() ? ""
                                       : " (the damaged file kept as " +
                                             util::join_path(series.dir, piece.kept_as) + ")") +
                "\n";
    }
    text += result.repaired.empty()
                ? path + ": sound, nothing to repair\n"
                : path + ": repaired, " + std::to_string(result.repaired.size()) + " of " +
                      std::to_string(series.total_pieces()) + " pieces rebuilt\n";
    if (!platform::write_stdout(text)) {
        report("standard output", "cannot be written");
        return ExitFailure;
    }
    return ExitSuccess;
}

}  // namespace tandrel::cli
