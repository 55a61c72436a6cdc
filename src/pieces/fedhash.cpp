/*
 * Queues the steps of successive SHA-256 digests and hashes them in order on one worker thread, so
 * the caller never waits for hashing until it asks for a digest. The queue, the finished digests
 * and the stop flag share one mutex and one condition variable.
 */
#include "pieces/fedhash.h"

#include "pieces/sha256.h"
#include "pieces/worker.h"

namespace tandrel::pieces {

// The thread is the last member declared, so the queue, mutex and condition variable it uses exist
// before it starts.
FedHash::FedHash() : thread_(start_worker([this] { run(); })) {}

FedHash::~FedHash() {
    stop();
}

void FedHash::post(Step step) {
    std::lock_guard<std::mutex> lock(mutex_);
    steps_.push_back(std::move(step));
    // Worker and waiters sleep on the same condition variable; waking just one could pick a waiter
    // and leave the step unseen.
    changed_.notify_all();
}

void FedHash::begin(std::string_view first) {
    post({StepKind::Begin, std::string(first), nullptr, 0, 0});
}

void FedHash::feed(SharedChunk chunk, std::size_t offset, std::size_t length) {
    post({StepKind::Bytes, {}, std::move(chunk), offset, length});
}

void FedHash::end() {
    post({StepKind::End, {}, nullptr, 0, 0});
}

std::string FedHash::wait(std::size_t i) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return digests_.size() > i || stopping_; });
    // After a stop, a finished digest is still given, an unfinished one as an empty string.
    return i < digests_.size() ? digests_[i] : std::string();
}

void FedHash::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // The chunks go back to their pool now, not when the thread is gone.
        steps_.clear();
        changed_.notify_all();
    }
    if (thread_.joinable()) {
        thread_.join();
    }
}

void FedHash::run() {
    Sha256 sha;
    for (;;) {
        Step step;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return !steps_.empty() || stopping_; });
            if (stopping_) {
                return;
            }
            // Moved out so that hashing runs without the lock and posting goes on meanwhile.
            step = std::move(steps_.front());
            steps_.pop_front();
        }
        switch (step.kind) {
            case StepKind::Begin:
                sha.update(step.first.data(), step.first.size());
                break;
            case StepKind::Bytes:
                sha.update(step.chunk->bytes.get() + step.offset, step.length);
                break;
            case StepKind::End: {
                std::string hex = sha.hex();
                std::lock_guard<std::mutex> lock(mutex_);
                digests_.push_back(std::move(hex));
                changed_.notify_all();
                break;
            }
        }
    }
}

}  // namespace tandrel::pieces
