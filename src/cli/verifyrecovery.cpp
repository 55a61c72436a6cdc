#include "cli/commands.h"
#include "cli/progressline.h"
#include "cli/recoverycommands.h"
#include "cli/recoverywording.h"
#include "cli/report.h"
#include "pieces/copyprogress.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;

bool open_recovery(const SeriesName& name, RecoverySeries& series) {
    series = open_recovery_series(name.dir, name.base);
    if (series.manifest_state == ManifestState::Found) {
        return true;
    }
    report_no_manifest(series);
    return false;
}

bool scan_with_line(RecoverySeries& series, ScanReport& scan) {
    const Manifest& m = series.manifest;
    ProgressLine line(m.original_size + m.recovery_pieces * m.longest(), draw_progress);
    scan = scan_recovery(series, &line);
    line.end();
    if (scan.verdict == SeriesVerdict::Unreadable) {
        const std::string path = util::join_path(series.dir, scan.fault.file);
        if (scan.fault.error != 0) {
            reporterror(path, scan.fault.error);
        } else {
            report(path, "changed while it was read");
        }
        return false;
    }
    return true;
}

int verify_recovery(const SeriesName& name) {
    RecoverySeries series;
    ScanReport scan;
    if (!open_recovery(name, series) || !scan_with_line(series, scan) ||
        !print_scan(series, scan, Verdict::Print)) {
        return ExitFailure;
    }
    switch (scan.verdict) {
        case SeriesVerdict::Sound:
            return ExitSuccess;
        case SeriesVerdict::Repairable:
            return ExitRepairable;
        default:
            return ExitFailure;
    }
}

}  // namespace tandrel::cli
