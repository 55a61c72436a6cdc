/*
 * Turns one ordered pass over a series into a verdict on it. The pass runs with no output to write
 * to, and its damage lists are then joined piece by piece with the state, header, size and trailer
 * flags set when the series was opened. The digests are added last, from the ordered report.
 */
#include "pieces/recoveryscan.h"

#include "pieces/orderedpass.h"

namespace tandrel::pieces {

std::vector<int> ScanReport::unsound() const {
    std::vector<int> indices;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!pieces[i].sound()) {
            indices.push_back(static_cast<int>(i));
        }
    }
    return indices;
}

ScanReport scan_report(const RecoverySeries& series, PassReport pass) {
    ScanReport report;
    report.block_size = series.manifest.block_size;
    for (std::size_t i = 0; i < series.pieces.size(); ++i) {
        const FoundPiece& p = series.pieces[i];
        // Both lists go by the series' piece index, so `pass.damaged` needs an entry for each
        // piece, a missing one included.
        report.pieces.push_back({p.kind, p.number, p.name, p.state, p.error, p.header_sound,
                                 p.size_sound, p.trailer_sound, std::move(pass.damaged[i])});
    }
    report.lost = std::move(pass.lost);
    report.more_needed = pass.shortfall;
    // Tested first, so that stripes already noted as lost do not turn an unreadable series into
    // NotRepairable.
    if (pass.end == PassEnd::Failed || pass.end == PassEnd::Changed) {
        report.verdict = SeriesVerdict::Unreadable;
        report.fault = pass.fault;
    } else if (!report.lost.empty()) {
        report.verdict = SeriesVerdict::NotRepairable;
    } else if (!report.unsound().empty()) {
        report.verdict = SeriesVerdict::Repairable;
    }
    return report;
}

ScanReport scan_recovery(RecoverySeries& series, ProgressSink* progress, std::int64_t memory) {
    PassOptions options;
    options.on_loss = OnLoss::Continue;
    options.progress = progress;
    options.memory = memory;
    OrderedReport ordered = run_in_order(series, nullptr, RecoveryRows::Check, options);
    ScanReport report = scan_report(series, std::move(ordered.pass));
    report.digests = std::move(ordered.digests);
    return report;
}

}  // namespace tandrel::pieces
