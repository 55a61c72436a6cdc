/*
 * Words the problems the engine finds in a series or its checksum file and sends them to standard
 * error through report. For a series, report_problems names the piece and problem_text picks the
 * reason, turning to piece_fault_text when the piece itself is unsound. For a checksum file,
 * sums_usable both reports and tells the caller whether to go on.
 */
#include "cli/serieswording.h"

#include "cli/report.h"
#include "pieces/cutplan.h"

namespace tandrel::cli {

using namespace tandrel::pieces;

std::string piece_fault_text(const PieceEntry& piece) {
    switch (piece.state) {
        case PieceState::Sound:
            return "sound";
        case PieceState::Missing:
            return "missing";
        case PieceState::Unreadable:
            return platform::error_text(piece.error);
        case PieceState::NotRegular:
            return "not a regular file";
        case PieceState::Truncated:
            return "truncated: " + std::to_string(piece.file_size) +
                   " bytes, shorter than a header (" + std::to_string(HeaderBytes) + ")";
        case PieceState::Foreign:
            break;
    }
    return "foreign file: its header is not that of a piece (no " + std::string(PieceMagic) + ")";
}

namespace {

std::string problem_text(const Series& series, const SeriesProblem& problem) {
    switch (problem.problem) {
        case Problem::Unsound:
            return piece_fault_text(series.piece(problem.number));
        case Problem::NoLast:
            // The problem's number is the piece expected next, so the one before it is named:
            // number 5 gives "no piece up to film.pr4 is flagged last".
            return "missing: no piece up to " + series.piece(problem.number - 1).name +
                   " is flagged last";
        case Problem::NotLastAt99:
            return "not flagged last, and a series ends at piece 99";
        case Problem::BeyondLast:
            break;
    }
    // Needs series.last to be a real piece number, as it is looked up for its name.
    return "beyond the last piece " + series.piece(series.last).name;
}

}  // namespace

void report_problems(const Series& series, const std::vector<SeriesProblem>& problems) {
    for (const SeriesProblem& problem : problems) {
        report(series.piece(problem.number).path, problem_text(series, problem));
    }
}

void report_unchecked(const LoadedSums& loaded, const std::string& what) {
    report(loaded.path, "not found: " + what);
}

bool sums_usable(const LoadedSums& loaded) {
    switch (loaded.state) {
        // An absent checksum file is no failure and prints nothing here; a caller that wants it
        // mentioned uses report_unchecked.
        case SumsState::None:
        case SumsState::Loaded:
            return true;
        case SumsState::Unreadable:
            report_error(loaded.path, loaded.error);
            return false;
        case SumsState::NotSums:
            report(loaded.path, "not a checksum file");
            return false;
        case SumsState::Malformed:
            break;
    }
    report(loaded.path, loaded.problem);
    return false;
}

}  // namespace tandrel::cli
