#pragma once
// Many digests worked out by a few workers that take them in their order,
// each digest on its own so that one that fails fails alone: the pieces of
// a cut hashed beside its copy, those of a series checked side by side, or
// each piece of a paste checked just before it is sent, the next ones
// hashed meanwhile but no further ahead than the caller asks.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "pieces/hashworker.h"

namespace tandrel::pieces {

class HashPool {
  public:
    /// No digest waits for the caller: each starts as soon as a worker is free.
    static constexpr std::size_t AllAhead = std::numeric_limits<std::size_t>::max();

    /// Starts `threads` workers (at least one, no more than there are
    /// digests). A digest starts only while it is fewer than `ahead` (at
    /// least one) beyond the highest one waited for so far. The files of
    /// every digest must stay open until the pool is done or stopped.
    HashPool(std::vector<HashList> digests, std::size_t threads, std::size_t ahead = AllAhead);
    ~HashPool();
    HashPool(const HashPool&) = delete;
    HashPool& operator=(const HashPool&) = delete;

    std::size_t size() const { return results_.size(); }
    /// Waits until digest `i` is done and gives it; after `stop`, a digest
    /// that was not done is a failed one.
    const HashResult& wait(std::size_t i);
    /// Stops the workers early and waits for their threads.
    void stop();

  private:
    void work();
    /// True when digest `next_` may start (the mutex held).
    bool may_start() const;

    std::vector<HashList> digests_;
    std::vector<HashResult> results_;
    std::vector<bool> done_;
    std::size_t next_ = 0;    ///< the next digest a worker takes
    std::size_t waited_ = 0;  ///< the highest digest waited for
    std::size_t ahead_;
    std::atomic<bool> stopping_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> threads_;
};

}  // namespace tandrel::pieces
