#include "pieces/orderedpass.h"

#include <algorithm>
#include <numeric>

#include <memory>

#include "pieces/aheadpass.h"
#include "pieces/hashworker.h"

namespace tandrel::pieces {

namespace {

/// Hands each data piece's checked bytes to the digests, then to the sink.
class HashingSink : public PassSink {
  public:
    HashingSink(DigestFeed& feed, PassSink* sink) : feed_(feed), sink_(sink) {}
    bool side_by_side() const override { return false; }
    platform::Fault put(int index, std::int64_t offset, std::span<const std::uint8_t> bytes,
                        Rebuilt rebuilt) override {
        feed_.feed(offset, bytes);
        return sink_ != nullptr ? sink_->put(index, offset, bytes, rebuilt) : platform::Fault{};
    }

  private:
    DigestFeed& feed_;
    PassSink* sink_;
};

/// `into` and `more` together, each stripe once, in order.
void unite(std::vector<std::int64_t>& into, const std::vector<std::int64_t>& more) {
    std::vector<std::int64_t> all;
    std::set_union(into.begin(), into.end(), more.begin(), more.end(), std::back_inserter(all));
    into = std::move(all);
}

void merge(PassReport& into, const PassReport& pass) {
    into.end = pass.end;
    into.fault = pass.fault;
    for (std::size_t p = 0; p < std::min(into.damaged.size(), pass.damaged.size()); ++p) {
        unite(into.damaged[p], pass.damaged[p]);
        into.rebuilt[p] = into.rebuilt[p] || pass.rebuilt[p];
        into.checked[p] = into.checked[p] || pass.checked[p];
    }
    unite(into.lost, pass.lost);
    into.shortfall = std::max(into.shortfall, pass.shortfall);
}

/// The data pieces whose file shows before a block is read that blocks of
/// it must be rebuilt: it is not there, or shorter than it is.
std::vector<int> known_bad(const RecoverySeries& series) {
    std::vector<int> bad;
    for (int j = 0; j < series.data_pieces(); ++j) {
        const FoundPiece& p = series.pieces[static_cast<std::size_t>(j)];
        if (!p.present() || p.info.size < p.data_offset + p.data_length) {
            bad.push_back(j);
        }
    }
    return bad;
}

/// Feeds the digests with data piece j, of `length` bytes from `at` of the
/// output, as the pass ahead writes it; false when it cannot be read whole
/// (`report` then says why, unless the pass ahead ended first).
bool hash_written(DigestFeed& feed, AheadPass& ahead, const OrderedOutput& output, int j,
                  std::int64_t at, std::int64_t length, PassReport& report) {
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(HashReadBytes));
    for (std::int64_t done = 0; done < length;) {
        std::int64_t got = 0;
        const std::int64_t want = std::min(HashReadBytes, length - done);
        if (!ahead.wait_for(j, done + want)) {
            return false;
        }
        if (const int err = platform::read_at(*output.file, at + done, buffer.data(), want, got)) {
            report.end = PassEnd::Failed;
            report.fault = {err, platform::Operation::Read, output.name};
            return false;
        }
        if (got < want) {
            report.end = PassEnd::Changed;  // cut short since it was written
            report.fault = {0, platform::Operation::Read, output.name};
            return false;
        }
        feed.feed(done, std::span(buffer).first(static_cast<std::size_t>(got)));
        done += got;
    }
    return true;
}

/// The pass ahead's report taken into `into`: its end only when the passes
/// in order ended well, for then it is why the whole ended.
void take_ahead(PassReport& into, AheadPass& ahead) {
    const bool stop = into.end != PassEnd::Done;
    const PassEnd end = into.end;
    const platform::Fault fault = into.fault;
    merge(into, ahead.finish(stop ? AheadPass::Stop::Yes : AheadPass::Stop::No));
    if (stop) {
        into.end = end;
        into.fault = fault;
    }
}

}  // namespace

OrderedReport run_in_order(RecoverySeries& series, PassSink* sink, RecoveryRows rows,
                           const PassOptions& options, const OrderedOutput& output) {
    OrderedReport report;
    const auto total = static_cast<std::size_t>(series.total_pieces());
    report.pass.damaged.resize(total);
    report.pass.rebuilt.resize(total);
    report.pass.checked.resize(total);
    const std::vector<int> bad =
        output.file != nullptr && sink != nullptr ? known_bad(series) : std::vector<int>{};
    std::vector<bool> ahead_of(static_cast<std::size_t>(series.data_pieces()));
    for (const int j : bad) {
        ahead_of[static_cast<std::size_t>(j)] = true;
    }
    // With pieces ahead, two passes share the sink, the progress and the memory.
    PassOptions in_order = options;
    std::unique_ptr<LockedProgress> progress;
    std::unique_ptr<LockedSink> locked;
    std::unique_ptr<AheadPass> ahead;
    if (!bad.empty()) {
        if (options.progress != nullptr) {
            progress = std::make_unique<LockedProgress>(*options.progress);
            in_order.progress = progress.get();
        }
        in_order.memory = options.memory / 2;
        locked = std::make_unique<LockedSink>(*sink);
        ahead = std::make_unique<AheadPass>(series, bad, *locked, in_order);
    }
    DigestFeed feed(series.manifest);
    HashingSink hashing(feed, locked ? locked.get() : sink);
    std::int64_t start = 0;
    bool ahead_ended = false;
    for (int j = 0; j < series.data_pieces() && report.pass.end == PassEnd::Done && !ahead_ended;
         ++j) {
        const int one[] = {j};
        const std::int64_t length = series.manifest.pieces[static_cast<std::size_t>(j)].length;
        feed.begin(j);
        if (ahead_of[static_cast<std::size_t>(j)]) {
            ahead_ended = !hash_written(feed, *ahead, output, j, start, length, report.pass) &&
                          report.pass.end == PassEnd::Done;
        } else {
            merge(report.pass, run_pass(series, one, &hashing, in_order));
        }
        feed.end();
        start += length;
    }
    if (ahead) {
        take_ahead(report.pass, *ahead);
    }
    if (rows == RecoveryRows::Check && report.pass.end == PassEnd::Done) {
        std::vector<int> recovery(static_cast<std::size_t>(series.manifest.recovery_pieces));
        std::iota(recovery.begin(), recovery.end(), series.data_pieces());
        merge(report.pass, run_pass(series, recovery, nullptr, options));
    }
    report.digests = feed.finish();
    return report;
}

}  // namespace tandrel::pieces
