#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/commands.h"
#include "cli/recoverycommands.h"
#include "cli/recoverywording.h"
#include "cli/report.h"
#include "cli/serieswording.h"
#include "cli/sumsmismatch.h"
#include "pieces/checksumload.h"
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

/// The most pieces hashed at once: enough that the pieces cost less than
/// the one sequential hash of the original beside them, few enough to
/// leave the machine to others.
constexpr unsigned MostHashThreads = 4;

/// A sound piece that is checked against its line: open while it is hashed.
struct CheckedPiece {
    const PieceEntry* piece = nullptr;
    std::string listed;  ///< its line's hash, empty when it has none
    ReopenedPiece opened;
    std::size_t digest = 0;  ///< its digest among those hashed
};

/// A verify under way: the series, its checksum file and the problems found.
struct Verify {
    Series series;
    std::vector<SeriesProblem> series_problems;
    LoadedSums sums;
    int problems = 0;
    std::vector<CheckedPiece> sound;
};

/// Opens every sound piece that its checksum file lists, and gives each
/// its digest: the whole piece file, as sha256sum hashes it.
std::vector<HashList> open_sound(Verify& v) {
    std::vector<HashList> digests;
    for (const PieceEntry& p : v.series.pieces) {
        if (!p.sound()) {
            continue;
        }
        CheckedPiece& c = v.sound.emplace_back();
        c.piece = &p;
        c.listed = listed_hash(v.sums.sums, p.name);
        if (!c.listed.empty()) {
            c.opened = reopen_piece(p);
        }
        if (c.opened.state == Reopen::Same) {
            c.digest = digests.size();
            digests.push_back({{"", c.opened.file.get(), p.path, 0, p.file_size}});
        }
    }
    return digests;
}

/// The data of pieces 1 to the last as one digest, the original's, when the
/// checksum file states its hash and nothing is wrong with the series; else
/// nothing to hash.
std::unique_ptr<HashWorker> start_original(const Verify& v) {
    HashList data;
    for (const CheckedPiece& c : v.sound) {
        if (c.piece->number > v.series.last) {
            break;
        }
        if (c.opened.state != Reopen::Same) {
            return nullptr;
        }
        data.push_back({"", c.opened.file.get(), c.piece->path, HeaderBytes, c.piece->data()});
    }
    if (v.problems > 0 || v.sums.sums.hash.empty() || data.empty()) {
        return nullptr;
    }
    return std::make_unique<HashWorker>(std::vector<HashList>{std::move(data)});
}

/// What is wrong with a sound piece against its line, empty when nothing is.
std::string piece_check(const Verify& v, const CheckedPiece& c, HashPool& pool) {
    if (c.listed.empty()) {
        return "not listed in " + v.sums.path;
    }
    if (c.opened.state == Reopen::Failed) {
        return error_text(c.opened.error);
    }
    if (c.opened.state == Reopen::Changed) {
        return "changed while it was verified";
    }
    const HashResult& hash = pool.wait(c.digest);
    if (hash.fault) {
        return error_text(hash.fault.error);
    }
    if (hash.ended_early) {
        return "changed while it was verified";
    }
    return hash.hex == c.listed ? std::string() : mismatch_text(v.sums.sums, *c.piece, v.sums.path);
}

/// Hashes the listed pieces side by side and compares each with its line,
/// naming each bad piece in the order of the series.
void check_pieces(Verify& v, std::vector<HashList> digests) {
    std::int64_t total = 0;
    for (const CheckedPiece& c : v.sound) {
        total += c.piece->file_size;
    }
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, MostHashThreads);
    HashPool pool(std::move(digests), threads);
    ProgressLine line(total, draw_progress);
    for (const CheckedPiece& c : v.sound) {
        const std::string problem = piece_check(v, c, pool);
        line.advance(c.piece->file_size);
        if (!problem.empty()) {
            line.end();
            report(c.piece->path, problem);
            ++v.problems;
        }
    }
    line.end();
}

/// True when a problem of the series named piece `number` already.
bool named_already(const Verify& v, int number) {
    return std::any_of(v.series_problems.begin(), v.series_problems.end(),
                       [&](const SeriesProblem& p) { return p.number == number; });
}

/// Names every piece its checksum file lists that is not there, unless the
/// series' problems named it.
void check_listed(Verify& v) {
    for (const PieceSum& sum : v.sums.sums.pieces) {
        const auto piece = std::find_if(v.series.pieces.begin(), v.series.pieces.end(),
                                        [&](const PieceEntry& p) { return p.name == sum.name; });
        if (piece != v.series.pieces.end() &&
            (piece->present() || named_already(v, piece->number))) {
            continue;
        }
        report(util::join_path(v.series.dir, sum.name), "missing: listed in " + v.sums.path);
        ++v.problems;
    }
}

/// Every piece against its line, every line against the pieces, then the
/// count of pieces, the original's size and its hash.
void check_sums(Verify& v) {
    std::vector<HashList> digests = open_sound(v);
    const std::unique_ptr<HashWorker> original = start_original(v);
    check_pieces(v, std::move(digests));
    check_listed(v);
    if (v.problems > 0) {
        return;
    }
    const std::string disagreement =
        sums_disagreement(v.sums.sums, static_cast<std::size_t>(v.series.last), v.series.data());
    if (!disagreement.empty()) {
        report(v.sums.path, disagreement);
        ++v.problems;
    } else if (original && original->wait(0).hex != v.sums.sums.hash) {
        report(v.sums.path, NotTheOriginal);
        ++v.problems;
    }
}

}  // namespace

int verify_command(const CliArgs& args) {
    Verify v;
    const SeriesName name = find_series(args.file);
    if (has_recovery_pieces(name.dir, name.base)) {
        return verify_recovery(name);
    }
    v.series = read_series(name.dir, name.base);
    v.series_problems = series_problems(v.series, Beyond::Report);
    report_problems(v.series, v.series_problems);
    v.problems = static_cast<int>(v.series_problems.size());
    v.sums = load_checksums(v.series);
    if (!sums_usable(v.sums)) {
        ++v.problems;
    }
    const bool checked = v.sums.state == SumsState::Loaded;
    if (checked) {
        check_sums(v);
    }
    if (v.problems > 0) {
        return ExitFailure;
    }
    std::string summary = util::join_path(v.series.dir, v.series.base) + ": " +
                          std::to_string(v.series.last) + " pieces, " +
                          std::to_string(v.series.data()) + " data bytes, ";
    summary += checked ? "every piece matches " + v.sums.path
                       : "sound headers; no " + v.sums.path + " to check the data";
    if (!write_stdout(summary + "\n")) {
        report("standard output", "cannot be written");
        return ExitFailure;
    }
    if (!checked) {
        report_unchecked(v.sums, "the headers are sound, nothing checks the data");
        return ExitUnchecked;
    }
    return ExitSuccess;
}

}  // namespace tandrel::cli
