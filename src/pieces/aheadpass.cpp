/*
 * Runs one recovery pass on a worker thread and lets another thread wait for its results. The
 * worker's puts go through Noting to the locked sink and are then recorded in given_, on which
 * wait_for sleeps. mutex_ guards that record and the flags, while the sink has a lock of its own.
 */
#include "pieces/aheadpass.h"

#include "pieces/worker.h"

namespace tandrel::pieces {

platform::Fault LockedSink::put(int index, std::int64_t offset, std::span<const std::uint8_t> bytes,
                                Rebuilt rebuilt) {
    std::lock_guard<std::mutex> lock(mutex_);
    return sink_.put(index, offset, bytes, rebuilt);
}

void LockedProgress::advance(std::int64_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    progress_.advance(bytes);
}

// thread_ is the last member, so whatever the worker touches is built before it starts.
AheadPass::AheadPass(RecoverySeries& series, std::vector<int> pieces, LockedSink& sink,
                     const PassOptions& options)
    : series_(series),
      pieces_(std::move(pieces)),
      sink_(sink),
      options_(options),
      given_(static_cast<std::size_t>(series.data_pieces())),
      thread_(start_worker([this] {
          PassReport report = run_pass(series_, pieces_, &noting_, options_);
          std::lock_guard<std::mutex> lock(mutex_);
          report_ = std::move(report);
          ended_ = true;
          changed_.notify_all();
      })) {}

AheadPass::~AheadPass() {
    finish(Stop::Yes);
}

platform::Fault AheadPass::Noting::put(int index, std::int64_t offset,
                                       std::span<const std::uint8_t> bytes, Rebuilt rebuilt) {
    {
        std::lock_guard<std::mutex> lock(ahead_.mutex_);
        if (ahead_.stopping_) {
            return {ECANCELED, platform::Operation::Write, {}};
        }
    }
    // Called without mutex_ held, so a slow write does not hold up wait_for or finish.
    const platform::Fault fault = ahead_.sink_.put(index, offset, bytes, rebuilt);
    if (!fault) {
        std::lock_guard<std::mutex> lock(ahead_.mutex_);
        ahead_.given_[static_cast<std::size_t>(index)] =
            offset + static_cast<std::int64_t>(bytes.size());
        ahead_.changed_.notify_all();
    }
    return fault;
}

bool AheadPass::wait_for(int index, std::int64_t end) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto i = static_cast<std::size_t>(index);
    changed_.wait(lock, [&] { return given_[i] >= end || ended_; });
    return given_[i] >= end;
}

PassReport AheadPass::finish(Stop stop) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = stopping_ || stop == Stop::Yes;
    }
    // The lock is released by now, since the worker needs it to end. A second call finds nothing
    // to join and returns the same report.
    if (thread_.joinable()) {
        thread_.join();
    }
    return report_;
}

}  // namespace tandrel::pieces
