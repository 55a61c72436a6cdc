/*
 * Gathers what the planning of a fill cut needs to know about each directory, and words the plan's
 * refusal afterwards. The two halves are tied by position: measured entries are appended in the
 * order of the directories, so an index in the refusal also finds the directory the user typed.
 */
#include "cli/filldirs.h"

#include "cli/cutplan.h"

#include "cli/report.h"
#include "pieces/piecesuffix.h"

namespace tandrel::cli {

using pieces::FillRefusal;

// Stops at the first directory that fails, leaving `measured` with the entries before it.
// `measured` must come in empty, or its indexes no longer match `dirs`.
bool measure_directories(const std::vector<std::string>& dirs,
                         std::vector<pieces::FillDirectory>& measured) {
    for (const std::string& dir : dirs) {
        platform::FileInfo info;
        pieces::FillDirectory d;
        if (!directory_info(dir, info) || !measure_destination(dir, d.space)) {
            return false;
        }
        d.device = info.device;
        measured.push_back(d);
    }
    return true;
}

void report_fill_refusal(FillRefusal refusal, std::size_t directory, std::size_t other,
                         std::int64_t missing, const CliArgs& args, const std::string& source) {
    const auto& dirs = args.fill;
    // `directory` and `other` are used as indexes only in the cases that name a directory; the
    // others report against the source.
    switch (refusal) {
        case FillRefusal::None:
            return;
        case FillRefusal::SourceMedium:
            report(dirs[directory],
                   "is on the medium of " + source + ": no piece goes on its source's medium");
            return;
        case FillRefusal::SharedMedium:
            report(dirs[directory], "is on the same medium as " + dirs[other] +
                                        ": each piece needs a medium of its own");
            return;
        case FillRefusal::TooFewDirectories:
            // With --parity 2 at least 3 directories are needed.
            report(source, "--parity " + std::to_string(args.parity) + " needs at least " +
                               std::to_string(args.parity + 1) +
                               " directories: one for the data and one for each recovery piece");
            return;
        case FillRefusal::TooManyPieces:
            report(source, "would make more than " + std::to_string(pieces::MaxPieces) +
                               " data pieces: a series has at most " +
                               std::to_string(pieces::MaxPieces));
            return;
        case FillRefusal::NoRoom:
            report(dirs[directory],
                   "its medium takes no piece: not even a header and one byte fit");
            return;
        // The one case that leaves the switch; its message follows below.
        case FillRefusal::TooLittleRoom:
            break;
    }
    report(source,
           "does not fit: the directories hold " + std::to_string(missing) + " bytes too few");
}

}  // namespace tandrel::cli
