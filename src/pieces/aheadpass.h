#pragma once
// Data pieces rebuilt on a thread of their own into the original's file, at
// their places, while a pass in the order of the original goes on beside it:
// the pieces known to be bad go ahead, in one pass over the series, and the
// pass in order finds them written when their turn comes. Every write to
// the file goes through one lock, which the pass in order takes too.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "pieces/recoveryseries.h"
#include "pieces/stripepass.h"

namespace tandrel::pieces {

/// A sink that more than one pass gives bytes to, one put at a time.
class LockedSink : public PassSink {
  public:
    explicit LockedSink(PassSink& sink) : sink_(sink) {}
    bool side_by_side() const override { return false; }
    platform::Fault put(int index, std::int64_t offset, std::span<const std::uint8_t> bytes,
                        Rebuilt rebuilt) override;

  private:
    PassSink& sink_;
    std::mutex mutex_;
};

/// Progress that more than one pass reports to.
class LockedProgress : public ProgressSink {
  public:
    explicit LockedProgress(ProgressSink& progress) : progress_(progress) {}
    void advance(std::int64_t bytes) override;

  private:
    ProgressSink& progress_;
    std::mutex mutex_;
};

class AheadPass {
  public:
    /// Starts a pass over `series` for the data pieces `pieces` (indices in
    /// increasing order) that gives their bytes to `sink`.
    AheadPass(RecoverySeries& series, std::vector<int> pieces, LockedSink& sink,
              const PassOptions& options);
    ~AheadPass();
    AheadPass(const AheadPass&) = delete;
    AheadPass& operator=(const AheadPass&) = delete;

    /// Waits until data piece `index` has been given up to `end` of its data
    /// (true), or the pass ended without it (false).
    bool wait_for(int index, std::int64_t end);
    /// Waits for the pass to end, stopping it first with Stop::Yes (its
    /// next put fails then), and gives its report.
    enum class Stop { No, Yes };
    PassReport finish(Stop stop);

  private:
    /// Gives each put to the locked sink and notes how far its piece came.
    class Noting : public PassSink {
      public:
        explicit Noting(AheadPass& ahead) : ahead_(ahead) {}
        bool side_by_side() const override { return false; }
        platform::Fault put(int index, std::int64_t offset, std::span<const std::uint8_t> bytes,
                            Rebuilt rebuilt) override;

      private:
        AheadPass& ahead_;
    };

    RecoverySeries& series_;
    std::vector<int> pieces_;
    LockedSink& sink_;
    PassOptions options_;
    Noting noting_{*this};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::int64_t> given_;  ///< of each data piece, how far
    bool ended_ = false;
    bool stopping_ = false;
    PassReport report_;
    std::thread thread_;
};

}  // namespace tandrel::pieces
