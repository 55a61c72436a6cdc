/*
 * Deals digests round-robin to workers, each hashing its own list, and maps an overall index back
 * to worker and place.
 */
#include "pieces/hashlanes.h"

#include <algorithm>

namespace tandrel::pieces {

HashLanes::HashLanes(std::vector<HashList> digests, std::size_t lanes) : count_(digests.size()) {
    const std::size_t workers = std::clamp<std::size_t>(lanes, 1, std::max<std::size_t>(count_, 1));
    std::vector<std::vector<HashList>> dealt(workers);
    for (std::size_t i = 0; i < count_; ++i) {
        dealt[i % workers].push_back(std::move(digests[i]));
    }
    for (std::vector<HashList>& lane : dealt) {
        workers_.push_back(std::make_unique<HashWorker>(std::move(lane)));
    }
}

const HashResult& HashLanes::wait(std::size_t i) {
    // Reverses the dealing: with 3 workers, digest 7 is at index 2 of worker 1.
    return workers_[i % workers_.size()]->wait(i / workers_.size());
}

void HashLanes::stop() {
    for (const std::unique_ptr<HashWorker>& worker : workers_) {
        worker->stop();
    }
}

}  // namespace tandrel::pieces
