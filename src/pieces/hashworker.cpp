/*
 * Hashes a list of digests on one background thread and hands over each result as it comes out.
 * run() takes the digests in order through hash_digest, stores each result under the mutex and
 * raises done_, which wait() watches. An empty hex string marks a digest that failed or was
 * stopped.
 */
#include "pieces/hashworker.h"

#include <algorithm>
#include <memory>

#include "pieces/sha256.h"
#include "pieces/worker.h"

namespace tandrel::pieces {

HashResult hash_digest(const HashList& digest, char* buffer, const std::atomic<bool>& stopped) {
    HashResult result;
    Sha256 sha;
    for (const HashSegment& segment : digest) {
        sha.update(segment.bytes.data(), segment.bytes.size());
        for (std::int64_t done = 0; done < segment.length;) {
            if (stopped) {
                return result;
            }
            std::int64_t got = 0;
            const std::int64_t want = std::min(HashReadBytes, segment.length - done);
            if (const int err =
                    platform::read_at(*segment.file, segment.offset + done, buffer, want, got)) {
                result.fault = {err, platform::Operation::Read, segment.name};
                return result;
            }
            if (got == 0) {
                result.ended_early = true;
                return result;
            }
            sha.update(buffer, static_cast<std::size_t>(got));
            done += got;
        }
    }
    result.hex = sha.hex();
    return result;
}

// thread_ is declared last, so the results, the mutex and the flag all exist before run() can
// touch them.
HashWorker::HashWorker(std::vector<HashList> digests)
    : digests_(std::move(digests)),
      results_(digests_.size()),
      thread_(start_worker([this] { run(); })) {}

HashWorker::~HashWorker() {
    stop();
}

void HashWorker::stop() {
    stopping_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
}

const HashResult& HashWorker::wait(std::size_t i) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return done_ > i; });
    // results_ is never resized and a slot is written once, before done_ passes it, so the
    // reference outlives the lock.
    return results_[i];
}

void HashWorker::run() {
    const std::unique_ptr<char[]> buffer(new char[HashReadBytes]);
    bool failed = false;
    for (std::size_t i = 0; i < digests_.size(); ++i) {
        HashResult result =
            failed ? HashResult() : hash_digest(digests_[i], buffer.get(), stopping_);
        // A skipped digest is not ok either, so one failure or stop carries through to the end,
        // while done_ still climbs and releases every waiter.
        failed = !result.ok();
        std::lock_guard<std::mutex> lock(mutex_);
        results_[i] = std::move(result);
        done_ = i + 1;
        changed_.notify_all();
    }
}

}  // namespace tandrel::pieces
