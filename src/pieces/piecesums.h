#pragma once
// The SHA-256 digests a series lists for its pieces: in its checksum file
// NAME.sha256, and in the manifest that its recovery pieces NAME.pa1 ...
// carry. A paste checks each piece it reads against every list there is.

#include <string>
#include <string_view>
#include <vector>

#include "pieces/checksumload.h"
#include "pieces/manifest.h"
#include "pieces/recoveryseries.h"

namespace tandrel::pieces {

/// What one list says of a piece.
struct PieceListing {
    std::string from;  ///< the host path of the file that holds the list
    std::string hex;   ///< the piece's digest, 64 hex digits; empty when the list lacks it
};

/// The lists found beside the pieces of one name.
struct ListedSums {
    LoadedSums checksums;  ///< NAME.sha256; its state None when there is none
    ManifestState manifest_state = ManifestState::NoRecoveryPieces;
    Manifest manifest;          ///< when manifest_state is Found
    std::string manifest_from;  ///< the host path of the recovery piece it was read from

    /// What each usable list says of data piece `number`, whose file is named `name`.
    std::vector<PieceListing> listings(int number, std::string_view name) const;
};

/// The lists in the host directory `dir` of the pieces named `base`.pr1 ...
ListedSums load_listed_sums(const std::string& dir, const std::string& base);

}  // namespace tandrel::pieces
