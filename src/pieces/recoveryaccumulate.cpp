/*
 * Builds recovery blocks in place while data pieces arrive. Bytes given to add take two routes:
 * their checksums go into the piece's row at once, while the bytes gather in one staging buffer
 * that flush folds into every recovery file. All rows share one block size, which doubles when a
 * row grows too long. finish empties the buffer, then reads the recovery files back for their own
 * checksums, so it must come after the last add.
 */
#include "pieces/recoveryaccumulate.h"

#include <algorithm>

#include "pieces/crc32c.h"
#include "pieces/recoverylayout.h"
#include "pieces/recoverypiece.h"

namespace tandrel::pieces {

using platform::Fault;
using platform::Operation;

std::optional<RecoveryAccumulator> RecoveryAccumulator::make(int data_pieces,
                                                             std::vector<RecoveryFile> recovery,
                                                             Fault& fault, std::int64_t memory) {
    // Counts that the code refuses leave `fault` untouched, while a failed header write sets it; a
    // caller that passes an empty fault can tell the two apart.
    auto code = ErasureCode::make(data_pieces, static_cast<int>(recovery.size()));
    if (!code) {
        return std::nullopt;
    }
    const int count = static_cast<int>(recovery.size());
    for (int r = 0; r < count; ++r) {
        const auto header = recovery_header_bytes({r + 1, count});
        const RecoveryFile& f = recovery[static_cast<std::size_t>(r)];
        if (const int err = platform::write_at(*f.file, 0, header.data(), header.size())) {
            fault = {err, Operation::Write, f.name};
            return std::nullopt;
        }
    }
    return RecoveryAccumulator(std::move(*code), std::move(recovery), memory);
}

// The window is the memory split into 2m + 2 shares for m recovery files, rounded down to whole
// smallest blocks of 4096 bytes, but at least one. With m = 3 and 1,000,000 bytes a share is
// 125,000, which gives 30 blocks or 122,880 bytes. The sizes are read from the members because the
// parameters have already been moved from.
RecoveryAccumulator::RecoveryAccumulator(ErasureCode code, std::vector<RecoveryFile> recovery,
                                         std::int64_t memory)
    : code_(std::move(code)),
      recovery_(std::move(recovery)),
      window_(std::max<std::int64_t>(
          MinBlockSize, memory / (2 * static_cast<std::int64_t>(recovery_.size()) + 2) /
                            MinBlockSize * MinBlockSize)),
      rows_(static_cast<std::size_t>(code_.data_blocks())),
      windows_(recovery_.size(), std::vector<std::uint8_t>(static_cast<std::size_t>(window_))) {
    staged_.reserve(static_cast<std::size_t>(window_));
}

// Doubles the block size by joining neighbouring checksums, without reading data again. Every row
// is converted, even short ones, because they share `block_size_`. With five whole blocks, the
// fifth joins the partial one and the other four become two. The partial block was shorter than
// the old size, so the joined one stays shorter than the new size.
void RecoveryAccumulator::coarsen() {
    for (Row& row : rows_) {
        if (row.whole.size() % 2 == 1) {
            // The last whole block and the one under way make the new one under way.
            row.partial = crc32c_combine(row.whole.back(), row.partial,
                                         static_cast<std::uint64_t>(row.partial_length));
            row.partial_length += block_size_;
            row.whole.pop_back();
        }
        std::vector<std::uint32_t> merged;
        for (std::size_t i = 0; i < row.whole.size(); i += 2) {
            merged.push_back(crc32c_combine(row.whole[i], row.whole[i + 1],
                                            static_cast<std::uint64_t>(block_size_)));
        }
        row.whole = std::move(merged);
    }
    block_size_ *= 2;
}

void RecoveryAccumulator::take_checksums(int index, std::span<const std::uint8_t> bytes) {
    Row& row = rows_[static_cast<std::size_t>(index)];
    while (!bytes.empty()) {
        // Never takes more than the current block still lacks, so a block's checksum closes
        // exactly at its boundary.
        const auto take = static_cast<std::size_t>(std::min<std::int64_t>(
            block_size_ - row.partial_length, static_cast<std::int64_t>(bytes.size())));
        row.partial = crc32c(bytes.first(take), row.partial);
        row.partial_length += static_cast<std::int64_t>(take);
        row.length += static_cast<std::int64_t>(take);
        bytes = bytes.subspan(take);
        if (row.partial_length == block_size_) {
            row.whole.push_back(row.partial);
            row.partial = 0;
            row.partial_length = 0;
        }
        // The unfinished block counts too. At 4096 whole blocks of 4096 bytes, one more byte makes
        // 4097, and coarsening leaves 2048 whole blocks of 8192 bytes and a partial one.
        if (row.blocks() > MaxStripes) {
            coarsen();
        }
    }
}

// Adds the staged bytes' share to the same stretch of each recovery file by reading, accumulating
// and writing back. All files are read before any is written, so a read error leaves every one as
// it was.
Fault RecoveryAccumulator::flush() {
    if (staged_.empty()) {
        return {};
    }
    const auto n = static_cast<std::int64_t>(staged_.size());
    // An offset within a data piece is the same offset in the recovery blocks, moved on by the
    // recovery header.
    const std::int64_t at = static_cast<std::int64_t>(RecoveryHeaderBytes) + staged_at_;
    std::vector<std::uint8_t*> outputs;
    for (std::size_t r = 0; r < recovery_.size(); ++r) {
        std::int64_t got = 0;
        if (const int err = platform::read_at(*recovery_[r].file, at, windows_[r].data(), n, got)) {
            return {err, Operation::Read, recovery_[r].name};
        }
        // Past what earlier pieces reached the recovery blocks are still zeros.
        std::fill(windows_[r].begin() + got, windows_[r].begin() + n, 0);
        outputs.push_back(windows_[r].data());
    }
    code_.accumulate(staged_index_, staged_, outputs, staged_.size());
    for (std::size_t r = 0; r < recovery_.size(); ++r) {
        if (const int err = platform::write_at(*recovery_[r].file, at, windows_[r].data(), n)) {
            return {err, Operation::Write, recovery_[r].name};
        }
    }
    // The position moves on so that more bytes of the same piece continue where this window ended.
    staged_at_ += n;
    staged_.clear();
    return {};
}

Fault RecoveryAccumulator::add(int index, std::span<const std::uint8_t> bytes) {
    // The buffer holds bytes of one piece only, since each piece has its own factor in the code.
    // On the first call nothing is staged and flush returns at once.
    if (index != staged_index_) {
        if (const Fault fault = flush()) {
            return fault;
        }
        staged_index_ = index;
        // Must be read before take_checksums adds the new bytes to `length`. A piece that had
        // 10,000 bytes when another came between goes on at offset 10,000.
        staged_at_ = rows_[static_cast<std::size_t>(index)].length;
    }
    take_checksums(index, bytes);
    while (!bytes.empty()) {
        const auto take =
            std::min(bytes.size(), static_cast<std::size_t>(window_) - staged_.size());
        staged_.insert(staged_.end(), bytes.begin(),
                       bytes.begin() + static_cast<std::ptrdiff_t>(take));
        bytes = bytes.subspan(take);
        // Flushing as soon as the window is full keeps room in the buffer, so the next `take` is
        // never zero and the loop always advances.
        if (staged_.size() == static_cast<std::size_t>(window_)) {
            if (const Fault fault = flush()) {
                return fault;
            }
        }
    }
    return {};
}

EncodeResult RecoveryAccumulator::add_from(int index, const DataStretch& stretch) {
    EncodeResult result;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(window_));
    for (std::int64_t done = 0; done < stretch.length;) {
        const std::int64_t want = std::min(window_, stretch.length - done);
        std::int64_t got = 0;
        if (const int err =
                platform::read_at(*stretch.file, stretch.offset + done, buffer.data(), want, got)) {
            result.end = EncodeEnd::Failed;
            result.fault = {err, Operation::Read, stretch.name};
            return result;
        }
        // No bytes before the stretch is complete means the file is shorter than expected. That is
        // reported apart from a read error, with the file's name; bytes added up to then stay
        // added.
        if (got == 0) {
            result.end = EncodeEnd::SourceEnded;
            result.ended = stretch.name;
            return result;
        }
        if (const Fault fault =
                add(index, std::span(buffer).first(static_cast<std::size_t>(got)))) {
            result.end = EncodeEnd::Failed;
            result.fault = fault;
            return result;
        }
        done += got;
    }
    return result;
}

EncodeResult RecoveryAccumulator::finish() {
    EncodeResult result;
    if (const Fault fault = flush()) {
        result.end = EncodeEnd::Failed;
        result.fault = fault;
        return result;
    }
    std::int64_t longest = 0;
    for (const Row& row : rows_) {
        longest = std::max(longest, row.length);
    }
    const std::int64_t stripes = stripe_count(longest, block_size_);
    const std::size_t k = rows_.size();
    result.block_size = block_size_;
    // The table has one row of `stripes` entries per data piece, then one per recovery piece. With
    // three data pieces and four stripes, piece 1 starts at entry 4 and the first recovery piece
    // at 12. Slots past the end of a shorter piece keep 0.
    result.checksums.assign((k + recovery_.size()) * static_cast<std::size_t>(stripes), 0);
    for (std::size_t j = 0; j < k; ++j) {
        const Row& row = rows_[j];
        std::copy(row.whole.begin(), row.whole.end(),
                  result.checksums.begin() +
                      static_cast<std::ptrdiff_t>(j * static_cast<std::size_t>(stripes)));
        // A piece of 10,000 bytes in blocks of 4096 has two whole checksums, and the one for its
        // last 1808 bytes goes into slot 2.
        if (row.partial_length > 0) {
            result.checksums[j * static_cast<std::size_t>(stripes) + row.whole.size()] =
                row.partial;
        }
    }
    for (std::size_t r = 0; r < recovery_.size(); ++r) {
        auto row = std::span(result.checksums)
                       .subspan((k + r) * static_cast<std::size_t>(stripes),
                                static_cast<std::size_t>(stripes));
        // Recovery blocks change with each piece added, so their checksums can only be taken now,
        // from the finished contents. A block may be larger than the window, so its checksum is
        // carried on from one read to the next.
        for (std::int64_t at = 0; at < longest; at += window_) {
            const std::int64_t want = std::min(window_, longest - at);
            std::int64_t got = 0;
            const int err = platform::read_at(*recovery_[r].file,
                                              static_cast<std::int64_t>(RecoveryHeaderBytes) + at,
                                              windows_[r].data(), want, got);
            // The longest piece has stretched every recovery file to `longest`, so a short read is
            // a failure even without an error number; EIO stands in for it.
            if (err != 0 || got < want) {
                result.end = EncodeEnd::Failed;
                result.fault = {err != 0 ? err : EIO, Operation::Read, recovery_[r].name};
                return result;
            }
            continue_checksums(row, block_size_, at,
                               std::span(windows_[r]).first(static_cast<std::size_t>(want)));
        }
    }
    return result;
}

}  // namespace tandrel::pieces
