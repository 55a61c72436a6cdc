/*
 * Hashes a series' data on the side while a pass goes through it. For each piece the caller runs
 * begin, feed and end in turn, and calls finish once after the last. The bytes are copied into
 * pooled chunks that go to two hashes, one restarted for each piece and one running over all the
 * data; gap flags decide which results may be given out.
 */
#include "pieces/rebuiltdigests.h"

#include <algorithm>
#include <cstring>

namespace tandrel::pieces {

namespace {

/// Chunks of copied bytes in flight: as much as the pass may be ahead of
/// the slower of the two hashes.
constexpr std::size_t Chunks = 8;
constexpr std::size_t ChunkBytes = 1 << 20;

}  // namespace

DigestFeed::DigestFeed(const Manifest& manifest)
    : manifest_(manifest),
      pool_(Chunks, ChunkBytes),
      whole_(static_cast<std::size_t>(manifest.data_pieces())) {
    // The original's hash starts with no prefix, since piece headers are not part of the
    // original's data.
    original_.begin({});
}

DigestFeed::~DigestFeed() {
    original_.stop();
    pieces_.stop();
}

void DigestFeed::begin(int index) {
    current_ = index;
    next_ = 0;
    gap_ = false;
    begun_.push_back(index);
    const auto& header = manifest_.pieces[static_cast<std::size_t>(index)].header;
    pieces_.begin(std::string_view(reinterpret_cast<const char*>(header.data()), header.size()));
}

void DigestFeed::feed(std::int64_t offset, std::span<const std::uint8_t> bytes) {
    // begin clears `gap_` for the next piece, but `original_gap_` stays set for good. After bytes
    // 0 to 99, a feed at 150 finds `next_` at 100 and sets both.
    if (offset != next_) {
        gap_ = original_gap_ = true;
    }
    next_ = offset + static_cast<std::int64_t>(bytes.size());
    if (gap_) {
        return;  // what follows a gap hashes to nothing that can be checked
    }
    while (!bytes.empty()) {
        const std::shared_ptr<Chunk> chunk = pool_.take();
        chunk->length = std::min(bytes.size(), chunk->capacity);
        std::memcpy(chunk->bytes.get(), bytes.data(), chunk->length);
        // Both hashes share one copy of the bytes, so the chunk must not be written to after this.
        const SharedChunk shared = chunk;
        if (!original_gap_) {
            original_.feed(shared, 0, shared->length);
        }
        pieces_.feed(shared, 0, shared->length);
        bytes = bytes.subspan(shared->length);
    }
}

void DigestFeed::end() {
    const auto& entry = manifest_.pieces[static_cast<std::size_t>(current_)];
    // A piece that stops short shows no gap in feed; only the length in the manifest reveals it.
    if (next_ != entry.length) {
        gap_ = original_gap_ = true;
    }
    whole_[static_cast<std::size_t>(current_)] = !gap_;
    pieces_.end();
}

RebuiltDigests DigestFeed::finish() {
    RebuiltDigests digests;
    digests.pieces.resize(whole_.size());
    for (std::size_t i = 0; i < begun_.size(); ++i) {
        const auto index = static_cast<std::size_t>(begun_[i]);
        // Results are asked for by order of beginning, not by piece index. A spoiled piece is
        // waited for too, but its digest is dropped.
        std::string hex = pieces_.wait(i);
        if (whole_[index]) {
            digests.pieces[index] = std::move(hex);
        }
    }
    original_.end();
    std::string hex = original_.wait(0);
    const bool all = begun_.size() == whole_.size() &&
                     std::all_of(whole_.begin(), whole_.end(), [](bool w) { return w; });
    if (all && !original_gap_) {
        digests.original = std::move(hex);
    }
    return digests;
}

}  // namespace tandrel::pieces
