#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/cutplan.h"
#include "cli/progressline.h"
#include "cli/report.h"
#include "pieces/checksumfile.h"
#include "pieces/copier.h"
#include "pieces/copyprogress.h"
#include "pieces/hashpool.h"
#include "pieces/piecewrite.h"
#include "pieces/recoverycut.h"
#include "platform/program/program.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;
using namespace tandrel::platform;

namespace {

/// Workers that hash the pieces beside the copy; one more hashes the whole
/// file, which is one sequential hash and sets the pace.
constexpr std::size_t PieceHashWorkers = 2;

/// The hashes of a cut, worked out beside its copy from the source itself.
struct CutHashes {
    std::unique_ptr<HashWorker> whole;
    std::unique_ptr<HashPool> pieces;
};

/// A cut under way: the files it made so far, removed again if it fails or
/// a signal ends it.
struct CutRun {
    CutRun(const CliArgs& a, CutPlan& p) : args(a), plan(p), line(p.info.size, draw_progress) {}
    const CliArgs& args;
    CutPlan& plan;
    CopyBuffer buffer;
    ProgressLine line;
    CutHashes hashes;
    RecoveryCut recovery;
    std::vector<std::string> made;
};

/// A name the cut writes is replaced only with -f.
Replace replacing(const CliArgs& args) {
    return args.force ? Replace::Yes : Replace::No;
}

/// Ends the progress line, reports `reason` for `path` and gives false.
bool failed(CutRun& run, std::string_view path, std::string_view reason) {
    run.line.end();
    report(path, reason);
    return false;
}

bool failed_on(CutRun& run, const Fault& fault) {
    return failed(run, fault.file, error_text(fault.error));
}

bool source_ended(CutRun& run) {
    return failed(run, run.plan.file, "ended before its last byte: it changed while it was read");
}

/// Starts hashing each piece, its header included, and the whole file.
void start_hashes(CutRun& run) {
    File* source = run.plan.source.get();
    std::vector<HashList> digests;
    for (const PieceFile& p : run.plan.pieces) {
        const Last last = p.piece.last ? Last::Yes : Last::No;
        digests.push_back({{header_bytes(piece_header(last)), source, run.plan.file, p.piece.offset,
                            p.piece.length}});
    }
    run.hashes.pieces = std::make_unique<HashPool>(std::move(digests), PieceHashWorkers);
    run.hashes.whole = std::make_unique<HashWorker>(
        std::vector<HashList>{{{"", source, run.plan.file, 0, run.plan.info.size}}});
}

/// The digest, or empty after reporting why it failed.
std::string digest(CutRun& run, const HashResult& hash) {
    if (hash.fault) {
        failed_on(run, hash.fault);
    } else if (hash.ended_early) {
        source_ended(run);
    }
    return hash.hex;
}

/// Writes one piece: its header, its stretch of the source, and its last
/// flag once its data is on the medium.
bool write_piece(CutRun& run, const PieceFile& p) {
    FileHandle piece;
    const Fault created = create_piece(p.path, p.path, replacing(run.args), piece);
    if (piece) {
        run.made.push_back(p.path);
        remove_on_signal(p.path);
    }
    if (created) {
        return failed_on(run, created);
    }
    CopyJob job;
    job.source = run.plan.source.get();
    job.source_name = run.plan.file;
    job.offset = p.piece.offset;
    job.length = p.piece.length;
    job.destination = piece.get();
    job.destination_name = p.path;
    job.at = HeaderBytes;
    job.progress = &run.line;
    const CopyResult copied = copy_range(job, run.buffer);
    if (copied.end == CopyEnd::Failed) {
        return failed_on(run, copied.fault);
    }
    if (copied.end == CopyEnd::SourceEnded) {
        return source_ended(run);
    }
    if (p.piece.last) {
        if (const Fault fault = flag_last(*piece, p.path)) {
            return failed_on(run, fault);
        }
    }
    if (const int err = close_file(piece)) {
        return failed(run, p.path, error_text(err));
    }
    if (run.args.verbose) {
        reportline("made " + p.path + ", " + std::to_string(p.piece.length) + " data bytes" +
                   (p.piece.last ? ", the last" : ""));
    }
    return true;
}

/// The text of NAME.sha256 from the hashes, or empty after reporting.
bool sums_text(CutRun& run, std::string& text) {
    ChecksumFile sums;
    sums.name = run.plan.real_name;
    sums.size = run.plan.info.size;
    sums.piecedata = run.plan.layout.piece_size;
    sums.hash = digest(run, run.hashes.whole->wait(0));
    if (sums.hash.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < run.plan.pieces.size(); ++i) {
        const std::string hash = digest(run, run.hashes.pieces->wait(i));
        if (hash.empty()) {
            return false;
        }
        sums.pieces.push_back({util::last_component(run.plan.pieces[i].path), hash});
    }
    text = checksumtext(sums);
    return true;
}

/// Writes NAME.sha256 beside the pieces.
bool write_sums(CutRun& run) {
    std::string text;
    if (!sums_text(run, text)) {
        return false;
    }
    const std::string& path = run.plan.sums_path;
    FileHandle f;
    if (const int err = create_file(path, replacing(run.args), f)) {
        return failed(run, path, error_text(err));
    }
    run.made.push_back(path);
    remove_on_signal(path);
    if (const int err = append(*f, text.data(), static_cast<std::int64_t>(text.size()))) {
        return failed(run, path, error_text(err));
    }
    if (const int err = close_file(f)) {
        return failed(run, path, error_text(err));
    }
    if (run.args.verbose) {
        reportline("made " + path);
    }
    return true;
}

/// Starts the recovery pieces, coded and hashed beside the copy.
bool start_recovery(CutRun& run) {
    if (run.plan.recovery.empty()) {
        return true;
    }
    std::vector<PlannedPiece> pieces;
    for (const PieceFile& p : run.plan.pieces) {
        pieces.push_back(p.piece);
    }
    const Fault fault =
        run.recovery.start(*run.plan.source, run.plan.file, pieces, run.plan.recovery,
                           replacing(run.args), run.plan.real_name);
    for (const std::string& path : run.recovery.made()) {
        run.made.push_back(path);
        remove_on_signal(path);
    }
    return !fault || failed_on(run, fault);
}

/// Writes the manifest into the recovery pieces once their data is coded.
bool finish_recovery(CutRun& run) {
    if (run.plan.recovery.empty()) {
        return true;
    }
    std::vector<std::string> piece_hashes;
    for (std::size_t i = 0; i < run.plan.pieces.size(); ++i) {
        piece_hashes.push_back(digest(run, run.hashes.pieces->wait(i)));
        if (piece_hashes.back().empty()) {
            return false;
        }
    }
    const std::string whole = digest(run, run.hashes.whole->wait(0));
    if (whole.empty()) {
        return false;
    }
    const RecoveryCutResult result = run.recovery.finish(piece_hashes, whole);
    if (result.end == RecoveryCutEnd::SourceChanged) {
        return source_ended(run);
    }
    if (result.end == RecoveryCutEnd::Failed) {
        return failed_on(run, result.fault);
    }
    if (run.args.verbose) {
        for (const std::string& path : run.plan.recovery) {
            reportline("made " + path + ", a recovery piece");
        }
    }
    return true;
}

bool write_all(CutRun& run) {
    if (run.plan.stale_sums) {
        if (const int err = remove_file(run.plan.sums_path)) {
            return failed(run, run.plan.sums_path, error_text(err));
        }
    }
    for (const std::string& path : run.plan.stale_recovery) {
        if (const int err = remove_file(path)) {
            return failed(run, path, error_text(err));
        }
    }
    if (run.args.checksum || !run.plan.recovery.empty()) {
        start_hashes(run);
    }
    if (!start_recovery(run)) {
        return false;
    }
    for (const PieceFile& p : run.plan.pieces) {
        if (!write_piece(run, p)) {
            return false;
        }
    }
    run.line.end();
    if (!finish_recovery(run)) {
        return false;
    }
    return !run.args.checksum || write_sums(run);
}

}  // namespace

int cutcommand(const CliArgs& args) {
    CutPlan plan;
    if (!plancut(args, plan)) {
        return ExitFailure;
    }
    CutRun run(args, plan);
    if (write_all(run)) {
        keep_on_signal();
        return ExitSuccess;
    }
    // A cut that failed leaves no half series behind.
    for (const std::string& path : run.made) {
        remove_file(path);
    }
    return ExitFailure;
}

}  // namespace tandrel::cli
