/*
 * Compares the sizes recorded in a checksum file with those of the pieces at hand and words the
 * difference. The per-piece functions share the expected size worked out by cut_data;
 * mismatch_text first asks size_mismatch_text and falls back to a general phrase. An empty result
 * from the size or series check means there is nothing to report.
 */
#include "cli/sumsmismatch.h"

#include "pieces/cutplan.h"

namespace tandrel::cli {

using namespace tandrel::pieces;

namespace {

/// The data bytes piece n had when it was cut, -1 when the file does not say.
std::int64_t cut_data(const ChecksumFile& sums, int n) {
    // Without a positive piece size and a known total, no expected length can be worked out; a
    // total of 0 still counts as known.
    if (sums.piece_data <= 0 || sums.size < 0) {
        return -1;
    }
    const std::int64_t count = piece_count(sums.size, sums.piece_data);
    if (n < count) {
        return sums.piece_data;
    }
    // The last piece holds the remainder: 10001 bytes cut by 4000 into 3 pieces leave 10001 - 2 *
    // 4000 = 2001. A number past the last piece gives -1.
    return n == count ? sums.size - (count - 1) * sums.piece_data : -1;
}

std::string no_match(const std::string& sums_path) {
    return "does not match its checksum in " + sums_path;
}

}  // namespace

std::string size_mismatch_text(const ChecksumFile& sums, const PieceEntry& piece,
                               const std::string& sums_path) {
    const std::int64_t expected = cut_data(sums, piece.number);
    if (expected < 0 || piece.data() == expected) {
        return {};
    }
    const std::string bytes =
        std::to_string(piece.data()) + " of " + std::to_string(expected) + " data bytes, ";
    return (piece.data() < expected ? "truncated: " : "longer than it was cut: ") + bytes +
           no_match(sums_path);
}

std::string mismatch_text(const ChecksumFile& sums, const PieceEntry& piece,
                          const std::string& sums_path) {
    const std::string size = size_mismatch_text(sums, piece, sums_path);
    return size.empty() ? "changed: " + no_match(sums_path) : size;
}

std::string sums_disagreement(const ChecksumFile& sums, std::size_t count, std::int64_t data) {
    if (sums.pieces.size() != count) {
        return "lists " + std::to_string(sums.pieces.size()) + " pieces, the series has " +
               std::to_string(count);
    }
    // Reached only when the counts agree; a negative size means the file states none, so it is not
    // compared.
    if (sums.size >= 0 && sums.size != data) {
        return "the original had " + std::to_string(sums.size) + " bytes, the pieces hold " +
               std::to_string(data);
    }
    return {};
}

}  // namespace tandrel::cli
