#pragma once
// Piece sizes named after the media users carry files on: the largest piece
// file each holds, its header included, so that one piece fills one file of
// FAT32 or one disc. Disc capacities are counted as they are sold, in
// decimal units: an MB is 10^6 bytes, a GB 10^9.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tandrel::pieces {

struct SizeWord {
    std::string_view word;        ///< as typed: fat32, cd, dvd, bd
    std::int64_t piece_file = 0;  ///< the largest piece file, header included
    std::string_view medium;      ///< what it stands for, for the help text
};

/// The words, in the order the help lists them.
std::span<const SizeWord> size_words();
/// The data bytes of a piece of the medium `word` stands for, in either
/// letter case (its piece file less the header); none for a word that names
/// no medium.
std::optional<std::int64_t> size_word_data(std::string_view word);

}  // namespace tandrel::pieces
