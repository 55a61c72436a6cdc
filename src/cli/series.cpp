/*
 * Looks at the piece files of a series and explains what keeps it from being complete. scanseries
 * fills one PieceFile for each possible number through readpiece, noting the highest present and
 * the first sound one flagged last. seriesproblems then judges that record without touching the
 * files again, and reportproblems prints its findings. Position n - 1 of the list holds piece n,
 * which piece() depends on.
 */
#include "cli/series.h"

#include "cli/report.h"
#include "pieces/piececount.h"
#include "pieces/pieceheader.h"
#include "pieces/piecesuffix.h"
#include "pieces/seriesheader.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;
using namespace tandrel::platform;

namespace {

/// True when the `got` bytes of a short file begin a piece header as far as
/// they go: a piece cut short, not a foreign file.
bool magicprefix(const PieceHeaderRecord& header, std::int64_t got) {
    const PieceHeaderRecord expected = seriesheader(false);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&header);
    const auto* wanted = reinterpret_cast<const unsigned char*>(&expected);
    const std::int64_t magicbytes = 1 + static_cast<std::int64_t>(PieceMagic.size());
    // The comparison stops at the shorter of the bytes read and the magic with the one byte before
    // it. An empty file compares nothing and passes, so it is reported as truncated, not foreign.
    for (std::int64_t i = 0; i < got && i < magicbytes; ++i) {
        if (bytes[i] != wanted[i]) {
            return false;
        }
    }
    return true;
}

/// Opens the piece and reads what its file and its header say.
void readpiece(PieceFile& p) {
    FileHandle f;
    const int err = open_read(p.path, f);
    if (is_missing(err)) {
        return;
    }
    p.present = true;
    // A file that exists but cannot be opened still counts as present. In that case file_info is
    // not called and p.error is not yet set, so the open error is copied in below.
    if (err != 0 || (p.error = file_info(*f, p.info)) != 0) {
        p.error = err != 0 ? err : p.error;
        return;
    }
    p.regular = p.info.regular;
    p.filesize = p.info.size;
    if (!p.regular) {
        return;
    }
    PieceHeaderRecord header;
    std::int64_t got = 0;
    if ((p.error = read_at(*f, 0, &header, sizeof header, got)) != 0) {
        return;
    }
    p.whole = got == static_cast<std::int64_t>(sizeof header);
    p.magic = p.whole ? hasmagic(header) : magicprefix(header, got);
    p.last = p.magic && header.LastPiece == 1;
}

std::string problemtext(const PieceFile& p) {
    if (!p.present) {
        return "missing";
    }
    // The order follows readpiece, which stops at the first obstacle: later fields keep their
    // defaults, so testing them earlier would give the wrong reason.
    if (p.error != 0) {
        return error_text(p.error);
    }
    if (!p.regular) {
        return "not a regular file";
    }
    if (!p.whole && p.magic) {
        return "truncated: " + std::to_string(p.filesize) + " bytes, shorter than a header (" +
               std::to_string(sizeof(PieceHeaderRecord)) + ")";
    }
    return "foreign file: its header is not that of a piece (no " + std::string(PieceMagic) + ")";
}

}  // namespace

std::int64_t PieceFile::data() const {
    return filesize - static_cast<std::int64_t>(sizeof(PieceHeaderRecord));
}

Series scanseries(const std::string& dir, const std::string& base) {
    Series series;
    series.dir = dir;
    series.base = base;
    for (int n = 1; n <= MaxPieces; ++n) {
        PieceFile p;
        p.number = n;
        p.name = base + piecesuffix(n);
        p.path = util::join_path(dir, p.name);
        readpiece(p);
        // The scan goes on after the last piece is found, so that pieces beyond it are known too.
        // Numbers rise, so the latest one present is the highest.
        if (p.present) {
            series.highest = n;
        }
        if (series.last == 0 && p.sound() && p.last) {
            series.last = n;
        }
        series.pieces.push_back(p);
    }
    return series;
}

const PieceFile& piece(const Series& series, int n) {
    return series.pieces[static_cast<std::size_t>(n - 1)];
}

std::vector<SeriesProblem> seriesproblems(const Series& series, bool beyond) {
    std::vector<SeriesProblem> problems;
    for (int n = 1; n <= series.end(); ++n) {
        const PieceFile& p = piece(series, n);
        if (!p.sound()) {
            problems.push_back({p.path, problemtext(p)});
        }
    }
    // With pieces 1, 2 and 4 present and none flagged last, the loop reports 3 as missing and this
    // part names piece 5 as the one expected next. With no piece at all the loop does not run, and
    // piece 1 is reported here.
    if (series.last == 0) {
        if (series.highest == 0) {
            problems.push_back({piece(series, 1).path, "missing"});
        } else if (series.highest < MaxPieces) {
            problems.push_back({piece(series, series.highest + 1).path,
                                "missing: no piece up to " + piece(series, series.highest).name +
                                    " is flagged last"});
        } else {
            problems.push_back(
                {piece(series, MaxPieces).path, "not flagged last, and a series ends at piece 99"});
        }
    }
    // Without a last piece there is no "beyond", hence the test on series.last.
    for (int n = series.last + 1; beyond && series.last > 0 && n <= MaxPieces; ++n) {
        const PieceFile& p = piece(series, n);
        if (p.present) {
            problems.push_back(
                {p.path, "beyond the last piece " + piece(series, series.last).name});
        }
    }
    return problems;
}

void reportproblems(const std::vector<SeriesProblem>& problems) {
    for (const SeriesProblem& problem : problems) {
        report(problem.path, problem.reason);
    }
}

}  // namespace tandrel::cli
