/*
 * Finds a recovery series on disk, starting from its recovery pieces because the number of data
 * pieces is known only from a manifest. Each possible recovery name is opened and its frame read,
 * the sound manifests are put to a vote, and the winner then decides which data pieces to look for
 * and how each recovery file is judged. Blocks are not checked here: the flags set on a piece
 * cover its file's frame alone.
 */
#include "pieces/recoveryseries.h"

#include <algorithm>
#include <cstring>

#include "pieces/piecesuffix.h"
#include "pieces/series.h"
#include "util/typedpath.h"

namespace tandrel::pieces {
namespace {

/// Opens the file at `path` for reading when it is a regular file.
FileState open_piece(const std::string& path, platform::FileHandle& f, platform::FileInfo& info,
                     int& error) {
    // Opened first and asked for its info through the handle, so that size and kind belong to the
    // very file that will be read.
    int err = platform::open_read(path, f);
    if (err == 0) {
        err = platform::file_info(*f, info);
    }
    if (err != 0) {
        f.reset();
        // A missing file is a state of its own and leaves no error code; other failures keep
        // theirs.
        error = platform::is_missing(err) ? 0 : err;
        return platform::is_missing(err) ? FileState::Missing : FileState::Unreadable;
    }
    if (!info.regular) {
        f.reset();
        return FileState::NotRegular;
    }
    return FileState::Present;
}

/// A recovery piece that is there, with its frame.
struct Candidate {
    int number = 0;
    RecoveryFrame frame;
};

/// The manifest most sound trailers carry, the lowest-numbered on a tie.
const Candidate* choose_manifest(const std::vector<Candidate>& candidates) {
    const Candidate* best = nullptr;
    std::ptrdiff_t best_votes = 0;
    for (const Candidate& c : candidates) {
        if (c.frame.trailer != FormatFault::None) {
            continue;
        }
        // The count includes `c` itself, so a sound trailer has at least one vote. Candidates come
        // in rising number and only a higher count replaces the best: with manifests A, B, B piece
        // 2 wins by two votes; with A, B piece 1 stays.
        const auto votes = std::count_if(candidates.begin(), candidates.end(), [&](const auto& o) {
            return o.frame.trailer == FormatFault::None && o.frame.manifest == c.frame.manifest;
        });
        if (votes > best_votes) {
            best = &c;
            best_votes = votes;
        }
    }
    return best;
}

/// Data piece `p` as the series reader finds it, opened for reading its
/// blocks whatever its header says: they are checked one by one.
void find_data_piece(FoundPiece& p, const DataPieceEntry& entry) {
    p.data_offset = static_cast<std::int64_t>(DataPieceHeaderBytes);
    p.data_length = entry.length;
    // Data pieces get no trailer check here; true lets them still count as sound.
    p.trailer_sound = true;
    const PieceEntry found = read_piece(p.path, p.name, p.number);
    switch (found.state) {
        case PieceState::Missing:
            p.state = FileState::Missing;
            return;
        case PieceState::Unreadable:
            p.state = FileState::Unreadable;
            p.error = found.error;
            return;
        case PieceState::NotRegular:
            p.state = FileState::NotRegular;
            return;
        // Any other state, a faulty header among them, still leads to opening the file, since its
        // blocks may be good and usable for rebuilding.
        default:
            break;
    }
    // Its blocks are checked as they are read: a file that took the name
    // since is only found out there.
    p.state = open_piece(p.path, p.file, p.info, p.error);
    std::array<std::uint8_t, DataPieceHeaderBytes> header{};
    std::memcpy(header.data(), &found.header, header.size());
    // A valid header is not enough: it must equal, byte for byte, the copy in the manifest, or the
    // piece may belong to another cut.
    p.header_sound = found.sound() && header == entry.header;
    p.size_sound = p.info.size == p.data_offset + p.data_length;
}

void look_at_recovery_piece(FoundPiece& p, const Candidate* found, const Manifest& manifest) {
    p.data_offset = static_cast<std::int64_t>(RecoveryHeaderBytes);
    p.data_length = manifest.longest();
    // The three flags keep their default of false, while offset and length are already set from
    // the manifest even for a piece that is missing.
    if (!p.present() || found == nullptr) {
        return;
    }
    const RecoveryFrame& frame = found->frame;
    // The number in the header must match the one in the file name: piece 2 renamed to .pa3 fails
    // here.
    p.header_sound = frame.header == FormatFault::None &&
                     frame.header_record == RecoveryHeader{p.number, manifest.recovery_pieces};
    // A trailer that is sound in itself but carries an outvoted manifest counts as unsound.
    p.trailer_sound = frame.trailer == FormatFault::None && frame.manifest == manifest;
    const auto trailer = static_cast<std::int64_t>(recovery_trailer_bytes(manifest).size());
    p.size_sound = p.info.size == p.data_offset + p.data_length + trailer;
}

/// The path of `name` in the first of `dirs` that holds a file of that
/// name; when none does, its path in the one directory given, or of
/// several only its name.
std::string path_in(std::span<const std::string> dirs, const std::string& name) {
    for (const std::string& dir : dirs) {
        std::string path = util::join_path(dir, name);
        platform::FileInfo info;
        // Any answer but "missing" ends the search, a failure to look included, so the trouble
        // shows when the piece is opened instead of being passed over for a later directory.
        if (!platform::is_missing(platform::path_info(path, info))) {
            return path;
        }
    }
    return dirs.size() == 1 ? util::join_path(dirs.front(), name) : name;
}

}  // namespace

std::string recovery_suffix(int number) {
    return ".pa" + std::to_string(number);
}

int recovery_suffix_number(std::string_view filename) {
    // The shortest match is the suffix alone, four characters. "x.pa3" gives 3; "x.pa0" and
    // "x.pa12" give 0, the latter because its last four characters are "pa12".
    if (filename.size() < 4) {
        return 0;
    }
    const std::string_view tail = filename.substr(filename.size() - 4);
    if (tail[0] != '.' || tail[1] != 'p' || tail[2] != 'a' || tail[3] < '1' || tail[3] > '9') {
        return 0;
    }
    return tail[3] - '0';
}

RecoveryFrame read_recovery_frame(platform::File& f, std::int64_t file_size) {
    RecoveryFrame frame;
    std::array<std::uint8_t, RecoveryHeaderBytes> header{};
    std::int64_t got = 0;
    if ((frame.error = platform::read_at(f, 0, header.data(), header.size(), got)) != 0) {
        // `error` tells a failed read from a file that is merely too short, as both are marked
        // Truncated.
        frame.header = frame.trailer = FormatFault::Truncated;
        return frame;
    }
    // A header fault does not end the look: the trailer may still carry a sound manifest.
    frame.header = parse_recovery_header(std::span(header).first(static_cast<std::size_t>(got)),
                                         frame.header_record);
    const auto footer_at = file_size - static_cast<std::int64_t>(RecoveryFooterBytes);
    std::array<std::uint8_t, RecoveryFooterBytes> footer{};
    got = 0;
    // Also catches a file smaller than the footer, where `footer_at` is negative.
    if (footer_at < static_cast<std::int64_t>(RecoveryHeaderBytes)) {
        frame.trailer = FormatFault::Truncated;
        return frame;
    }
    if ((frame.error = platform::read_at(f, footer_at, footer.data(), footer.size(), got)) != 0) {
        frame.trailer = FormatFault::Truncated;
        return frame;
    }
    RecoveryExtent extent;
    frame.trailer = parse_recovery_footer(std::span(footer).first(static_cast<std::size_t>(got)),
                                          file_size, extent);
    if (frame.trailer != FormatFault::None) {
        return frame;
    }
    // The footer bounds the manifest's length: what is read here stays small.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(extent.manifest_length));
    // A read can succeed and still come up short, hence the second test; `error` is then 0.
    if ((frame.error = platform::read_at(f, extent.manifest_offset, bytes.data(),
                                         extent.manifest_length, got)) != 0 ||
        got != extent.manifest_length) {
        frame.trailer = FormatFault::Truncated;
        return frame;
    }
    Manifest manifest;
    frame.trailer = parse_manifest(bytes, manifest);
    // Header and manifest can be held against each other only when both parsed; with a bad header
    // the manifest stands on its own.
    if (frame.trailer == FormatFault::None && frame.header == FormatFault::None) {
        frame.trailer = check_recovery_piece(frame.header_record, manifest, extent.data_length);
    }
    if (frame.trailer == FormatFault::None) {
        frame.manifest = std::move(manifest);
        frame.data_length = extent.data_length;
    }
    return frame;
}

RecoverySeries open_recovery_series(const std::string& dir, const std::string& base) {
    return open_recovery_series(std::span<const std::string>(&dir, 1), base);
}

RecoverySeries open_recovery_series(std::span<const std::string> dirs, const std::string& base) {
    RecoverySeries series;
    series.dir = dirs.empty() ? std::string(".") : dirs.front();
    series.base = base;
    std::vector<Candidate> candidates;
    // Kept for every possible number, as how many belong to the series is not known until a
    // manifest is chosen.
    std::vector<FoundPiece> recovery_files(MaxRecoveryPieces);
    for (int r = 1; r <= MaxRecoveryPieces; ++r) {
        FoundPiece& p = recovery_files[static_cast<std::size_t>(r - 1)];
        p.kind = PieceKind::Recovery;
        p.number = r;
        p.name = base + recovery_suffix(r);
        p.path = path_in(dirs, p.name);
        p.state = open_piece(p.path, p.file, p.info, p.error);
        if (p.state == FileState::Missing) {
            continue;
        }
        // For a file that could not be opened both faults stay None, which then means not read, so
        // `state` has to be looked at first.
        RecoveryLook look{r, p.name, p.state, FormatFault::None, FormatFault::None};
        if (p.present()) {
            // This reference holds only until the next `emplace_back`, so it is not kept beyond
            // this turn; the manifest is chosen once the list has stopped growing.
            Candidate& c =
                candidates.emplace_back(Candidate{r, read_recovery_frame(*p.file, p.info.size)});
            look.header = c.frame.header;
            look.trailer = c.frame.trailer;
        }
        series.looked.push_back(look);
    }
    // `manifest_state` still has its default here, NoRecoveryPieces.
    if (series.looked.empty()) {
        return series;
    }
    const Candidate* chosen = choose_manifest(candidates);
    if (chosen == nullptr) {
        series.manifest_state = ManifestState::NoneSound;
        return series;
    }
    series.manifest_state = ManifestState::Found;
    series.manifest = chosen->frame.manifest;
    series.manifest_from = chosen->number;
    const Manifest& manifest = series.manifest;
    // Data pieces go in first, then recovery pieces, which is the order `data_index` and
    // `recovery_index` count on.
    for (int j = 1; j <= manifest.data_pieces(); ++j) {
        FoundPiece& p = series.pieces.emplace_back();
        p.number = j;
        p.name = base + piecesuffix(j);
        p.path = path_in(dirs, p.name);
        find_data_piece(p, manifest.pieces[static_cast<std::size_t>(j - 1)]);
    }
    // Files numbered above the manifest's count stay out of `pieces`: with two recovery pieces, a
    // stray .pa3 appears only in `looked`.
    for (int r = 1; r <= manifest.recovery_pieces; ++r) {
        FoundPiece& p =
            series.pieces.emplace_back(std::move(recovery_files[static_cast<std::size_t>(r - 1)]));
        // Only files that opened became candidates, so the others are looked up in vain and passed
        // on as null.
        const auto c = std::find_if(candidates.begin(), candidates.end(),
                                    [r](const Candidate& o) { return o.number == r; });
        look_at_recovery_piece(p, c == candidates.end() ? nullptr : &*c, manifest);
    }
    return series;
}

}  // namespace tandrel::pieces
