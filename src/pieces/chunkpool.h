#pragma once
// The fixed memory of a cut that reads a stream: a few chunks, each filled
// from the stream, written to its piece and handed to the hashes beside the
// copy. A chunk goes back to the pool when the last of them lets it go, and
// the reader waits for one when all are in use: the reader never runs more
// than the pool ahead of the slowest hash.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace tandrel::pieces {

/// Bytes of a stream as they were read.
struct Chunk {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t capacity = 0;
    std::size_t length = 0;  ///< the bytes it holds
};
/// A chunk shared by those still reading it.
using SharedChunk = std::shared_ptr<const Chunk>;

class ChunkPool {
  public:
    ChunkPool(std::size_t count, std::size_t capacity);
    ~ChunkPool();
    ChunkPool(const ChunkPool&) = delete;
    ChunkPool& operator=(const ChunkPool&) = delete;

    /// An empty chunk, once one is free; it goes back when its last holder
    /// lets it go. The pool must outlive every chunk it gave.
    std::shared_ptr<Chunk> take();

  private:
    void give_back(Chunk* chunk);

    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::vector<Chunk*> free_;
    std::mutex mutex_;
    std::condition_variable returned_;
};

}  // namespace tandrel::pieces
