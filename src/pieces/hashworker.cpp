#include "pieces/hashworker.h"

#include <algorithm>
#include <memory>

#include "pieces/sha256.h"

namespace tandrel::pieces {

namespace {

/// Bytes of one read: large enough for few system calls, small enough that
/// the hash finds them in the processor's cache.
constexpr std::int64_t ReadBytes = 256 << 10;

}  // namespace

HashWorker::HashWorker(std::vector<HashList> digests)
    : digests_(std::move(digests)), results_(digests_.size()), thread_([this] { run(); }) {}

HashWorker::~HashWorker() {
    stop();
}

void HashWorker::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    if (thread_.joinable()) {
        thread_.join();
    }
}

const HashResult& HashWorker::wait(std::size_t i) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return done_ > i; });
    return results_[i];
}

void HashWorker::run() {
    const std::unique_ptr<char[]> buffer(new char[ReadBytes]);
    Sha256 sha;
    bool failed = false;
    for (std::size_t i = 0; i < digests_.size(); ++i) {
        HashResult result;
        for (const HashSegment& segment : digests_[i]) {
            if (failed) {
                break;
            }
            sha.update(segment.bytes.data(), segment.bytes.size());
            for (std::int64_t done = 0; done < segment.length && !failed;) {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    failed = stopping_;
                }
                std::int64_t got = 0;
                const std::int64_t want = std::min(ReadBytes, segment.length - done);
                const int err = failed ? 0
                                       : platform::read_at(*segment.file, segment.offset + done,
                                                           buffer.get(), want, got);
                if (err != 0) {
                    result.fault = {err, platform::Operation::Read, segment.name};
                    failed = true;
                } else if (!failed && got == 0) {
                    result.ended_early = true;
                    failed = true;
                }
                sha.update(buffer.get(), static_cast<std::size_t>(got));
                done += got;
            }
        }
        if (!failed) {
            result.hex = sha.hex();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        results_[i] = std::move(result);
        done_ = i + 1;
        changed_.notify_all();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = digests_.size();
    changed_.notify_all();
}

}  // namespace tandrel::pieces
