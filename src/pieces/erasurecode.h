#pragma once
// The Reed-Solomon code of a recovery series, by Intel's ISA-L: a stripe of
// k data blocks gets M recovery blocks, and any k of the k + M blocks give
// back the others. The field is GF(2^8) modulo x^8 + x^4 + x^3 + x^2 + 1
// (0x11D); recovery block r (0-based) is the sum over the data blocks j of
// coefficient(r, j) * block j, with coefficient(r, j) = 1 / ((k + r) xor j),
// the Cauchy rows below the identity that ISA-L's gf_gen_cauchy1_matrix
// builds. Every k x k matrix taken from those k + M rows can be inverted.
// The code works byte by byte, so a stripe may be coded in slices of any
// length; a block shorter than the slice counts as padded with zeros.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tandrel::pieces {

/// The most recovery blocks a stripe may have; the data blocks go up to the
/// 99 pieces of a series.
inline constexpr int MaxRecoveryPieces = 9;
/// The longest slice one call codes.
inline constexpr std::size_t MaxCodeLength = std::size_t{1} << 30;

enum class CodeResult {
    Done,
    /// The blocks given do not fit the code: a count, an index or a length.
    WrongShape,
    /// More blocks are missing than there are recovery blocks.
    TooManyMissing,
};

/// One code serves one thread at a time: its calls share scratch space and
/// the decoders kept for the sets of missing blocks seen last.
class ErasureCode {
  public:
    /// The code of `data_blocks` (1 to 99) data and `recovery_blocks` (1 to 9)
    /// recovery blocks a stripe; none for other counts.
    static std::optional<ErasureCode> make(int data_blocks, int recovery_blocks);

    int data_blocks() const { return k_; }
    int recovery_blocks() const { return m_; }
    /// The factor of data block `data` in recovery block `recovery`.
    std::uint8_t coefficient(int recovery, int data) const;

    /// The recovery blocks of one stripe: `data` holds its k data blocks (each
    /// at most `length` bytes, shorter ones padded with zeros, empty ones all
    /// zeros), `recovery` its M outputs of `length` bytes each.
    CodeResult encode(std::span<const std::span<const std::uint8_t>> data,
                      std::span<std::uint8_t* const> recovery, std::size_t length);

    /// Adds data block `data_index`'s share to the M recovery blocks of
    /// `length` bytes: recovery blocks set to zeros, then every data block
    /// added once, in any order, give what `encode` gives. For a source that
    /// passes one piece after another.
    CodeResult accumulate(int data_index, std::span<const std::uint8_t> block,
                          std::span<std::uint8_t* const> recovery, std::size_t length);

    /// Rebuilds the blocks of a stripe that are missing. `blocks` holds all
    /// k + M blocks, data first (a block at most `length` bytes, padded with
    /// zeros); `missing` lists the indices into `blocks` of the ones that are
    /// lost or damaged, in increasing order, whose entries in `blocks` are
    /// not read; `rebuilt` gets one output of `length` bytes for each, in the
    /// same order (the padding of a data block comes back as zeros).
    CodeResult rebuild(std::span<const std::span<const std::uint8_t>> blocks,
                       std::span<const int> missing, std::span<std::uint8_t* const> rebuilt,
                       std::size_t length);

  private:
    // The tables that rebuild one set of missing blocks from k present ones.
    struct Decoder {
        std::uint64_t missing_low = 0, missing_high = 0;  // bit i: block i is missing
        std::vector<int> sources;                         // the k blocks read
        std::vector<std::uint8_t> tables;                 // ISA-L's, for every output
        std::uint64_t last_use = 0;
    };

    ErasureCode(int data_blocks, int recovery_blocks);
    // Pointers to `length` bytes for each block: the block itself, or a copy
    // padded with zeros in this code's own scratch space.
    const std::vector<std::uint8_t*>& padded(std::span<const std::span<const std::uint8_t>> blocks,
                                             std::span<const int> order, std::size_t length);
    // The decoder of a set of missing blocks, from the cache or made anew.
    const Decoder* decoder_for(std::span<const int> missing);
    // Chooses the blocks `decoder` reads and makes its tables.
    bool prepare(std::span<const int> missing, Decoder& decoder) const;

    int k_, m_;
    std::vector<std::uint8_t> matrix_;         // (k + M) x k, the identity and the Cauchy rows
    std::vector<std::uint8_t> encode_tables_;  // ISA-L's tables of the Cauchy rows
    std::vector<std::vector<std::uint8_t>> scratch_;
    std::vector<std::uint8_t*> pointers_;
    std::vector<int> data_order_;    // 0 .. k - 1
    std::vector<Decoder> decoders_;  // the few missing sets seen last
    std::uint64_t uses_ = 0;
};

}  // namespace tandrel::pieces
