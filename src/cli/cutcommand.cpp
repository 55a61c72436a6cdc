#include <algorithm>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/copydata.h"
#include "cli/cutplan.h"
#include "cli/report.h"
#include "pieces/checksumfile.h"
#include "pieces/seriesheader.h"
#include "pieces/sha256.h"
#include "platform/program/program.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;
using namespace tandrel::platform;

namespace {

/// A cut under way: the files it made so far, removed again if it fails or
/// a signal ends it.
struct CutRun {
    CutRun(const CliArgs& a, CutPlan& p) : args(a), plan(p) {}
    const CliArgs& args;
    CutPlan& plan;
    std::vector<char> buffer = copybuffer();
    ProgressLine line;
    std::vector<std::string> made;
    Sha256 piecehash;
    Sha256 wholehash;
    ChecksumFile sums;
};

/// A name the cut writes is replaced only with -f.
Replace replacing(const CliArgs& args) {
    return args.force ? Replace::Yes : Replace::No;
}

/// Ends the progress line, reports the error of `path` and gives false.
bool failed(CutRun& run, const std::string& path, int err) {
    endline(run.line);
    reporterror(path, err);
    return false;
}

/// Writes piece n: its header, then its stretch of the source.
bool writepiece(CutRun& run, int n) {
    const std::string& path = run.plan.pieces[static_cast<std::size_t>(n - 1)];
    const std::int64_t offset = (n - 1) * run.plan.piecesize;
    const std::int64_t length = std::min(run.plan.piecesize, run.plan.size - offset);
    FileHandle piece;
    if (const int err = create_file(path, replacing(run.args), piece)) {
        return failed(run, path, err);
    }
    run.made.push_back(path);
    remove_on_signal(path);
    const PieceHeaderRecord header = seriesheader(n == run.plan.count);
    if (const int err = append(*piece, &header, sizeof header)) {
        return failed(run, path, err);
    }
    run.piecehash.update(&header, sizeof header);
    CopyJob job{run.plan.source.get(), run.plan.file, offset, length, piece.get(), path};
    if (run.args.checksum) {
        job.hash = &run.piecehash;
        job.whole = &run.wholehash;
    }
    if (!copydata(job, run.buffer, run.line)) {
        return false;
    }
    if (const int err = close_file(piece)) {
        return failed(run, path, err);
    }
    if (run.args.checksum) {
        run.sums.pieces.push_back({util::last_component(path), run.piecehash.hex()});
    }
    if (run.args.verbose) {
        reportline("made " + path + ", " + std::to_string(length) + " data bytes" +
                   (n == run.plan.count ? ", the last" : ""));
    }
    return true;
}

/// Writes NAME.sha256 beside the pieces.
bool writesums(CutRun& run) {
    run.sums.name = run.plan.realname;
    run.sums.size = run.plan.size;
    run.sums.hash = run.wholehash.hex();
    run.sums.piecedata = run.plan.piecesize;
    const std::string text = checksumtext(run.sums);
    const std::string& path = run.plan.sumpath;
    FileHandle f;
    if (const int err = create_file(path, replacing(run.args), f)) {
        return failed(run, path, err);
    }
    run.made.push_back(path);
    remove_on_signal(path);
    if (const int err = append(*f, text.data(), static_cast<std::int64_t>(text.size()))) {
        return failed(run, path, err);
    }
    if (const int err = close_file(f)) {
        return failed(run, path, err);
    }
    if (run.args.verbose) {
        reportline("made " + path);
    }
    return true;
}

bool writeall(CutRun& run) {
    if (run.plan.stalesums) {
        if (const int err = remove_file(run.plan.sumpath)) {
            return failed(run, run.plan.sumpath, err);
        }
    }
    run.line = startline(run.plan.size);
    for (int n = 1; n <= run.plan.count; ++n) {
        if (!writepiece(run, n)) {
            return false;
        }
    }
    endline(run.line);
    return !run.args.checksum || writesums(run);
}

}  // namespace

int cutcommand(const CliArgs& args) {
    CutPlan plan;
    if (!plancut(args, plan)) {
        return ExitFailure;
    }
    CutRun run(args, plan);
    if (writeall(run)) {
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
