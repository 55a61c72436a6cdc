#pragma once
// Many digests hashed a few at a time, each on a worker of its own: the
// pieces of a series checked side by side, so that checking them costs
// about as long as the longest single digest, and a piece that cannot be
// read fails its own digest only.

#include <cstddef>
#include <memory>
#include <vector>

#include "pieces/hashworker.h"

namespace tandrel::pieces {

class HashPool {
  public:
    /// Starts the first `ahead` digests (at least one) at once; the files of
    /// every digest must stay open until the pool is done or stopped.
    HashPool(std::vector<HashList> digests, std::size_t ahead);
    ~HashPool();
    HashPool(const HashPool&) = delete;
    HashPool& operator=(const HashPool&) = delete;

    std::size_t size() const { return digests_.size(); }
    /// Starts the digests up to `i` + `ahead` - 1 that have not started,
    /// then waits until digest `i` is done and gives it. Waited for in their
    /// order, at most `ahead` digests are being worked out at a time.
    const HashResult& wait(std::size_t i);
    /// Stops every worker that runs and waits for their threads.
    void stop();

  private:
    void start_up_to(std::size_t end);

    std::vector<HashList> digests_;
    std::size_t ahead_;
    std::vector<std::unique_ptr<HashWorker>> workers_;
};

}  // namespace tandrel::pieces
