#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/pasteplan.h"
#include "cli/pasterecovery.h"
#include "cli/progressline.h"
#include "cli/report.h"
#include "pieces/copier.h"
#include "pieces/copyprogress.h"
#include "pieces/cutplan.h"
#include "pieces/hashworker.h"
#include "pieces/pieceopen.h"
#include "platform/program/program.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;
using namespace tandrel::platform;

namespace {

/// A paste under way: the file it writes, removed again if it fails or a
/// signal ends it.
struct PasteRun {
    PasteRun(const CliArgs& a, const PastePlan& p)
        : args(a), plan(p), line(p.total, draw_progress) {}
    const CliArgs& args;
    const PastePlan& plan;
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

/// True when the piece's hash is the one its checksum file lists.
bool checked(PasteRun& run, const PasteRead& read, const HashResult& hash) {
    const std::string& path = read.piece.path;
    if (hash.fault) {
        return failed_error(run, path, hash.fault.error);
    }
    if (hash.ended_early) {
        return failed(run, path, "ended before its last byte: it changed while it was read");
    }
    return hash.hex == read.listed ||
           failed(run, path, "does not match its checksum in " + run.plan.sums.path);
}

/// The piece's data into the output, its hash worked out beside the copy.
bool copy_piece(PasteRun& run, const PasteRead& read, File& piece) {
    const PieceEntry& p = read.piece;
    std::unique_ptr<HashWorker> hash;
    if (run.plan.checked()) {
        hash = std::make_unique<HashWorker>(
            std::vector<HashList>{{{"", &piece, p.path, 0, p.file_size}}});
    }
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
    if (copied.end == CopyEnd::SourceEnded) {
        return failed(run, p.path, "ended before its last byte: it changed while it was read");
    }
    run.at += job.length;
    return !hash || checked(run, read, hash->wait(0));
}

bool paste_piece(PasteRun& run, const PasteRead& read) {
    const PieceEntry& p = read.piece;
    ReopenedPiece piece = reopen_piece(p);
    if (piece.state == Reopen::Failed) {
        return failed_error(run, p.path, piece.error);
    }
    if (piece.state == Reopen::Changed) {
        return failed(run, p.path, "changed while the paste ran");
    }
    if (!copy_piece(run, read, *piece.file)) {
        return false;
    }
    if (run.args.verbose) {
        reportline("read " + p.path + ", " + std::to_string(p.data()) + " data bytes" +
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
    if (plan.replace == Replace::Yes) {
        const std::string prefix = "." + util::last_component(plan.output) + ".";
        err = create_temp(util::directory_of(plan.output), prefix, run.written, run.out);
    } else {
        err = create_file(plan.output, Replace::No, run.out);
        run.written = err == 0 ? plan.output : std::string();
    }
    if (err != 0) {
        return failed_error(run, plan.output, err);
    }
    remove_on_signal(run.written);
    return true;
}

bool paste_all(PasteRun& run) {
    if (!open_output(run)) {
        return false;
    }
    if (run.plan.recovery) {
        if (!paste_rebuilt(*run.plan.recovery, *run.out, run.out_name(), run.to_stdout(),
                           run.line)) {
            return false;
        }
    }
    for (const PasteRead& read : run.plan.recovery ? std::vector<PasteRead>() : run.plan.reads) {
        if (!paste_piece(run, read)) {
            return false;
        }
    }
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

}  // namespace

int pastecommand(const CliArgs& args) {
    PastePlan plan;
    int exitcode = ExitFailure;
    if (!planpaste(args, plan, exitcode)) {
        return exitcode;
    }
    PasteRun run(args, plan);
    if (paste_all(run)) {
        keep_on_signal();
        return ExitSuccess;
    }
    run.out.reset();
    if (!run.written.empty()) {
        remove_file(run.written);
    }
    return ExitFailure;
}

}  // namespace tandrel::cli
