/*
 * Gathers the digests recorded for a series from two independent sources, then answers per piece
 * with one entry for each source that could be read. A source that was not loaded adds no entry,
 * while one that lacks the piece adds an entry with an empty digest.
 */
#include "pieces/piecesums.h"

#include "pieces/digesthex.h"
#include "util/typedpath.h"

namespace tandrel::pieces {

std::vector<PieceListing> ListedSums::listings(int number, std::string_view name) const {
    std::vector<PieceListing> found;
    if (checksums.state == SumsState::Loaded) {
        found.push_back({checksums.path, listed_hash(checksums.sums, name)});
    }
    if (manifest_state == ManifestState::Found) {
        // Piece numbers start at 1 and manifest entries at 0, so piece 1 reads pieces[0]; the
        // range test keeps number - 1 inside the vector.
        const bool listed = number >= 1 && number <= manifest.data_pieces();
        found.push_back(
            {manifest_from,
             listed ? digest_hex(manifest.pieces[static_cast<std::size_t>(number - 1)].sha256)
                    : std::string()});
    }
    return found;
}

ListedSums load_listed_sums(const std::string& dir, const std::string& base) {
    ListedSums lists;
    lists.checksums = load_checksum_file(util::join_path(dir, checksum_name(base)));
    const RecoverySeries recovery = open_recovery_series(dir, base);
    lists.manifest_state = recovery.manifest_state;
    if (recovery.manifest_state == ManifestState::Found) {
        lists.manifest = recovery.manifest;
        lists.manifest_from = util::join_path(dir, base + recovery_suffix(recovery.manifest_from));
    }
    return lists;
}

}  // namespace tandrel::pieces
