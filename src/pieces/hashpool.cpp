#include "pieces/hashpool.h"

#include <algorithm>

namespace tandrel::pieces {

HashPool::HashPool(std::vector<HashList> digests, std::size_t ahead)
    : digests_(std::move(digests)), ahead_(std::max<std::size_t>(ahead, 1)) {
    workers_.reserve(digests_.size());
    start_up_to(ahead_);
}

HashPool::~HashPool() {
    stop();
}

void HashPool::start_up_to(std::size_t end) {
    end = std::min(end, digests_.size());
    while (workers_.size() < end) {
        const std::size_t i = workers_.size();
        workers_.push_back(
            std::make_unique<HashWorker>(std::vector<HashList>{std::move(digests_[i])}));
    }
}

const HashResult& HashPool::wait(std::size_t i) {
    start_up_to(i + ahead_);
    HashWorker& worker = *workers_[i];
    const HashResult& result = worker.wait(0);
    // Done: its thread is joined at once, so that no more threads stand
    // than are working.
    worker.stop();
    return result;
}

void HashPool::stop() {
    for (const std::unique_ptr<HashWorker>& worker : workers_) {
        worker->stop();
    }
}

}  // namespace tandrel::pieces
