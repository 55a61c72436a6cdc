#pragma once
// SHA-256 digests of bytes that pass once (a stream being cut), worked out on
// a thread of their own: the reader hands over each chunk as it writes it,
// and the worker hashes it beside the next read. Digests follow each other:
// each begins with bytes of its own (a piece's header), takes the chunks fed
// to it and ends when told.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "pieces/chunkpool.h"

namespace tandrel::pieces {

class FedHash {
  public:
    FedHash();
    ~FedHash();
    FedHash(const FedHash&) = delete;
    FedHash& operator=(const FedHash&) = delete;

    /// Begins the next digest with `first`.
    void begin(std::string_view first);
    /// Adds `length` bytes of `chunk` from `offset` on to the digest begun last.
    void feed(SharedChunk chunk, std::size_t offset, std::size_t length);
    /// Ends the digest begun last.
    void end();
    /// Waits until digest `i` (counted from 0 in the order begun) has ended
    /// and gives its 64 lower-case hex digits.
    std::string wait(std::size_t i);
    /// Ends the thread at once; digests not done are given up.
    void stop();

  private:
    enum class StepKind { Begin, Bytes, End };
    struct Step {
        StepKind kind = StepKind::Bytes;
        std::string first;
        SharedChunk chunk;
        std::size_t offset = 0, length = 0;
    };
    void post(Step step);
    void run();

    std::deque<Step> steps_;
    std::vector<std::string> digests_;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
};

}  // namespace tandrel::pieces
