/*
 * Pastes a series through its recovery pieces, in two stages. Planning opens the series, lists the
 * pieces found as the plan's reads and hands the opened series to the plan; until a manifest is
 * found it leaves the plan untouched, so the caller can still plan a plain paste. Pasting writes
 * the rebuilt original first, compares its digests afterwards, and names the pieces only once
 * those agree.
 */
#include "cli/pasterecovery.h"

#include <algorithm>

#include "cli/digestwording.h"
#include "cli/recoverywording.h"
#include "cli/report.h"
#include "pieces/checksumload.h"
#include "pieces/recoveryrebuild.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;

namespace {

/// The entry of a recovery series' piece, as the paste's checks of the
/// output compare with it.
PieceEntry entry_of(const FoundPiece& found) {
    PieceEntry entry;
    entry.number = found.number;
    entry.name = found.name;
    entry.path = found.path;
    // Says only that the file was found: damaged blocks inside it come to light during the
    // rebuild.
    entry.state = found.present() ? PieceState::Sound : PieceState::Missing;
    entry.file_size = found.info.size;
    entry.info = found.info;
    return entry;
}

}  // namespace

bool plan_recovery(const SeriesName& name, PastePlan& plan) {
    return plan_recovery(std::span<const std::string>(&name.dir, 1), name.base, plan);
}

bool plan_recovery(std::span<const std::string> dirs, const std::string& base, PastePlan& plan) {
    // One directory with recovery pieces is enough. Empty dirs also end here, so dirs.front()
    // below always has an element.
    if (std::none_of(dirs.begin(), dirs.end(),
                     [&](const std::string& dir) { return has_recovery_pieces(dir, base); })) {
        return false;
    }
    auto series = std::make_unique<RecoverySeries>(open_recovery_series(dirs, base));
    if (series->manifest_state != ManifestState::Found) {
        report_no_manifest(*series);
        report_line("pasting the data pieces as they are, without the recovery pieces");
        return false;
    }
    // Missing pieces get no entry, so a position in reads is not a piece number. The listed hash
    // stays empty because check_series skips sums_agree on this path.
    for (const FoundPiece& found : series->pieces) {
        if (found.present()) {
            plan.reads.push_back({entry_of(found), ""});
        }
    }
    // Taken from the manifest, since a sum over reads would fall short by each missing piece.
    plan.total = series->manifest.original_size;
    // What it says is checked too, and it is never written over.
    plan.sums = load_checksum_file(util::join_path(dirs.front(), checksum_name(base)));
    plan.recovery = std::move(series);
    return true;
}

namespace {

/// Names each piece rebuilt, and with Verbose::Yes each read as it was.
void name_pieces(const RecoverySeries& series, const RebuildResult& result, Verbose verbose) {
    for (int j = 0; j < series.data_pieces(); ++j) {
        const FoundPiece& piece = series.pieces[static_cast<std::size_t>(j)];
        const bool rebuilt =
            std::find(result.rebuilt.begin(), result.rebuilt.end(), j) != result.rebuilt.end();
        // result.rebuilt holds indexes from 0, the same as those of the data pieces at the front
        // of series.pieces.
        if (rebuilt) {
            report_line("rebuilt " + piece.path + " from the recovery pieces");
        } else if (verbose == Verbose::Yes) {
            report_line("read " + piece.path + ", " + std::to_string(piece.data_length) +
                        " data bytes" + (j + 1 == series.data_pieces() ? ", the last" : ""));
        }
    }
}

}  // namespace

bool paste_rebuilt(RecoverySeries& series, const LoadedSums& sums, platform::File& output,
                   const std::string& output_name, OutputKind kind, Verbose verbose,
                   ProgressLine& line) {
    const RebuildResult result = rebuild_original(series, output, output_name, kind, &line);
    // Ends the progress line before any message below is printed.
    line.end();
    const std::string name = util::join_path(series.dir, series.base);
    switch (result.end) {
        case PassEnd::Done:
            if (!report_digest_checks(series, sums,
                                      check_series_digests(series, sums, result.digests))) {
                // A file can still be removed by the caller, but bytes sent to a stream cannot be
                // taken back, hence the extra warning.
                if (kind == OutputKind::Stream) {
                    report("standard output",
                           "the data went out in full before its sha256 could be checked: do "
                           "not take it for the original");
                }
                return false;
            }
            name_pieces(series, result, verbose);
            return true;
        case PassEnd::Lost:
            // Blocks count from 0 inside and from 1 in messages: index 0 is reported as block 1.
            report(name, "cannot be rebuilt: block " + std::to_string(result.lost.front() + 1) +
                             " is missing or damaged in more pieces than there are recovery "
                             "pieces (tandrel verify " +
                             name + " names them)");
            return false;
        case PassEnd::Changed:
            report(util::join_path(series.dir, result.fault.file), "changed while it was read");
            return false;
        case PassEnd::Failed:
            break;
    }
    const std::string& file = result.fault.file;
    // The fault names either the output, shown as given, or a file of the series, which needs its
    // directory put in front.
    report_error(file == output_name ? file : util::join_path(series.dir, file),
                 result.fault.error);
    return false;
}

}  // namespace tandrel::cli
