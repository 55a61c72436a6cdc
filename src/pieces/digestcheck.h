#pragma once
// The digests a pass worked out against the lists that state them: the
// recovery pieces' manifest, and the checksum file beside the series when
// there is one. Where they differ, the lists tell which is wrong: the data,
// when it matches none of them, or the one list that the data and the
// other do not agree with.

#include <span>
#include <string>
#include <vector>

#include "pieces/checksumfile.h"
#include "pieces/manifest.h"
#include "pieces/rebuiltdigests.h"

namespace tandrel::pieces {

/// What a list states of one digest, against what the data hashed to.
enum class Listed {
    Matches,
    Differs,
    NotStated,  ///< the list has no line for it (or there is no checksum file)
};

/// What is wrong, where a list and the data differ.
enum class Wrong {
    Nothing,
    Data,          ///< the data matches no list
    Manifest,      ///< the checksum file matches the data, the manifest does not
    ChecksumFile,  ///< the manifest matches the data, the checksum file does not
    NotListed,     ///< a piece the checksum file has no line for
};

/// One digest worked out, of the original or of a data piece.
struct DigestCheck {
    int piece = 0;  ///< the data piece's number; 0 for the original
    Listed manifest = Listed::Matches;
    Listed sums = Listed::NotStated;
    Wrong wrong = Wrong::Nothing;
};

/// Checks every digest worked out, the original's first, then each data
/// piece's (whose file names are `names`), against `manifest` and, when it
/// is given, the checksum file `sums`. A digest that was not worked out is
/// left out.
std::vector<DigestCheck> compare_digests(const RebuiltDigests& digests, const Manifest& manifest,
                                         const ChecksumFile* sums,
                                         std::span<const std::string> names);

/// True when every check found nothing wrong.
bool all_agree(std::span<const DigestCheck> checks);

}  // namespace tandrel::pieces
