#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli/commands.h"
#include "cli/cutplace.h"
#include "cli/cutplan.h"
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
    std::vector<std::string> made;  ///< where the files were written
};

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

/// Notes a file the cut made, to be removed if the cut fails.
void made(CutRun& run, const CutFile& file) {
    run.made.push_back(file.written);
    remove_on_signal(file.written);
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
    Fault created;
    {
        // A signal may come as soon as the file is there: it is then
        // already one the signal removes.
        const SignalHold hold;
        created = create_piece(p.file.written, p.file.path, replacing(run.plan), piece);
        if (piece) {
            made(run, p.file);
        }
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
    job.destination_name = p.file.path;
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
        if (const Fault fault = flag_last(*piece, p.file.path)) {
            return failed_on(run, fault);
        }
    }
    if (const int err = close_file(piece)) {
        return failed(run, p.file.path, error_text(err));
    }
    if (run.args.verbose) {
        report_line("made " + p.file.path + ", " + std::to_string(p.piece.length) + " data bytes" +
                    (p.piece.last ? ", the last" : ""));
    }
    return true;
}

/// True when the source has the size and the time of last change it had
/// when the cut began: else the pieces hold a file that is no longer there.
bool source_unchanged(CutRun& run) {
    const std::string change = source_change(run.plan);
    return change.empty() || failed(run, run.plan.file, change);
}

/// The text of NAME.sha256 from the hashes; false after reporting.
bool sums_text(CutRun& run, std::string& text) {
    ChecksumFile sums;
    sums.name = run.plan.real_name;
    sums.size = run.plan.info.size;
    sums.piece_data = run.plan.layout.piece_size > 0 ? run.plan.layout.piece_size : -1;
    sums.hash = digest(run, run.hashes.whole->wait(0));
    if (sums.hash.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < run.plan.pieces.size(); ++i) {
        const std::string hash = digest(run, run.hashes.pieces->wait(i));
        if (hash.empty()) {
            return false;
        }
        sums.pieces.push_back({util::last_component(run.plan.pieces[i].file.path), hash});
    }
    text = checksum_text(sums);
    return true;
}

/// Writes NAME.sha256 beside the pieces.
bool write_sums(CutRun& run) {
    std::string text;
    if (!sums_text(run, text)) {
        return false;
    }
    if (!write_cut_file(run.plan, run.plan.sums, text, run.made)) {
        run.line.end();
        return false;
    }
    if (run.args.verbose) {
        report_line("made " + run.plan.sums.path);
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
    std::vector<std::string> written;
    for (const CutFile& r : run.plan.recovery) {
        written.push_back(r.written);
    }
    Fault fault;
    {
        const SignalHold hold;
        fault = run.recovery.start(*run.plan.source, run.plan.file, pieces, written,
                                   replacing(run.plan), run.plan.real_name);
        for (const std::string& path : run.recovery.made()) {
            run.made.push_back(path);
            remove_on_signal(path);
        }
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
        for (const CutFile& r : run.plan.recovery) {
            report_line("made " + r.path + ", a recovery piece");
        }
    }
    return true;
}

bool write_all(CutRun& run) {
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
    return source_unchanged(run) && finish_recovery(run) && (!run.args.checksum || write_sums(run));
}

}  // namespace

int cut_command(const CliArgs& args) {
    CutPlan plan;
    if (!plan_cut(args, plan)) {
        return ExitFailure;
    }
    return run_cut(args, plan);
}

int run_cut(const CliArgs& args, CutPlan& plan) {
    CutRun run(args, plan);
    if (write_all(run)) {
        run.line.end();
        const bool placed = put_in_place(plan);
        plan.lock.release();
        return placed ? ExitSuccess : ExitFailure;
    }
    // A cut that failed leaves no part of its series behind, and the old
    // series as it was.
    for (const std::string& path : run.made) {
        remove_file(path);
    }
    return ExitFailure;
}

}  // namespace tandrel::cli
