#pragma once
// Many digests dealt in turn to a few workers that all start at once: the
// pieces of a cut hashed beside its copy, so that they are done about when
// the copy is, without a thread for every piece.

#include <cstddef>
#include <memory>
#include <vector>

#include "pieces/hashworker.h"

namespace tandrel::pieces {

class HashLanes {
  public:
    /// Digest i goes to worker i % `lanes` (at least one worker, and no more
    /// than there are digests); each worker hashes its digests in their
    /// order. The files of every digest must stay open until the lanes are
    /// done or stopped.
    HashLanes(std::vector<HashList> digests, std::size_t lanes);
    HashLanes(const HashLanes&) = delete;
    HashLanes& operator=(const HashLanes&) = delete;

    std::size_t size() const { return count_; }
    /// Waits until digest `i` is done and gives it.
    const HashResult& wait(std::size_t i);
    /// Stops every worker and waits for their threads.
    void stop();

  private:
    std::size_t count_ = 0;
    std::vector<std::unique_ptr<HashWorker>> workers_;
};

}  // namespace tandrel::pieces
