/*
 * Merges the series of several directories into one. Each directory is read in full first; then
 * one piece is chosen for each number, and last and highest are worked out anew from the chosen
 * pieces. Checksums are loaded apart from this, one directory after another.
 */
#include "pieces/spreadseries.h"

#include "pieces/piecesuffix.h"

namespace tandrel::pieces {

SpreadSeries read_spread_series(std::span<const std::string> dirs, const std::string& base) {
    SpreadSeries spread;
    std::vector<Series> each;
    for (const std::string& dir : dirs) {
        each.push_back(read_series(dir, base));
    }
    // With no directory given the current one is read, so that front() below has an entry.
    if (each.empty()) {
        each.push_back(read_series(".", base));
    }
    spread.series.dir = each.front().dir;
    spread.series.base = base;
    for (int n = 1; n <= MaxPieces; ++n) {
        const auto index = static_cast<std::size_t>(n - 1);
        std::size_t taken = SpreadSeries::NotFound;
        for (std::size_t d = 0; d < each.size(); ++d) {
            const PieceEntry& p = each[d].pieces[index];
            if (!p.present()) {
                continue;
            }
            // A sound piece replaces an unsound one, never another sound one. Unsound in directory
            // 0 and sound in 1 and 2 takes 1, and records {n, 1, 0}, then {n, 1, 2}.
            if (taken == SpreadSeries::NotFound ||
                (p.sound() && !each[taken].pieces[index].sound())) {
                if (taken != SpreadSeries::NotFound) {
                    spread.twice.push_back({n, d, taken});
                }
                taken = d;
            } else {
                spread.twice.push_back({n, taken, d});
            }
        }
        const PieceEntry& p = taken == SpreadSeries::NotFound ? each.front().pieces[index]
                                                              : each[taken].pieces[index];
        spread.series.pieces.push_back(p);
        if (taken == SpreadSeries::NotFound) {
            // Looked for in every directory: no one path is where it was.
            spread.series.pieces.back().path = p.name;
        }
        spread.found_in.push_back(taken);
        if (p.present()) {
            spread.series.highest = n;
        }
        if (spread.series.last == 0 && p.last) {
            spread.series.last = n;
        }
    }
    return spread;
}

LoadedSums load_spread_checksums(std::span<const std::string> dirs, const std::string& base) {
    LoadedSums first;
    for (std::size_t d = 0; d < dirs.size(); ++d) {
        Series where;
        where.dir = dirs[d];
        where.base = base;
        LoadedSums loaded = load_checksums(where);
        if (d == 0) {
            first = loaded;
        }
        // Any state but None ends the search, even if a later directory has a file too. With no
        // directories a default LoadedSums is returned.
        if (loaded.state != SumsState::None) {
            return loaded;
        }
    }
    return first;
}

}  // namespace tandrel::pieces
