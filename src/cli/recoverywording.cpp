/*
 * Turns the results of a recovery scan into words for the reader. print_scan leads: for each
 * scanned piece it works out whether the SHA-256 check failed, has piece_state_text word the
 * state, and on request closes with the verdict from verdict_text, all as one text on standard
 * output. report_no_manifest serves the other case, where no manifest could be read, and writes to
 * standard error. Nothing is kept between calls: the functions read the series, scan and findings
 * handed to them and change none of them.
 */
#include "cli/recoverywording.h"

#include <algorithm>

#include "cli/digestwording.h"
#include "cli/report.h"
#include "platform/files/files.h"
#include "platform/program/program.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;

namespace {

/// "1 recovery piece", "2 recovery pieces".
std::string count_of(std::int64_t n, const std::string& what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

/// "3, 7-9": stripes counted from 1 for the reader, runs joined.
std::string block_list(const std::vector<std::int64_t>& stripes) {
    std::string text;
    // Runs join only when the indices rise. For {2, 6, 7, 8} the first has no neighbour and gives
    // "3"; then j moves on over 7 and 8, giving "7-9", and i skips past the run. An empty list
    // gives an empty text.
    for (std::size_t i = 0; i < stripes.size();) {
        std::size_t j = i;
        while (j + 1 < stripes.size() && stripes[j + 1] == stripes[j] + 1) {
            ++j;
        }
        text += (text.empty() ? "" : ", ") + std::to_string(stripes[i] + 1);
        if (j > i) {
            text += "-" + std::to_string(stripes[j] + 1);
        }
        i = j + 1;
    }
    return text;
}

// report_no_manifest puts these words after "its header is" or "its manifest", so each has to read
// as the end of such a sentence.
std::string format_text(FormatFault fault) {
    switch (fault) {
        case FormatFault::None:
            return "sound";
        case FormatFault::Truncated:
            return "cut short";
        case FormatFault::WrongMagic:
            return "not a recovery piece";
        case FormatFault::UnknownVersion:
            return "of a format version this tandrel does not read";
        case FormatFault::Damaged:
            return "damaged (its checksum does not match)";
        case FormatFault::BadValue:
        case FormatFault::Inconsistent:
            return "damaged (it holds values that cannot be)";
    }
    return "damaged";
}

/// "not sound: 2 pieces do not match their sha256, though ...".
std::string not_sound_text(const HashFindings& findings) {
    // When no single piece is wrong, verdict_text got here through original_wrong alone, so the
    // text speaks of the data as a whole.
    const std::size_t n = findings.data_wrong.size();
    const std::string what = n == 0   ? "the data does not match the original's sha256"
                             : n == 1 ? "1 piece does not match its sha256"
                                      : std::to_string(n) + " pieces do not match their sha256";
    return ": not sound: " + what + UnseenByBlocks;
}

std::string verdict_text(const RecoverySeries& series, const ScanReport& scan,
                         const HashFindings& findings) {
    const Manifest& m = series.manifest;
    const std::string name = util::join_path(series.dir, series.base);
    const std::string pieces = count_of(m.data_pieces(), "data piece") + " and " +
                               count_of(m.recovery_pieces, "recovery piece");
    // SHA-256 findings take the verdict's place only where the block checks would have called the
    // series sound or repairable. A series that is not repairable or could not be read keeps that
    // verdict.
    const bool pieces_fine =
        scan.verdict == SeriesVerdict::Sound || scan.verdict == SeriesVerdict::Repairable;
    if (pieces_fine && (!findings.data_wrong.empty() || findings.original_wrong)) {
        return name + not_sound_text(findings);
    }
    // Disagreeing lists leave the verdict as it is and only trail it: "film.sha256 disagrees"
    // becomes ", but film.sha256 disagrees".
    const std::string but = findings.lists.empty() ? "" : ", but " + findings.lists;
    switch (scan.verdict) {
        case SeriesVerdict::Sound:
            return name + ": sound: " + pieces + ", " + std::to_string(m.original_size) +
                   " bytes, every block matches its checksum" + but;
        case SeriesVerdict::Repairable:
            return name + ": damaged but repairable: " + std::to_string(scan.unsound().size()) +
                   " of " + std::to_string(scan.pieces.size()) + " pieces (" + pieces +
                   ") to rebuild, and every stripe can be (tandrel repair " + name + ")" + but;
        // One lost stripe, 2 recovery pieces and more_needed 1 read "1 stripe has more bad blocks
        // than the 2 recovery pieces; 1 more recovery piece would have been needed".
        case SeriesVerdict::NotRepairable:
            return name + ": not repairable: " + std::to_string(scan.lost.size()) +
                   (scan.lost.size() == 1 ? " stripe has" : " stripes have") +
                   " more bad blocks than the " + count_of(m.recovery_pieces, "recovery piece") +
                   "; " + count_of(scan.more_needed, "more recovery piece") +
                   " would have been needed";
        case SeriesVerdict::Unreadable:
            return name + ": could not be read to the end";
    }
    return name;
}

}  // namespace

// Any file state but Present settles the answer at once, whatever the other arguments say. For a
// present piece the faults are collected rather than stopping at the first, then joined with "; ".
std::string piece_state_text(const PieceVerdict& piece, const ScanReport& scan,
                             std::int64_t stripes, PieceData data) {
    switch (piece.state) {
        case FileState::Missing:
            return "missing";
        case FileState::NotRegular:
            return "not a regular file";
        case FileState::Unreadable:
            return platform::error_text(piece.error);
        case FileState::Present:
            break;
    }
    if (piece.sound() && data == PieceData::Matches) {
        return "sound";
    }
    std::vector<std::string> faults;
    if (!piece.header_sound) {
        faults.push_back(piece.kind == PieceKind::Data ? "its header is not the series'"
                                                       : "its header is damaged");
    }
    if (!piece.trailer_sound) {
        faults.push_back("its manifest is damaged");
    }
    if (!piece.size_sound) {
        faults.push_back("its size is wrong");
    }
    // With damaged {2}, 26 stripes and a block size of 4096 this adds "block 3 of 26 (4096 bytes
    // each) bad".
    if (!piece.damaged.empty()) {
        faults.push_back((piece.damaged.size() == 1 ? "block " : "blocks ") +
                         block_list(piece.damaged) + " of " + std::to_string(stripes) + " (" +
                         std::to_string(scan.block_size) + " bytes each) bad");
    }
    // UnseenByBlocks is added only when no block is listed as bad; otherwise the block checks did
    // see damage and the remark would contradict the list.
    if (data == PieceData::Wrong) {
        faults.push_back(std::string("its data does not match its sha256") +
                         (piece.damaged.empty() ? UnseenByBlocks : ""));
    }
    std::string text = "damaged: ";
    for (std::size_t i = 0; i < faults.size(); ++i) {
        text += (i > 0 ? "; " : "") + faults[i];
    }
    return text;
}

bool print_scan(const RecoverySeries& series, const ScanReport& scan, Verdict verdict,
                const HashFindings& findings) {
    std::string text;
    const std::int64_t stripes = series.manifest.stripes();
    const auto& wrong = findings.data_wrong;
    for (std::size_t i = 0; i < scan.pieces.size(); ++i) {
        // Indices in data_wrong are compared with positions in scan.pieces, so the data pieces
        // must come first there, in the same order.
        const PieceData data =
            std::find(wrong.begin(), wrong.end(), static_cast<int>(i)) != wrong.end()
                ? PieceData::Wrong
                : PieceData::Matches;
        text += util::join_path(series.dir, scan.pieces[i].name) + ": " +
                piece_state_text(scan.pieces[i], scan, stripes, data) + "\n";
    }
    if (verdict == Verdict::Print) {
        text += verdict_text(series, scan, findings) + "\n";
    }
    // The text goes out in one write, so there is one result to check. The failure is told on
    // standard error, as standard output is what failed.
    if (!platform::write_stdout(text)) {
        report("standard output", "cannot be written");
        return false;
    }
    return true;
}

void report_no_manifest(const RecoverySeries& series) {
    if (series.manifest_state == ManifestState::NoRecoveryPieces) {
        report_line(util::join_path(series.dir, series.base) +
                    ": no recovery pieces (cut --parity writes them) to repair it from");
        return;
    }
    for (const RecoveryLook& look : series.looked) {
        const std::string path = util::join_path(series.dir, look.name);
        // Header and trailer findings are worded only for a file that is present; any other gets
        // its one reason and the loop goes on.
        if (look.state != FileState::Present) {
            report(path,
                   look.state == FileState::NotRegular ? "not a regular file" : "cannot be read");
            continue;
        }
        // For a trailer, WrongMagic means the file does not end in a footer. The wording of
        // format_text, "not a recovery piece", would condemn the whole file although its header
        // may be sound.
        const std::string manifest = look.trailer == FormatFault::WrongMagic
                                         ? "not there (the file ends in no footer)"
                                         : format_text(look.trailer);
        report(path, "its header is " + format_text(look.header) + ", its manifest " + manifest);
    }
    report_line(util::join_path(series.dir, series.base) +
                ": no recovery piece carries a sound manifest");
}

bool has_recovery_pieces(const std::string& dir, const std::string& base) {
    // Each number is tried, so a gap does not end the search. A lookup that fails for a reason
    // other than a missing file counts as found.
    for (int r = 1; r <= MaxRecoveryPieces; ++r) {
        platform::FileInfo info;
        if (!platform::is_missing(
                platform::path_info(util::join_path(dir, base + recovery_suffix(r)), info))) {
            return true;
        }
    }
    return false;
}

}  // namespace tandrel::cli
