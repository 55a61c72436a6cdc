/*
 * Makes recovery blocks from data blocks with a Cauchy erasure code and rebuilds lost blocks of
 * either kind from those that remain. The matrix and encoding tables are built once and serve
 * every call. Recovery blocks come either from all data at once or by adding one data block at a
 * time. Rebuilding inverts the rows of the surviving blocks and keeps the resulting tables for the
 * next call with the same losses. The calls share scratch buffers and that cache, so one object
 * must not encode or rebuild in two threads at once.
 */
#include "pieces/erasurecode.h"

#include <isa-l/erasure_code.h>

#include <algorithm>
#include <cstring>

#include "pieces/piecesuffix.h"

namespace tandrel::pieces {
namespace {

// Rebuilt sets kept at once: a damaged series shows a handful of them.
constexpr std::size_t CachedDecoders = 8;

// Shorter blocks pass because padded fills them up with zeros; a longer one would overrun its copy
// there.
bool fits(std::span<const std::span<const std::uint8_t>> blocks, std::size_t length) {
    return std::all_of(blocks.begin(), blocks.end(),
                       [length](auto block) { return block.size() <= length; });
}

}  // namespace

// Within ISA-L's limits: gf_gen_cauchy1_matrix takes (k + r) xor j as a
// byte, so k + M may go up to 256 (here 108); ec_encode_data takes any number
// of sources and outputs, its tables 32 bytes a coefficient.
std::optional<ErasureCode> ErasureCode::make(int data_blocks, int recovery_blocks) {
    // Checked before construction, because the constructor sizes its tables from these counts and
    // has no way to refuse them.
    if (data_blocks < 1 || data_blocks > MaxPieces || recovery_blocks < 1 ||
        recovery_blocks > MaxRecoveryPieces) {
        return std::nullopt;
    }
    return ErasureCode(data_blocks, recovery_blocks);
}

ErasureCode::ErasureCode(int data_blocks, int recovery_blocks)
    : k_(data_blocks),
      m_(recovery_blocks),
      matrix_(static_cast<std::size_t>((k_ + m_) * k_)),
      encode_tables_(static_cast<std::size_t>(32 * k_ * m_)),
      scratch_(static_cast<std::size_t>(k_ + m_)),
      pointers_(static_cast<std::size_t>(k_ + m_)),
      data_order_(static_cast<std::size_t>(k_)) {
    // Encoding takes its blocks in plain order. Having that order as a list lets padded serve both
    // encode and rebuild, which passes the surviving blocks instead.
    for (int j = 0; j < k_; ++j) {
        data_order_[static_cast<std::size_t>(j)] = j;
    }
    // The matrix has k + m rows of k bytes: the identity first, then the Cauchy rows. Only the
    // latter need encoding tables, hence the skip of k * k bytes. With k = 3 and m = 2 that is 15
    // bytes, of which 9 are skipped.
    gf_gen_cauchy1_matrix(matrix_.data(), k_ + m_, k_);
    ec_init_tables(k_, m_, matrix_.data() + k_ * k_, encode_tables_.data());
}

std::uint8_t ErasureCode::coefficient(int recovery, int data) const {
    // Recovery rows follow the k identity rows: with k = 3, recovery 1 and data 2 give (3 + 1) * 3
    // + 2 = 14.
    return matrix_[static_cast<std::size_t>((k_ + recovery) * k_ + data)];
}

// Gives one pointer per entry of `order`, each to `length` readable bytes. The list is a shared
// member, so it holds only until the next call, and full blocks are pointed to in place, so the
// caller's memory must outlive its use.
const std::vector<std::uint8_t*>& ErasureCode::padded(
    std::span<const std::span<const std::uint8_t>> blocks, std::span<const int> order,
    std::size_t length) {
    pointers_.resize(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto block = blocks[static_cast<std::size_t>(order[i])];
        if (block.size() == length) {
            // ISA-L takes its sources without const and only reads them.
            pointers_[i] = const_cast<std::uint8_t*>(block.data());
            continue;
        }
        auto& copy = scratch_[i];
        copy.resize(length);
        // An empty block may have a null pointer, which memcpy must not be given even for 0 bytes.
        if (!block.empty()) {
            std::memcpy(copy.data(), block.data(), block.size());
        }
        std::memset(copy.data() + block.size(), 0, length - block.size());
        pointers_[i] = copy.data();
    }
    return pointers_;
}

CodeResult ErasureCode::encode(std::span<const std::span<const std::uint8_t>> data,
                               std::span<std::uint8_t* const> recovery, std::size_t length) {
    if (data.size() != static_cast<std::size_t>(k_) ||
        recovery.size() != static_cast<std::size_t>(m_) || length > MaxCodeLength ||
        !fits(data, length)) {
        return CodeResult::WrongShape;
    }
    if (length == 0) {
        return CodeResult::Done;
    }
    const auto& sources = padded(data, data_order_, length);
    ec_encode_data(static_cast<int>(length), k_, m_, encode_tables_.data(),
                   const_cast<std::uint8_t**>(sources.data()),
                   const_cast<std::uint8_t**>(recovery.data()));
    return CodeResult::Done;
}

// Adds one data block's share to the recovery blocks by XOR, so these must be zero before the
// first block. The blocks may come in any order, but each just once: adding the same one again
// would cancel it out.
CodeResult ErasureCode::accumulate(int data_index, std::span<const std::uint8_t> block,
                                   std::span<std::uint8_t* const> recovery, std::size_t length) {
    if (data_index < 0 || data_index >= k_ || recovery.size() != static_cast<std::size_t>(m_) ||
        length > MaxCodeLength || block.size() > length) {
        return CodeResult::WrongShape;
    }
    // The padding adds nothing: only the block's own bytes change the sums.
    if (!block.empty()) {
        ec_encode_data_update(static_cast<int>(block.size()), k_, m_, data_index,
                              encode_tables_.data(), const_cast<std::uint8_t*>(block.data()),
                              const_cast<std::uint8_t**>(recovery.data()));
    }
    return CodeResult::Done;
}

// The pointer leads into the cache vector and holds only until the next lookup, which may move or
// drop entries.
const ErasureCode::Decoder* ErasureCode::decoder_for(std::span<const int> missing) {
    std::uint64_t low = 0, high = 0;
    // The set of missing blocks is the cache key, one bit per index: 70 sets bit 6 of `high`. Two
    // words cover indexes up to 127. The key ignores order, which is enough because rebuild
    // accepts only ascending lists, so equal sets have their output rows in the same order.
    for (const int index : missing) {
        (index < 64 ? low : high) |= std::uint64_t{1} << (index % 64);
    }
    // A counter stands in for a clock: the entry with the lowest `last_use` is the one dropped
    // when the cache is full.
    ++uses_;
    for (auto& cached : decoders_) {
        if (cached.missing_low == low && cached.missing_high == high) {
            cached.last_use = uses_;
            return &cached;
        }
    }
    Decoder decoder{low, high, {}, {}, uses_};
    if (!prepare(missing, decoder)) {
        return nullptr;
    }
    if (decoders_.size() == CachedDecoders) {
        decoders_.erase(std::min_element(
            decoders_.begin(), decoders_.end(),
            [](const Decoder& a, const Decoder& b) { return a.last_use < b.last_use; }));
    }
    decoders_.push_back(std::move(decoder));
    return &decoders_.back();
}

bool ErasureCode::prepare(std::span<const int> missing, Decoder& decoder) const {
    // The first k blocks still there, and the rows of the code that made them.
    const auto k = static_cast<std::size_t>(k_);
    std::vector<std::uint8_t> rows(k * k), inverse(k * k);
    // Ends only if at least k blocks survive, which rebuild ensures by refusing more than m
    // missing. With k = 3, m = 2 and blocks 1 and 3 missing, the sources are 0, 2 and 4.
    for (int index = 0; decoder.sources.size() < k; ++index) {
        if (!std::binary_search(missing.begin(), missing.end(), index)) {
            std::memcpy(rows.data() + decoder.sources.size() * k,
                        matrix_.data() + static_cast<std::size_t>(index) * k, k);
            decoder.sources.push_back(index);
        }
    }
    // Any k rows of the identity and the Cauchy rows can be inverted; a
    // singular matrix would mean that the rows themselves are wrong.
    if (gf_invert_matrix(rows.data(), inverse.data(), k_) != 0) {
        return false;
    }
    // A missing data block is its row of the inverse; a missing recovery
    // block its own row of the code applied to the data so found.
    std::vector<std::uint8_t> outputs(missing.size() * k);
    for (std::size_t e = 0; e < missing.size(); ++e) {
        const auto index = static_cast<std::size_t>(missing[e]);
        std::uint8_t* out = outputs.data() + e * k;
        for (std::size_t source = 0; source < k; ++source) {
            if (index < k) {
                out[source] = inverse[index * k + source];
                continue;
            }
            // Multiplying the code row by the inverse here gives the recovery block directly from
            // the surviving blocks, so one pass rebuilds both kinds and needn't wait for the data.
            // Sums in this field are XOR.
            std::uint8_t sum = 0;
            for (std::size_t j = 0; j < k; ++j) {
                sum ^= gf_mul(matrix_[index * k + j], inverse[j * k + source]);
            }
            out[source] = sum;
        }
    }
    decoder.tables.resize(32 * k * missing.size());
    ec_init_tables(k_, static_cast<int>(missing.size()), outputs.data(), decoder.tables.data());
    return true;
}

// `blocks` holds data blocks, then recovery blocks, and `rebuilt[e]` receives the block numbered
// `missing[e]`. Each comes out at the full `length`, so a data block that was shorter ends in its
// zero padding.
CodeResult ErasureCode::rebuild(std::span<const std::span<const std::uint8_t>> blocks,
                                std::span<const int> missing,
                                std::span<std::uint8_t* const> rebuilt, std::size_t length) {
    const int total = k_ + m_;
    if (blocks.size() != static_cast<std::size_t>(total) || rebuilt.size() != missing.size() ||
        length > MaxCodeLength) {
        return CodeResult::WrongShape;
    }
    // The list must be strictly ascending, since the binary searches and the cache key depend on
    // it; a duplicate such as 2, 2 is refused too.
    for (std::size_t e = 0; e < missing.size(); ++e) {
        if (missing[e] < 0 || missing[e] >= total || (e > 0 && missing[e] <= missing[e - 1])) {
            return CodeResult::WrongShape;
        }
    }
    if (missing.size() > static_cast<std::size_t>(m_)) {
        return CodeResult::TooManyMissing;
    }
    // Entries listed as missing are never read, so their size doesn't matter; only the others must
    // fit.
    for (int index = 0; index < total; ++index) {
        if (blocks[static_cast<std::size_t>(index)].size() > length &&
            !std::binary_search(missing.begin(), missing.end(), index)) {
            return CodeResult::WrongShape;
        }
    }
    if (missing.empty() || length == 0) {
        return CodeResult::Done;
    }
    const Decoder* decoder = decoder_for(missing);
    if (decoder == nullptr) {
        return CodeResult::WrongShape;
    }
    // The sources must be in the decoder's own order, since each column of its tables belongs to
    // one of them.
    const auto& sources = padded(blocks, decoder->sources, length);
    ec_encode_data(static_cast<int>(length), k_, static_cast<int>(missing.size()),
                   const_cast<std::uint8_t*>(decoder->tables.data()),
                   const_cast<std::uint8_t**>(sources.data()),
                   const_cast<std::uint8_t**>(rebuilt.data()));
    return CodeResult::Done;
}

}  // namespace tandrel::pieces
