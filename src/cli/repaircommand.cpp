#include <string>

#include "cli/commands.h"
#include "cli/progressline.h"
#include "cli/recoverycommands.h"
#include "cli/recoverywording.h"
#include "cli/report.h"
#include "pieces/copyprogress.h"
#include "pieces/recoveryrebuild.h"
#include "platform/program/program.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;

namespace {

/// The data bytes the repair writes: those of every piece it rebuilds.
std::int64_t bytes_to_write(const RecoverySeries& series, const ScanReport& scan) {
    std::int64_t total = 0;
    for (const int index : scan.unsound()) {
        total += series.pieces[static_cast<std::size_t>(index)].data_length;
    }
    return total;
}

bool say(const std::string& text) {
    if (platform::write_stdout(text)) {
        return true;
    }
    report("standard output", "cannot be written");
    return false;
}

}  // namespace

int repaircommand(const CliArgs& args) {
    RecoverySeries series;
    ScanReport scan;
    const SeriesName name = find_series(args.file);
    if (!open_recovery(name, series) || !scan_with_line(series, scan) ||
        !print_scan(series, scan)) {
        return ExitFailure;
    }
    if (scan.verdict == SeriesVerdict::Sound) {
        return say(util::join_path(series.dir, series.base) + ": nothing to repair\n")
                   ? ExitSuccess
                   : ExitFailure;
    }
    if (scan.verdict != SeriesVerdict::Repairable) {
        return ExitFailure;
    }
    ProgressLine line(bytes_to_write(series, scan), draw_progress);
    const RepairResult result = repair_series(series, scan, &line);
    line.end();
    if (result.end != RepairEnd::Repaired) {
        if (result.fault) {
            reporterror(util::join_path(series.dir, util::last_component(result.fault.file)),
                        result.fault.error);
        }
        reportline(util::join_path(series.dir, series.base) +
                   ": not repaired; every piece is as it was");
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
    text += util::join_path(series.dir, series.base) + ": repaired, " +
            std::to_string(result.repaired.size()) + " of " +
            std::to_string(series.total_pieces()) + " pieces rebuilt\n";
    return say(text) ? ExitSuccess : ExitFailure;
}

}  // namespace tandrel::cli
