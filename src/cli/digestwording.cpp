/*
 * Turns the comparison of a recovery series' SHA-256 digests into error lines. The checksum file
 * is first held against the manifest's piece count and original size, then the digests are
 * compared with both, and the resulting checks are worded one by one. Each line is headed by the
 * file found wrong: the checksum file, the recovery piece that supplied the manifest, or the data.
 */
#include "cli/digestwording.h"

#include <algorithm>

#include "cli/report.h"
#include "cli/serieswording.h"
#include "cli/sumsmismatch.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;

namespace {

constexpr const char* ByManifest = "the manifest of the recovery pieces";

// Built from `manifest_from`, so a manifest read from the second recovery piece is reported as
// film.pa2, not film.pa1.
std::string manifest_path(const RecoverySeries& series) {
    return util::join_path(series.dir, series.base + recovery_suffix(series.manifest_from));
}

// Takes a data piece's number, which is above 0; a check with `piece` 0 concerns the original and
// must not come here.
std::string piece_path(const RecoverySeries& series, int number) {
    return series.pieces[static_cast<std::size_t>(RecoverySeries::data_index(number))].path;
}

/// " nor in SUMS" when the checksum file states a digest that differs too.
std::string nor_in(const DigestCheck& c, const LoadedSums& sums) {
    return c.sums == Listed::Differs ? " nor in " + sums.path : std::string();
}

// For wrong data the line is headed by the original's name in the series' directory, whether or
// not such a file exists, since this check cannot tell which piece is at fault.
void report_original(const RecoverySeries& series, const LoadedSums& sums, const DigestCheck& c) {
    switch (c.wrong) {
        case Wrong::ChecksumFile:
            report(sums.path, std::string("its sha256 of the original does not match the data of "
                                          "the pieces, which matches ") +
                                  ByManifest);
            return;
        case Wrong::Manifest:
            report(manifest_path(series),
                   "its manifest's sha256 of the original does not match the data of the pieces, "
                   "which matches " +
                       sums.path);
            return;
        case Wrong::Data:
            report(util::join_path(series.dir, series.base),
                   "the data of the pieces does not match the original's sha256 in " +
                       manifest_place(series) + nor_in(c, sums) + UnseenByBlocks);
            return;
        case Wrong::Nothing:
        // Silent here, while a data piece that is not listed gets a line of its own.
        case Wrong::NotListed:
            return;
    }
}

void report_piece(const RecoverySeries& series, const LoadedSums& sums, const DigestCheck& c) {
    const std::string path = piece_path(series, c.piece);
    const std::string name = util::last_component(path);
    switch (c.wrong) {
        case Wrong::ChecksumFile:
            report(sums.path, "its line for " + name +
                                  " does not match that piece, which matches " + ByManifest);
            return;
        case Wrong::Manifest:
            report(manifest_path(series), "its manifest's sha256 of " + name +
                                              " does not match that piece, which matches " +
                                              sums.path);
            return;
        case Wrong::Data:
            report(path, "does not match its sha256 in " + manifest_place(series) +
                             nor_in(c, sums) + UnseenByBlocks);
            return;
        case Wrong::NotListed:
            report(path, "not listed in " + sums.path);
            return;
        case Wrong::Nothing:
            return;
    }
}

}  // namespace

std::string manifest_place(const RecoverySeries& series) {
    return "the manifest of " + manifest_path(series);
}

bool sums_fit_series(const RecoverySeries& series, const LoadedSums& sums) {
    if (!sums_usable(sums)) {
        return false;
    }
    // Usable but not loaded means there is nothing to hold against the manifest, so the series
    // goes on without a checksum file.
    if (sums.state != SumsState::Loaded) {
        return true;
    }
    const Manifest& m = series.manifest;
    // Empty text means agreement; a checksum file listing 3 pieces against a manifest of 4, for
    // example, makes this return false.
    const std::string disagreement =
        sums_disagreement(sums.sums, static_cast<std::size_t>(m.data_pieces()), m.original_size);
    if (!disagreement.empty()) {
        report(sums.path, disagreement);
        return false;
    }
    return true;
}

std::vector<DigestCheck> check_series_digests(const RecoverySeries& series, const LoadedSums& sums,
                                              const RebuiltDigests& digests) {
    std::vector<std::string> names;
    // Data pieces come first in `pieces`, so stopping at their count leaves the recovery pieces
    // out.
    for (int j = 0; j < series.data_pieces(); ++j) {
        names.push_back(series.pieces[static_cast<std::size_t>(j)].name);
    }
    // A null pointer leaves the manifest as the only statement to compare with.
    return compare_digests(digests, series.manifest,
                           sums.state == SumsState::Loaded ? &sums.sums : nullptr, names);
}

bool report_digest_checks(const RecoverySeries& series, const LoadedSums& sums,
                          std::span<const DigestCheck> checks) {
    // Settled before the loop, so the order of the checks does not matter: with wrong data in both
    // the original and piece 2, only piece 2 gets a line. A wrong manifest or checksum file entry
    // for the original is still reported.
    const bool piece_wrong = std::any_of(checks.begin(), checks.end(), [](const DigestCheck& c) {
        return c.piece > 0 && c.wrong == Wrong::Data;
    });
    for (const DigestCheck& c : checks) {
        if (c.piece > 0) {
            report_piece(series, sums, c);
        } else if (!(piece_wrong && c.wrong == Wrong::Data)) {
            report_original(series, sums, c);
        }
    }
    // Judged from every check, including an original whose line was left out above.
    return all_agree(checks);
}

}  // namespace tandrel::cli
