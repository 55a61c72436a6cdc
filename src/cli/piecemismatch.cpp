/*
 * Tells why a piece fails its checksum by comparing the data bytes it holds with those it was cut
 * with, derived from the sizes in the checksum file.
 */
#include "cli/piecemismatch.h"

#include "pieces/piececount.h"

namespace tandrel::cli {

using namespace tandrel::pieces;

namespace {

/// The data bytes piece n had when it was cut, -1 when the file does not say.
std::int64_t cut_data(const ChecksumFile& sums, int n) {
    if (sums.piecedata <= 0 || sums.size < 0) {
        return -1;
    }
    const std::int64_t count = piececount(sums.size, sums.piecedata);
    if (n < count) {
        return sums.piecedata;
    }
    // The last piece holds the remainder: size 10 in 3 pieces of 4 leaves 10 - 2 * 4 = 2. A number
    // past the count gives -1.
    return n == count ? sums.size - (count - 1) * sums.piecedata : -1;
}

}  // namespace

std::string mismatch_text(const ChecksumFile& sums, const PieceEntry& piece,
                          const std::string& sums_path) {
    const std::int64_t expected = cut_data(sums, piece.number);
    const std::string bytes =
        std::to_string(piece.data()) + " of " + std::to_string(expected) + " data bytes";
    const std::string checksum = "does not match its checksum in " + sums_path;
    // An unknown length of -1 skips both comparisons and ends as "changed".
    if (expected >= 0 && piece.data() < expected) {
        return "truncated: " + bytes + ", " + checksum;
    }
    if (expected >= 0 && piece.data() > expected) {
        return "longer than it was cut: " + bytes + ", " + checksum;
    }
    return "changed: " + checksum;
}

}  // namespace tandrel::cli
