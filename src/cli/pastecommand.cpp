#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/digestwording.h"
#include "cli/pasteplan.h"
#include "cli/pasterecovery.h"
#include "cli/report.h"
#include "cli/serieswording.h"
#include "cli/sumsmismatch.h"
#include "pieces/copier.h"
#include "pieces/copyprogress.h"
#include "pieces/cutplan.h"
#include "pieces/hashpool.h"
#include "pieces/pieceopen.h"
#include "platform/program/program.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;
using namespace tandrel::platform;

namespace {

/// Pieces hashed at once, and how far ahead of the copy: the next one is
/// hashed while this one is copied, and no further, so that the copy reads
/// each from the page cache soon after its hash did.
constexpr std::size_t HashAhead = 2;

/// A paste under way: the pieces it holds open from the start to the end,
/// their hashes, and the file it writes, removed again if it fails or a
/// signal ends it.
struct PasteRun {
    PasteRun(const CliArgs& a, const PastePlan& p)
        : args(a), plan(p), line(p.total, draw_progress) {}
    const CliArgs& args;
    const PastePlan& plan;
    std::vector<FileHandle> pieces;  ///< one for each of the plan's reads
    std::unique_ptr<HashPool> hashes;
    std::unique_ptr<HashWorker> original;  ///< the hash of all the data, when it is stated
    CopyBuffer buffer;
    ProgressLine line;
    FileHandle out;
    std::string written;  ///< the path being written ("" for standard output)
    std::int64_t at = 0;  ///< where the next piece's data goes in a file

    bool to_stdout() const { return plan.destination == Destination::StandardOutput; }
    std::string out_name() const { return to_stdout() ? "standard output" : written; }
};

bool failed(PasteRun& run, const std::string& path, const std::string& reason) {
    run.line.end();
    report(path, reason);
    return false;
}

bool failed_error(PasteRun& run, const std::string& path, int err) {
    return failed(run, path, error_text(err));
}

bool changed(PasteRun& run, const PieceEntry& piece) {
    return failed(run, piece.path, "changed while the paste ran");
}

/// Opens every piece the paste reads, each still the file the plan found.
bool open_pieces(PasteRun& run) {
    for (const PasteRead& read : run.plan.reads) {
        ReopenedPiece piece = reopen_piece(read.piece);
        if (piece.state == Reopen::Failed) {
            return failed_error(run, read.piece.path, piece.error);
        }
        if (piece.state == Reopen::Changed) {
            return changed(run, read.piece);
        }
        run.pieces.push_back(std::move(piece.file));
    }
    return true;
}

/// With a checksum file: each piece's hash, a few ahead of the copy, and the
/// hash of the original, which is all the data in one digest, beside them.
void start_hashes(PasteRun& run) {
    if (!run.plan.checked()) {
        return;
    }
    std::vector<HashList> pieces;
    HashList data;
    for (std::size_t i = 0; i < run.plan.reads.size(); ++i) {
        const PieceEntry& p = run.plan.reads[i].piece;
        File* file = run.pieces[i].get();
        pieces.push_back({{"", file, p.path, 0, p.file_size}});
        data.push_back({"", file, p.path, HeaderBytes, p.data()});
    }
    if (!run.plan.sums.sums.hash.empty()) {
        run.original = std::make_unique<HashWorker>(std::vector<HashList>{std::move(data)});
    }
    run.hashes = std::make_unique<HashPool>(std::move(pieces), HashAhead, HashAhead);
}

/// False after reporting a hash that could not be worked out.
bool hashed(PasteRun& run, const PieceEntry& piece, const HashResult& hash) {
    if (hash.fault) {
        return failed_error(run, hash.fault.file, hash.fault.error);
    }
    return !hash.ended_early || changed(run, piece);
}

/// Piece i matches its line; the last one, also the original's hash. Only
/// then does a byte of it go to the output.
bool checked(PasteRun& run, std::size_t i) {
    const PasteRead& read = run.plan.reads[i];
    const HashResult& hash = run.hashes->wait(i);
    if (!hashed(run, read.piece, hash)) {
        return false;
    }
    if (hash.hex != read.listed) {
        return failed(run, read.piece.path,
                      mismatch_text(run.plan.sums.sums, read.piece, run.plan.sums.path));
    }
    if (i + 1 < run.plan.reads.size() || !run.original) {
        return true;
    }
    const HashResult& whole = run.original->wait(0);
    if (!hashed(run, read.piece, whole)) {
        return false;
    }
    return whole.hex == run.plan.sums.sums.hash || failed(run, run.plan.sums.path, NotTheOriginal);
}

/// The piece's data into the output.
bool copy_piece(PasteRun& run, const PieceEntry& p, File& piece) {
    CopyJob job;
    job.source = &piece;
    job.source_name = p.path;
    job.offset = HeaderBytes;
    job.length = p.data();
    job.destination = run.out.get();
    const std::string out_name = run.out_name();
    job.destination_name = out_name;
    job.at = run.to_stdout() ? AtAppend : run.at;
    job.progress = &run.line;
    const CopyResult copied = copy_range(job, run.buffer);
    if (copied.end == CopyEnd::Failed) {
        return failed_error(run, copied.fault.file, copied.fault.error);
    }
    run.at += job.length;
    return copied.end == CopyEnd::Copied || changed(run, p);
}

bool paste_piece(PasteRun& run, std::size_t i) {
    const PieceEntry& p = run.plan.reads[i].piece;
    File& piece = *run.pieces[i];
    if (run.plan.checked() && !checked(run, i)) {
        return false;
    }
    // The piece is read by its open file; its name must still lead to it,
    // and the file must be as it was found, before and after the copy.
    if (!still_found(p, piece)) {
        return changed(run, p);
    }
    if (!copy_piece(run, p, piece)) {
        return false;
    }
    if (!still_found(p, piece)) {
        return changed(run, p);
    }
    if (run.args.verbose) {
        report_line("read " + p.path + ", " + std::to_string(p.data()) + " data bytes" +
                    (p.last ? ", the last" : ""));
    }
    return true;
}

/// Opens what the paste writes: standard output, the new file, or (-f over an
/// existing file) a new file beside it that replaces it at the end.
bool open_output(PasteRun& run) {
    const PastePlan& plan = run.plan;
    if (run.to_stdout()) {
        return open_stdout(run.out) == 0 || failed(run, "standard output", "cannot be written");
    }
    int err = 0;
    {
        // A signal may come as soon as the file is there: it is then already
        // one the signal removes.
        const SignalHold hold;
        if (plan.replace == Replace::Yes) {
            const std::string prefix = "." + util::last_component(plan.output) + ".";
            err = create_temp(util::directory_of(plan.output), prefix, run.written, run.out);
        } else {
            err = create_file(plan.output, Replace::No, run.out);
            run.written = err == 0 ? plan.output : std::string();
        }
        if (err == 0) {
            remove_on_signal(run.written);
        }
    }
    if (err != 0) {
        return failed_error(run, plan.output, err);
    }
    return true;
}

/// The output complete: closed, and put in place of the file it replaces.
bool finish(PasteRun& run) {
    run.line.end();
    if (const int err = close_file(run.out)) {
        return failed_error(run, run.out_name(), err);
    }
    if (run.plan.replace == Replace::Yes) {
        if (const int err = rename_file(run.written, run.plan.output)) {
            return failed_error(run, run.plan.output, err);
        }
    }
    return true;
}

bool paste_all(PasteRun& run) {
    if (run.plan.recovery) {
        // What the checksum file says of the series as a whole is checked
        // before a byte is written.
        return sums_fit_series(*run.plan.recovery, run.plan.sums) && open_output(run) &&
               paste_rebuilt(*run.plan.recovery, run.plan.sums, *run.out, run.out_name(),
                             run.to_stdout() ? OutputKind::Stream : OutputKind::File,
                             run.args.verbose ? Verbose::Yes : Verbose::No, run.line) &&
               finish(run);
    }
    if (!open_pieces(run)) {
        return false;
    }
    start_hashes(run);
    if (!open_output(run)) {
        return false;
    }
    for (std::size_t i = 0; i < run.plan.reads.size(); ++i) {
        if (!paste_piece(run, i)) {
            return false;
        }
    }
    return finish(run);
}

}  // namespace

int paste_command(const CliArgs& args) {
    PastePlan plan;
    int exit_code = ExitFailure;
    if (!plan_paste(args, plan, exit_code)) {
        return exit_code;
    }
    if (!plan.recovery && !plan.checked()) {
        report_unchecked(plan.sums, "nothing checks that the data pasted is the original's");
    }
    PasteRun run(args, plan);
    if (paste_all(run)) {
        keep_on_signal();
        return ExitSuccess;
    }
    if (run.hashes) {
        run.hashes->stop();
    }
    if (run.original) {
        run.original->stop();
    }
    run.out.reset();
    if (!run.written.empty()) {
        remove_file(run.written);
    }
    return ExitFailure;
}

}  // namespace tandrel::cli
