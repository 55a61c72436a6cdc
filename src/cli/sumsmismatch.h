#pragma once
// What a checksum file says against the pieces beside it, in the command
// line's words: why a piece does not match its line (its data cut short,
// grown, or changed, told by the data bytes the file says it had), and why
// the file disagrees with the series as a whole.

#include <cstdint>
#include <string>

#include "pieces/checksumfile.h"
#include "pieces/series.h"

namespace tandrel::cli {

/// "truncated: 1000 of 4001 data bytes, does not match its checksum in
/// SUMS" or "longer than it was cut: ..." when the piece's data bytes are
/// not those the checksum file says it had; empty when they are, or when
/// the file does not say.
std::string size_mismatch_text(const pieces::ChecksumFile& sums, const pieces::PieceEntry& piece,
                               const std::string& sums_path);
/// Why a piece whose hash differs does not match: its size as above, else
/// "changed: does not match its checksum in SUMS".
std::string mismatch_text(const pieces::ChecksumFile& sums, const pieces::PieceEntry& piece,
                          const std::string& sums_path);
/// What the count of listed pieces and the stated size of the original say
/// against a series of `count` pieces holding `data` bytes ("lists 4
/// pieces, the series has 3", "the original had ... bytes, the pieces hold
/// ..."); empty when they agree.
std::string sums_disagreement(const pieces::ChecksumFile& sums, std::size_t count,
                              std::int64_t data);
/// The text for data whose hash is not the original's that the checksum
/// file states.
inline constexpr const char* NotTheOriginal =
    "the data of the pieces does not match the original's sha256";

}  // namespace tandrel::cli
