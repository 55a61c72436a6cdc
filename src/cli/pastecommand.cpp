#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/copydata.h"
#include "cli/pasteplan.h"
#include "cli/report.h"
#include "pieces/pieceheader.h"
#include "pieces/seriesheader.h"
#include "pieces/sha256.h"
#include "platform/program/program.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;
using namespace tandrel::platform;

namespace {

/// A paste under way: the file it writes, removed again if it fails or a
/// signal ends it.
struct PasteRun {
    PasteRun(const CliArgs& a, PastePlan& p) : args(a), plan(p) {}
    const CliArgs& args;
    PastePlan& plan;
    std::vector<char> buffer = copybuffer();
    ProgressLine line;
    FileHandle out;
    std::string written;  ///< the path being written ("" for standard output)
    Sha256 hash;
};

bool failed(PasteRun& run, const std::string& path, const std::string& reason) {
    endline(run.line);
    report(path, reason);
    return false;
}

bool failederr(PasteRun& run, const std::string& path, int err) {
    return failed(run, path, error_text(err));
}

/// Opens piece n again and checks that it is the piece the plan read.
bool reopen(PasteRun& run, const PieceFile& p, FileHandle& f, FileInfo& info,
            PieceHeaderRecord& header) {
    int err = open_read(p.path, f);
    if (err == 0) {
        err = file_info(*f, info);
    }
    std::int64_t got = 0;
    if (err == 0) {
        err = read_at(*f, 0, &header, sizeof header, got);
    }
    if (err != 0) {
        return failederr(run, p.path, err);
    }
    const bool same = same_file(info, p.info) && got == static_cast<std::int64_t>(sizeof header) &&
                      hasmagic(header) && (header.LastPiece == 1) == p.last;
    return same || failed(run, p.path, "changed while the paste ran");
}

bool pastepiece(PasteRun& run, const PieceFile& p) {
    FileHandle f;
    FileInfo info;
    PieceHeaderRecord header;
    if (!reopen(run, p, f, info, header)) {
        return false;
    }
    const std::int64_t headerbytes = sizeof header;
    const std::string outname = run.written.empty() ? "standard output" : run.written;
    CopyJob job{f.get(), p.path, headerbytes, info.size - headerbytes, run.out.get(), outname};
    if (run.plan.hassums) {
        run.hash.update(&header, sizeof header);
        job.hash = &run.hash;
    }
    if (!copydata(job, run.buffer, run.line)) {
        return false;
    }
    if (run.plan.hassums && run.hash.hex() != listedhash(run.plan.sums, p.name)) {
        return failed(run, p.path, "does not match its checksum in " + run.plan.sumpath);
    }
    if (run.args.verbose) {
        reportline("read " + p.path + ", " + std::to_string(job.length) + " data bytes" +
                   (p.last ? ", the last" : ""));
    }
    return true;
}

/// Opens what the paste writes: standard output, the new file, or (-f over an
/// existing file) a new file beside it that replaces it at the end.
bool openoutput(PasteRun& run) {
    const PastePlan& plan = run.plan;
    if (plan.tostdout) {
        return open_stdout(run.out) == 0 || failed(run, "standard output", "cannot be written");
    }
    int err = 0;
    if (plan.replace) {
        const std::string prefix = "." + util::last_component(plan.output) + ".";
        err = create_temp(util::directory_of(plan.output), prefix, run.written, run.out);
    } else {
        err = create_file(plan.output, Replace::No, run.out);
        run.written = err == 0 ? plan.output : std::string();
    }
    if (err != 0) {
        return failederr(run, plan.output, err);
    }
    remove_on_signal(run.written);
    return true;
}

bool pasteall(PasteRun& run) {
    if (!openoutput(run)) {
        return false;
    }
    run.line = startline(run.plan.total);
    for (int n = 1; n <= run.plan.series.last; ++n) {
        if (!pastepiece(run, piece(run.plan.series, n))) {
            return false;
        }
    }
    endline(run.line);
    const std::string outname = run.written.empty() ? "standard output" : run.written;
    if (const int err = close_file(run.out)) {
        return failederr(run, outname, err);
    }
    if (run.plan.replace) {
        if (const int err = rename_file(run.written, run.plan.output)) {
            return failederr(run, run.plan.output, err);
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
    if (pasteall(run)) {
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
