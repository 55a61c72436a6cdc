#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/copydata.h"
#include "cli/hashfile.h"
#include "cli/loadchecksum.h"
#include "cli/report.h"
#include "cli/resolvepiece.h"
#include "cli/series.h"
#include "pieces/piececount.h"
#include "platform/program/program.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;
using namespace tandrel::platform;

namespace {

/// The data bytes piece n had when it was cut, -1 when the file does not say.
std::int64_t cutdata(const ChecksumFile& sums, int n) {
    if (sums.piecedata <= 0 || sums.size < 0) {
        return -1;
    }
    const std::int64_t count = piececount(sums.size, sums.piecedata);
    if (n < count) {
        return sums.piecedata;
    }
    return n == count ? sums.size - (count - 1) * sums.piecedata : -1;
}

/// Why a piece's hash differs: its data cut short, grown, or changed.
std::string mismatch(const ChecksumFile& sums, const PieceFile& p, const std::string& sumpath) {
    const std::int64_t expected = cutdata(sums, p.number);
    const std::string bytes =
        std::to_string(p.data()) + " of " + std::to_string(expected) + " data bytes";
    if (expected >= 0 && p.data() < expected) {
        return "truncated: " + bytes + ", does not match its checksum in " + sumpath;
    }
    if (expected >= 0 && p.data() > expected) {
        return "longer than it was cut: " + bytes + ", does not match its checksum in " + sumpath;
    }
    return "changed: does not match its checksum in " + sumpath;
}

/// Hashes every sound piece and compares it with its line; gives how many
/// problems it reported.
int checksums(const Series& series, const ChecksumFile& sums, const std::string& sumpath) {
    std::vector<char> buffer = copybuffer();
    std::int64_t total = 0;
    for (const PieceFile& p : series.pieces) {
        total += p.sound() ? p.filesize : 0;
    }
    ProgressLine line = startline(total);
    int problems = 0;
    for (const PieceFile& p : series.pieces) {
        if (!p.sound()) {
            continue;
        }
        const std::string listed = listedhash(sums, p.name);
        std::string hash;
        if (!hashfile(p.path, buffer, line, hash)) {
            ++problems;
        } else if (listed.empty()) {
            endline(line);
            report(p.path, "not listed in " + sumpath);
            ++problems;
        } else if (hash != listed) {
            endline(line);
            report(p.path, mismatch(sums, p, sumpath));
            ++problems;
        }
    }
    endline(line);
    for (const PieceSum& sum : sums.pieces) {
        bool found = false;
        for (const PieceFile& p : series.pieces) {
            found = found || (p.name == sum.name && (p.present || p.number <= series.end()));
        }
        if (!found) {
            report(util::join_path(series.dir, sum.name), "missing: listed in " + sumpath);
            ++problems;
        }
    }
    return problems;
}

std::int64_t seriesdata(const Series& series) {
    std::int64_t total = 0;
    for (int n = 1; n <= series.last; ++n) {
        total += piece(series, n).data();
    }
    return total;
}

}  // namespace

int verifycommand(const CliArgs& args) {
    const SeriesName name = resolvepiece(args.file);
    const Series series = scanseries(name.dir, name.base);
    const std::vector<SeriesProblem> problems = seriesproblems(series, true);
    reportproblems(problems);
    ChecksumFile sums;
    std::string sumpath;
    FileInfo suminfo;
    const SumsFound found = loadchecksum(series, sums, sumpath, suminfo);
    int bad = static_cast<int>(problems.size()) + (found == SumsFound::Bad ? 1 : 0);
    if (found == SumsFound::Loaded) {
        bad += checksums(series, sums, sumpath);
        if (bad == 0 && sums.size >= 0 && sums.size != seriesdata(series)) {
            report(sumpath, "the original had " + std::to_string(sums.size) +
                                " bytes, the pieces hold " + std::to_string(seriesdata(series)));
            ++bad;
        }
    }
    if (bad > 0) {
        return ExitFailure;
    }
    std::string summary = util::join_path(series.dir, series.base) + ": " +
                          std::to_string(series.last) + " pieces, " +
                          std::to_string(seriesdata(series)) + " data bytes, ";
    summary += found == SumsFound::Loaded ? "every piece matches " + sumpath
                                          : "sound headers; no " + sumpath + " to check the data";
    if (!write_stdout(summary + "\n")) {
        report("standard output", "cannot be written");
        return ExitFailure;
    }
    return ExitSuccess;
}

}  // namespace tandrel::cli
