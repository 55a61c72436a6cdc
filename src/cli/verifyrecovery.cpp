/*
 * Verifies a series that has recovery pieces. verify_recovery opens the manifest, loads the
 * checksum file, scans the pieces once under a progress line, and then compares the digests from
 * that scan with what the lists state. The scan's verdict and the digest findings are kept apart
 * until the end, where a finding outweighs a good verdict.
 */
#include "cli/commands.h"
#include "cli/digestwording.h"
#include "cli/recoverycommands.h"
#include "cli/recoverywording.h"
#include "cli/report.h"
#include "cli/serieswording.h"
#include "pieces/checksumload.h"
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
    // The total covers the original's bytes plus the longest piece length for each recovery piece:
    // 10000 bytes with 2 recovery pieces of 4000 make 18000.
    ProgressLine line(m.original_size + m.recovery_pieces * m.longest(), draw_progress);
    scan = scan_recovery(series, &line);
    line.end();
    if (scan.verdict == SeriesVerdict::Unreadable) {
        const std::string path = util::join_path(series.dir, scan.fault.file);
        // An error of 0 means there is no system error to word, so the fault is reported as a
        // change of the file.
        if (scan.fault.error != 0) {
            report_error(path, scan.fault.error);
        } else {
            report(path, "changed while it was read");
        }
        return false;
    }
    return true;
}

namespace {

/// What the checks of the digests found, for the scan's lines; `lists`
/// names the lists that disagree with the data, beside `unusable`.
HashFindings findings_of(std::span<const DigestCheck> checks, const LoadedSums& sums,
                         std::string unusable) {
    HashFindings findings;
    bool sums_wrong = false, manifest_wrong = false;
    for (const DigestCheck& c : checks) {
        if (c.wrong == Wrong::Data && c.piece > 0) {
            findings.data_wrong.push_back(RecoverySeries::data_index(c.piece));
        }
        // Wrong data counts against the original even when the check names no piece; such a check
        // sets only this flag.
        findings.original_wrong = findings.original_wrong || (c.wrong == Wrong::Data);
        sums_wrong = sums_wrong || c.wrong == Wrong::ChecksumFile || c.wrong == Wrong::NotListed;
        manifest_wrong = manifest_wrong || c.wrong == Wrong::Manifest;
    }
    // Only one phrase is kept, and an unusable or ill-fitting checksum file takes precedence over
    // disagreements found by the digests.
    if (!unusable.empty()) {
        findings.lists = std::move(unusable);
    } else if (sums_wrong && manifest_wrong) {
        findings.lists = sums.path + " and the manifest disagree";
    } else if (sums_wrong || manifest_wrong) {
        findings.lists = (sums_wrong ? sums.path : "the manifest") + " disagrees";
    }
    return findings;
}

}  // namespace

int verify_recovery(const SeriesName& name) {
    RecoverySeries series;
    ScanReport scan;
    if (!open_recovery(name, series)) {
        return ExitFailure;
    }
    const LoadedSums sums =
        load_checksum_file(util::join_path(series.dir, checksum_name(series.base)));
    // A bad checksum file does not stop the run: its phrase is kept for the findings, and the
    // pieces are still scanned.
    std::string unusable;
    if (!sums_usable(sums)) {
        unusable = sums.path + " cannot be used";
    } else if (!sums_fit_series(series, sums)) {
        unusable = sums.path + " disagrees";
    }
    if (!scan_with_line(series, scan)) {
        return ExitFailure;
    }
    const std::vector<DigestCheck> checks = check_series_digests(series, sums, scan.digests);
    report_digest_checks(series, sums, checks);
    const HashFindings findings = findings_of(checks, sums, std::move(unusable));
    // Tested before the verdict, so a repairable series with findings exits as a failure, not as
    // repairable.
    if (!print_scan(series, scan, Verdict::Print, findings) || findings.any()) {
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
