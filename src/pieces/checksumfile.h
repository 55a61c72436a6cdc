#pragma once
// NAME.sha256 beside the pieces: a line "HASH  NAME.prN" for each piece, as
// sha256sum -c reads it, and comment lines that describe the original file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tandrel::pieces {

struct PieceSum {
    std::string name;  ///< the piece's file name
    std::string hash;  ///< 64 lower-case hex digits
};

struct ChecksumFile {
    std::string name;              ///< the original file's real name
    std::int64_t size = -1;        ///< its size in bytes, -1 when not stated
    std::string hash;              ///< its SHA-256, empty when not stated
    std::int64_t piece_data = -1;  ///< data bytes of every piece but the last, -1 when not stated
    std::vector<PieceSum> pieces;
};

/// The checksum file's name for pieces named after `base`.
std::string checksum_name(std::string_view base);
/// The text of the file.
std::string checksum_text(const ChecksumFile& sums);
/// The most bytes the text of a checksum file of `count` pieces named after
/// `base` takes, for an original named `name` of at most `size` bytes: what
/// a cut keeps free for it beside its pieces.
std::int64_t checksum_text_bound(std::string_view name, std::int64_t size, std::string_view base,
                                 int count);
/// Reads the text back; false with the line and what is wrong in `error`.
bool parse_checksum(std::string_view text, ChecksumFile& sums, std::string& error);
/// The hash listed for the piece `name`, empty when it is not listed.
std::string listed_hash(const ChecksumFile& sums, std::string_view name);

}  // namespace tandrel::pieces
