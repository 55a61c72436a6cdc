/*
 * Lends out a fixed set of chunks: chunks_ owns them, free_ lists those not lent, and the deleter
 * of each shared pointer puts its chunk back instead of freeing it.
 */
#include "pieces/chunkpool.h"

namespace tandrel::pieces {

ChunkPool::ChunkPool(std::size_t count, std::size_t capacity) {
    for (std::size_t i = 0; i < count; ++i) {
        auto chunk = std::make_unique<Chunk>();
        // The bytes are left unset; length tells how many of them count.
        chunk->bytes.reset(new std::uint8_t[capacity]);
        chunk->capacity = capacity;
        free_.push_back(chunk.get());
        chunks_.push_back(std::move(chunk));
    }
}

ChunkPool::~ChunkPool() {
    // Every chunk is back: a holder that outlived the pool would be a fault.
    std::unique_lock<std::mutex> lock(mutex_);
    returned_.wait(lock, [&] { return free_.size() == chunks_.size(); });
}

std::shared_ptr<Chunk> ChunkPool::take() {
    std::unique_lock<std::mutex> lock(mutex_);
    returned_.wait(lock, [&] { return !free_.empty(); });
    Chunk* chunk = free_.back();
    free_.pop_back();
    chunk->length = 0;
    return std::shared_ptr<Chunk>(chunk, [this](Chunk* c) { give_back(c); });
}

void ChunkPool::give_back(Chunk* chunk) {
    std::lock_guard<std::mutex> lock(mutex_);
    free_.push_back(chunk);
    // Wakes all, since take and the destructor wait here for different conditions and a single
    // wake-up could reach the wrong one.
    returned_.notify_all();
}

}  // namespace tandrel::pieces
