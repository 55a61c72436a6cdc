#pragma once
// The recovery pieces of a source that passes piece by piece (a stream, or
// disks filled one after another), built up in place: each data piece's
// share is added to the recovery blocks already written as its bytes pass
// (the recovery files read, added to and written back, a window at a time),
// and the checksums of its blocks are taken on the way. The number of data
// pieces must be known from the start (each piece's factor in the code
// depends on it); their lengths need not be: the checksums start in blocks
// of 4096 bytes and are merged pairwise whenever a piece would pass 4096
// blocks, so that they end in the block size of the longest piece.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "pieces/erasurecode.h"
#include "pieces/recoveryencode.h"

namespace tandrel::pieces {

class RecoveryAccumulator {
  public:
    /// The accumulator of `data_pieces` (1 to 99) data pieces into the
    /// recovery files `recovery` (1 to 9, empty), their headers written
    /// first; none for other counts, or with the fault of the header's write.
    static std::optional<RecoveryAccumulator> make(int data_pieces,
                                                   std::vector<RecoveryFile> recovery,
                                                   platform::Fault& fault,
                                                   std::int64_t memory = PassMemory);

    /// Adds the next bytes of data piece `index` (0 to k - 1): each piece's
    /// bytes in their order.
    platform::Fault add(int index, std::span<const std::uint8_t> bytes);
    /// Adds a stretch of an open file as the next bytes of piece `index`.
    EncodeResult add_from(int index, const DataStretch& stretch);
    /// Ends the pieces: the checksums of the recovery blocks taken, the
    /// block size and every checksum given as encode_recovery gives them.
    EncodeResult finish();

    std::int64_t block_size() const { return block_size_; }

  private:
    RecoveryAccumulator(ErasureCode code, std::vector<RecoveryFile> recovery, std::int64_t memory);
    platform::Fault flush();
    void take_checksums(int index, std::span<const std::uint8_t> bytes);
    void coarsen();

    /// The checksums of one data piece: its whole blocks, then the block it
    /// is in.
    struct Row {
        std::vector<std::uint32_t> whole;
        std::uint32_t partial = 0;
        std::int64_t partial_length = 0;
        std::int64_t length = 0;
        std::int64_t blocks() const {
            return static_cast<std::int64_t>(whole.size()) + (partial_length > 0 ? 1 : 0);
        }
    };

    ErasureCode code_;
    std::vector<RecoveryFile> recovery_;
    std::int64_t window_;
    std::int64_t block_size_ = MinBlockSize;
    std::vector<Row> rows_;
    // The bytes of one piece not yet added, and the recovery windows.
    int staged_index_ = -1;
    std::int64_t staged_at_ = 0;
    std::vector<std::uint8_t> staged_;
    std::vector<std::vector<std::uint8_t>> windows_;
};

}  // namespace tandrel::pieces
