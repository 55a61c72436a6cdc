/*
 * Reads the pieces of one name from a directory and judges what keeps them from being pasted.
 * read_series looks for every number up to MaxPieces; read_piece opens each file, checks its kind
 * and sorts it by its header, and highest and last are set on the way. series_problems then works
 * on that result alone, without touching the disk again. The find functions turn a typed name into
 * the directory and base that read_series takes.
 */
#include "pieces/series.h"

#include <algorithm>
#include <cstring>

#include "pieces/pieceheader.h"
#include "pieces/piecesuffix.h"
#include "util/typedpath.h"

namespace tandrel::pieces {

namespace {

constexpr std::int64_t HeaderBytes = sizeof(PieceHeaderRecord);

/// True when the `got` bytes of a short file are the start of a piece header
/// as far as they go: a piece cut short, not a foreign file.
bool header_start(const PieceHeaderRecord& header, std::int64_t got) {
    const PieceHeaderRecord expected = piece_header(Last::No);
    // The byte before the magic text counts too: 5 bytes read compare 5, 10 compare 9. An empty
    // file compares nothing and so passes as Truncated.
    const std::int64_t magic_bytes = 1 + static_cast<std::int64_t>(PieceMagic.size());
    const std::size_t compared = static_cast<std::size_t>(got < magic_bytes ? got : magic_bytes);
    return std::memcmp(&header, &expected, compared) == 0;
}

/// Reads the header of the open regular file into the entry.
void read_header(platform::File& f, PieceEntry& p) {
    std::int64_t got = 0;
    if (const int err = platform::read_at(f, 0, &p.header, HeaderBytes, got)) {
        p.state = PieceState::Unreadable;
        p.error = err;
        return;
    }
    if (got < HeaderBytes) {
        p.state = header_start(p.header, got) ? PieceState::Truncated : PieceState::Foreign;
        return;
    }
    p.state = has_magic(p.header) ? PieceState::Sound : PieceState::Foreign;
    // The flag counts in a sound piece alone, so the state must be set first: a foreign file never
    // ends the series.
    p.last = p.sound() && p.header.LastPiece == 1;
}

}  // namespace

std::int64_t PieceEntry::data() const {
    return file_size - HeaderBytes;
}

PieceEntry read_piece(std::string path, std::string name, int number) {
    PieceEntry p;
    p.number = number;
    p.name = std::move(name);
    p.path = std::move(path);
    platform::FileHandle f;
    int err = platform::open_read(p.path, f);
    // Asking the open handle, not the path, describes the very file that is read below.
    if (err == 0) {
        err = platform::file_info(*f, p.info);
    }
    if (err != 0) {
        p.state = platform::is_missing(err) ? PieceState::Missing : PieceState::Unreadable;
        p.error = p.state == PieceState::Unreadable ? err : 0;
        return p;
    }
    p.file_size = p.info.size;
    if (!p.info.regular) {
        p.state = PieceState::NotRegular;
        return p;
    }
    read_header(*f, p);
    return p;
}

const PieceEntry& Series::piece(int n) const {
    return pieces[static_cast<std::size_t>(n - 1)];
}

// Gives 0 when no piece is last. A missing piece before the last would take HeaderBytes off the
// total, so the sum holds only when all of them are sound.
std::int64_t Series::data() const {
    std::int64_t total = 0;
    for (int n = 1; n <= last; ++n) {
        total += piece(n).data();
    }
    return total;
}

Series read_series(const std::string& dir, const std::string& base) {
    Series series;
    series.dir = dir;
    series.base = base;
    for (int n = 1; n <= MaxPieces; ++n) {
        std::string name = base + piecesuffix(n);
        std::string path = util::join_path(dir, name);
        // The path is joined before the name is moved away. The reference lasts only until the
        // next emplace_back, which may move the entries.
        const PieceEntry& p =
            series.pieces.emplace_back(read_piece(std::move(path), std::move(name), n));
        if (p.present()) {
            series.highest = n;
        }
        if (series.last == 0 && p.last) {
            series.last = n;
        }
    }
    return series;
}

std::vector<SeriesProblem> series_problems(const Series& series, Beyond beyond) {
    std::vector<SeriesProblem> problems;
    for (int n = 1; n <= series.end(); ++n) {
        if (!series.piece(n).sound()) {
            problems.push_back({Problem::Unsound, n});
        }
    }
    if (series.last == 0) {
        // With nothing there end() is 0 and the loop above reports nothing, so piece 1 stands for
        // the whole series.
        if (series.highest == 0) {
            problems.push_back({Problem::Unsound, 1});
        } else if (series.highest < MaxPieces) {
            problems.push_back({Problem::NoLast, series.highest + 1});
        } else {
            problems.push_back({Problem::NotLastAt99, MaxPieces});
        }
    }
    // Without a last piece this loop would start at 1 and report every piece there.
    if (beyond == Beyond::Report && series.last > 0) {
        for (int n = series.last + 1; n <= MaxPieces; ++n) {
            if (series.piece(n).present()) {
                problems.push_back({Problem::BeyondLast, n});
            }
        }
    }
    return problems;
}

namespace {

/// True when any piece of the series `base` is in `dir`.
bool any_piece(const std::string& dir, const std::string& base) {
    for (int n = 1; n <= MaxPieces; ++n) {
        platform::FileInfo info;
        if (platform::path_info(util::join_path(dir, base + piecesuffix(n)), info) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

SeriesName find_series(std::string_view named) {
    const std::string dir = util::directory_of(named);
    return {dir, find_series_in(named, std::span<const std::string>(&dir, 1))};
}

std::string find_series_in(std::string_view named, std::span<const std::string> dirs) {
    const std::string name = util::last_component(named);
    // The suffixes are equally long, so that of piece 1 measures them all: "film.pr3" less 4
    // characters is "film", without a look at the disk.
    if (suffix_number(name) > 0) {
        return name.substr(0, name.size() - piecesuffix(1).size());
    }
    const auto anywhere = [&](const std::string& base) {
        return std::any_of(dirs.begin(), dirs.end(),
                           [&](const std::string& dir) { return any_piece(dir, base); });
    };
    const std::string stripped = piece_base(name);
    // The name as typed wins over the stripped one: "film.mkv" becomes "film" only when no piece
    // of "film.mkv" is there.
    return !anywhere(name) && stripped != name && anywhere(stripped) ? stripped : name;
}

}  // namespace tandrel::pieces
