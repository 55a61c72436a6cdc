/*
 * Workers take digests by a shared counter and hash them outside the lock, storing each result
 * under its own index. Waiting for a digest also moves the window that lets later ones start.
 */
#include "pieces/hashpool.h"
#include "pieces/worker.h"

#include <algorithm>
#include <memory>

namespace tandrel::pieces {

HashPool::HashPool(std::vector<HashList> digests, std::size_t threads, std::size_t ahead)
    : digests_(std::move(digests)),
      results_(digests_.size()),
      done_(digests_.size(), false),
      ahead_(std::max<std::size_t>(ahead, 1)) {
    const std::size_t workers =
        std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(size(), 1));
    for (std::size_t i = 0; i < workers; ++i) {
        threads_.push_back(start_worker([this] { work(); }));
    }
}

HashPool::~HashPool() {
    stop();
}

bool HashPool::may_start() const {
    // The first comparison keeps the unsigned subtraction from wrapping when the caller waits
    // beyond the counter. With `ahead_` 2 and `waited_` 3, digest 4 may start, but 5 must wait.
    return next_ < digests_.size() && (next_ <= waited_ || next_ - waited_ < ahead_);
}

void HashPool::work() {
    const std::unique_ptr<char[]> buffer(new char[HashReadBytes]);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || next_ >= digests_.size() || may_start(); });
        if (stopping_ || next_ >= digests_.size()) {
            return;
        }
        const std::size_t i = next_++;
        lock.unlock();
        HashResult result = hash_digest(digests_[i], buffer.get(), stopping_);
        lock.lock();
        results_[i] = std::move(result);
        // Set under the lock, since neighbouring flags of a vector<bool> share storage.
        done_[i] = true;
        changed_.notify_all();
    }
}

const HashResult& HashPool::wait(std::size_t i) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (i > waited_) {
        waited_ = i;
        changed_.notify_all();
    }
    changed_.wait(lock, [&] { return done_[i]; });
    return results_[i];
}

void HashPool::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so that no worker misses it between testing its condition and
        // sleeping.
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) {
        if (thread.joinable()) {
            thread.join();
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Releases callers waiting for digests that never ran; only after the joins, when no worker
    // writes results any more.
    std::fill(done_.begin(), done_.end(), true);
    changed_.notify_all();
}

}  // namespace tandrel::pieces
