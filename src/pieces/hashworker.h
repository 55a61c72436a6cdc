#pragma once
// SHA-256 digests worked out on a thread of their own, beside a copy: the
// worker reads the bytes it hashes itself, from the files the copy reads (so
// the copy keeps moving them inside the host), and each digest can be waited
// for as soon as it is done.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/files.h"

namespace tandrel::pieces {

/// Bytes of one digest: bytes of its own (a piece's header), then a stretch
/// of an open file (none when `file` is null).
struct HashSegment {
    std::string bytes;
    platform::File* file = nullptr;
    std::string name;  ///< names the file in a fault
    std::int64_t offset = 0;
    std::int64_t length = 0;
};

/// The segments of one digest, hashed in their order.
using HashList = std::vector<HashSegment>;

/// One digest as it came out.
struct HashResult {
    std::string hex;           ///< 64 lower-case hex digits; empty when it failed
    bool ended_early = false;  ///< a file ended before its stretch did
    platform::Fault fault;     ///< a read that failed
    bool ok() const { return !hex.empty(); }
};

/// Bytes a digest reads at a time: large enough for few system calls, small
/// enough that the hash finds them in the processor's cache.
inline constexpr std::int64_t HashReadBytes = 256 << 10;

/// Works out one digest, reading through `buffer` (HashReadBytes long);
/// `stopped` is looked at before every read, and ends it early without a
/// hash when it is set.
HashResult hash_digest(const HashList& digest, char* buffer, const std::atomic<bool>& stopped);

/// Hashes a list of digests, in order, on a thread that starts at once. The
/// files must stay open until the worker is done or stopped.
class HashWorker {
  public:
    explicit HashWorker(std::vector<HashList> digests);
    ~HashWorker();
    HashWorker(const HashWorker&) = delete;
    HashWorker& operator=(const HashWorker&) = delete;

    /// Waits until digest `i` is done and gives it. After a failed digest the
    /// worker stops: the later ones fail with it.
    const HashResult& wait(std::size_t i);
    /// Stops the worker early and waits for its thread.
    void stop();

  private:
    void run();

    std::vector<HashList> digests_;
    std::vector<HashResult> results_;
    std::size_t done_ = 0;
    std::atomic<bool> stopping_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
};

}  // namespace tandrel::pieces
