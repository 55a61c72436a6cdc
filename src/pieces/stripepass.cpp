/*
 * Walks a recovery series in groups of stripes and hands the sink the bytes of the wanted pieces,
 * read or rebuilt. run() steps from group to group; group() has check() take each piece's
 * checksums, decides from them which stripes to rebuild, then passes byte ranges to
 * produce_slice(). If the window holds whole blocks, the bytes of the first read are still in the
 * buffers and are used from there; if it is smaller, a group is one stripe and is read a second
 * time in slices. Threads work on one piece each and leave a failure in its PieceWindow, from
 * which the calling thread fills the report.
 */
#include "pieces/stripepass.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "pieces/crc32c.h"
#include "pieces/erasurecode.h"
#include "pieces/recoverylayout.h"
#include "pieces/worker.h"

namespace tandrel::pieces {

using platform::Fault;
using platform::Operation;

namespace {

/// Which read of a slice: the first, or the one again once the blocks it
/// belongs to were checked whole (a window smaller than a block).
enum class ReadTurn { First, Again };

/// One piece's share of the group of stripes under way.
struct PieceWindow {
    std::vector<std::uint8_t> buffer;  ///< the slice read (and rebuilt)
    std::vector<std::uint32_t> first;  ///< checksums of the first read, a stripe each
    std::vector<std::uint32_t> again;  ///< of the second read, or of the rebuilt bytes
    std::vector<bool> cut_off;         ///< the file ended inside the block
    bool read = false;                 ///< read in this group
    // Not reset from group to group: run() compares it with the number of groups to tell whether
    // the piece was read throughout.
    std::int64_t groups_read = 0;
    PassEnd end = PassEnd::Done;  ///< how its last read or write failed
    Fault fault;
};

/// The most pieces read, checked or written at once.
constexpr std::size_t Lanes = 4;

/// Runs `work` for each of `items` on up to Lanes threads (each piece's
/// buffers are its own); false when it was false for any.
template <class Work>
bool in_lanes(std::span<const int> items, Work work) {
    const std::size_t lanes = std::min(items.size(), Lanes);
    // Zero or one item needs no thread, and an empty list gives true. The work comes before `all`
    // in the expression, so one failure does not skip the remaining items.
    if (lanes <= 1) {
        bool all = true;
        for (const int item : items) {
            all = work(item) && all;
        }
        return all;
    }
    std::atomic<std::size_t> next{0};
    std::atomic<bool> all{true};
    std::vector<std::thread> threads;
    for (std::size_t lane = 0; lane < lanes; ++lane) {
        threads.push_back(start_worker([&] {
            // Each thread draws the next free index: with 6 items and 4 threads, the first to come
            // free take items 4 and 5. A failure does not stop the others. The counters live in
            // this call's frame, so the threads must be joined before it returns.
            for (std::size_t i = next++; i < items.size(); i = next++) {
                if (!work(items[i])) {
                    all = false;
                }
            }
        }));
    }
    for (std::thread& t : threads) {
        t.join();
    }
    return all;
}

// Serves a single run(), since report_ and groups_read are not reset. It holds references to the
// series, its manifest and the options, which must outlive it.
class Pass {
  public:
    Pass(RecoverySeries& series, std::span<const int> wanted, PassSink* sink,
         const PassOptions& options, ErasureCode code);
    PassReport run();

  private:
    std::int64_t length_of(int p) const;
    // The last stripe may be short: with blocks of 100 and a longest piece of 250, stripe 2 ends
    // at 250, not 300.
    std::int64_t stripe_end(std::int64_t s) const { return std::min((s + 1) * block_, longest_); }
    bool bad(int p, std::int64_t s) const;
    std::vector<std::uint8_t>& buffer(int p);
    bool read_slice(int p, std::int64_t a, std::int64_t b, std::vector<std::uint32_t>& sums,
                    ReadTurn turn);
    bool check(int p);
    bool group(std::int64_t s0, std::int64_t s1);
    bool produce_slice(std::int64_t a, std::int64_t b, ReadTurn turn);
    bool rebuild_stripe(std::int64_t s, std::int64_t a, std::int64_t b);
    bool rebuilt_sound(std::int64_t s) const;
    bool lose(std::int64_t s, int bad_blocks);
    bool failed(const Fault& fault) {
        report_.end = PassEnd::Failed;
        report_.fault = fault;
        return false;
    }
    // A piece's own failure, kept with it while pieces are read side by side.
    bool piece_failed(int p, PassEnd end, const Fault& fault) {
        PieceWindow& w = pieces_[static_cast<std::size_t>(p)];
        w.end = end;
        w.fault = fault;
        return false;
    }
    // The first piece's failure becomes the pass's.
    bool take_failure(std::span<const int> items);
    bool check_all(std::span<const int> items);

    RecoverySeries& series_;
    const Manifest& manifest_;
    PassSink* sink_;
    const PassOptions& options_;
    ErasureCode code_;
    // Members are initialised in the order declared here, and window_ is worked out from total_
    // and block_, so these must stay ahead of it.
    int k_, total_;
    std::int64_t block_, longest_;
    Window window_;
    std::vector<bool> wanted_;
    std::vector<int> wanted_list_;
    std::vector<PieceWindow> pieces_;
    std::vector<std::vector<std::uint8_t>> scratch_;
    PassReport report_;
    // The group under way: its stripes and bytes, and what it needs.
    std::int64_t s0_ = 0, s1_ = 0;
    std::vector<bool> needs_rebuild_;  // a stripe where a wanted block is bad
    std::vector<bool> lost_;           // a stripe that cannot be rebuilt
};

Pass::Pass(RecoverySeries& series, std::span<const int> wanted, PassSink* sink,
           const PassOptions& options, ErasureCode code)
    : series_(series),
      manifest_(series.manifest),
      sink_(sink),
      options_(options),
      code_(std::move(code)),
      k_(series.data_pieces()),
      total_(series.total_pieces()),
      block_(series.manifest.block_size),
      longest_(series.manifest.longest()),
      window_(window_for(block_, total_, options.memory)),
      wanted_(static_cast<std::size_t>(total_)),
      wanted_list_(wanted.begin(), wanted.end()),
      pieces_(static_cast<std::size_t>(total_)),
      scratch_(static_cast<std::size_t>(manifest_.recovery_pieces)) {
    for (const int p : wanted) {
        wanted_[static_cast<std::size_t>(p)] = true;
    }
    report_.damaged.resize(static_cast<std::size_t>(total_));
    report_.rebuilt.resize(static_cast<std::size_t>(total_));
    report_.checked.resize(static_cast<std::size_t>(total_));
}

// Data pieces come first in the index and have lengths of their own; from k_ on come the recovery
// pieces, whose length is longest_.
std::int64_t Pass::length_of(int p) const {
    return p < k_ ? manifest_.pieces[static_cast<std::size_t>(p)].length : longest_;
}

// Means something only once check(p) has run for the current group: before that, the checksum
// compared is still the zero that group() set. Stripe s must lie in the group, as the entries
// count from s0_.
bool Pass::bad(int p, std::int64_t s) const {
    if (block_length(length_of(p), block_, s) == 0) {
        return false;  // past the piece's end: zeros, never stored
    }
    const FoundPiece& found = series_.pieces[static_cast<std::size_t>(p)];
    const PieceWindow& w = pieces_[static_cast<std::size_t>(p)];
    const auto i = static_cast<std::size_t>(s - s0_);
    return !found.present() || w.cut_off[i] || w.first[i] != manifest_.checksum(p, s);
}

// Made at first use, so that pieces which are not read take no memory. It is not resized
// afterwards, so pointers into it stay good for the whole pass; the lower bound of 1 keeps it from
// being empty.
std::vector<std::uint8_t>& Pass::buffer(int p) {
    auto& b = pieces_[static_cast<std::size_t>(p)].buffer;
    if (b.empty()) {
        b.resize(
            static_cast<std::size_t>(std::min(window_.bytes, std::max<std::int64_t>(longest_, 1))));
    }
    return b;
}

// Reads the bytes [a, b) of piece p's data into its buffer and continues the
// checksums `sums` of its blocks with them.
bool Pass::read_slice(int p, std::int64_t a, std::int64_t b, std::vector<std::uint32_t>& sums,
                      ReadTurn turn) {
    FoundPiece& found = series_.pieces[static_cast<std::size_t>(p)];
    PieceWindow& w = pieces_[static_cast<std::size_t>(p)];
    // How much of the range the piece has: 50 for a piece of 250 bytes and the range 200 to 300.
    // When the range starts past the piece's end the difference is negative and becomes 0.
    const std::int64_t want = std::clamp<std::int64_t>(length_of(p) - a, 0, b - a);
    std::int64_t got = 0;
    if (found.present() && want > 0) {
        if (const int err = platform::read_at(*found.file, found.data_offset + a, buffer(p).data(),
                                              want, got)) {
            return piece_failed(p, PassEnd::Failed, {err, Operation::Read, found.name});
        }
    }
    // The first read found this block whole, so coming up short now means that the file changed in
    // between.
    if (got < want && turn == ReadTurn::Again) {
        return piece_failed(p, PassEnd::Changed, {0, Operation::Read, found.name});
    }
    if (got < want) {
        // Marks each block with bytes that did not come. With blocks of 100, a = 0, 250 bytes
        // wanted and 120 read, it starts at stripe 1 and marks 1 and 2; with exactly 200 read,
        // only stripe 2. A missing piece has read nothing, so all its blocks in the range are
        // marked.
        for (std::int64_t s = (a + got) / block_; s * block_ < a + want; ++s) {
            w.cut_off[static_cast<std::size_t>(s - s0_)] = true;
        }
    }
    const std::span<const std::uint8_t> bytes(buffer(p).data(), static_cast<std::size_t>(got));
    // The position is counted from the start of the group, because sums has one entry for each of
    // the group's stripes.
    continue_checksums(std::span(sums).subspan(0), block_, a - s0_ * block_, bytes);
    return true;
}

// The first read of piece p over the group: its checksums, and in a group of
// whole blocks its bytes, kept for the second step.
bool Pass::check(int p) {
    PieceWindow& w = pieces_[static_cast<std::size_t>(p)];
    w.read = true;
    ++w.groups_read;
    const std::int64_t end = stripe_end(s1_ - 1);
    // A group of whole blocks is no larger than the window, so this runs once and the buffer keeps
    // all of it. With a smaller window each slice overwrites the one before, and the checksums
    // alone remain.
    for (std::int64_t a = s0_ * block_; a < end; a += window_.bytes) {
        if (!read_slice(p, a, std::min(end, a + window_.bytes), w.first, ReadTurn::First)) {
            return false;
        }
    }
    return true;
}

// Goes by the order of items, so the failure reported does not depend on which thread met its own
// first.
bool Pass::take_failure(std::span<const int> items) {
    for (const int p : items) {
        PieceWindow& w = pieces_[static_cast<std::size_t>(p)];
        if (w.end != PassEnd::Done) {
            report_.end = w.end;
            report_.fault = w.fault;
            return false;
        }
    }
    return true;
}

bool Pass::check_all(std::span<const int> items) {
    return in_lanes(items, [this](int p) { return check(p); }) || take_failure(items);
}

bool Pass::rebuild_stripe(std::int64_t s, std::int64_t a, std::int64_t b) {
    // The part of stripe s inside the slice. With blocks of 100 and the slice 0 to 300, stripe 1
    // gives 100 to 200, found at 100 in each buffer; with a small window it is the slice itself.
    const std::int64_t from = std::max(a, s * block_), to = std::min(b, stripe_end(s));
    if (from >= to) {
        return true;
    }
    const auto at = static_cast<std::size_t>(from - a);
    const auto length = static_cast<std::size_t>(to - from);
    std::vector<std::span<const std::uint8_t>> blocks(static_cast<std::size_t>(total_));
    std::vector<int> missing;
    std::vector<std::uint8_t*> outputs;
    for (int p = 0; p < total_; ++p) {
        // A shorter piece may end inside this range or before it. Its span then covers just the
        // bytes it has, or stays empty, and the rest counts as zeros.
        const auto own =
            static_cast<std::size_t>(std::clamp<std::int64_t>(length_of(p) - from, 0, to - from));
        if (bad(p, s)) {
            missing.push_back(p);
            if (wanted_[static_cast<std::size_t>(p)]) {
                outputs.push_back(buffer(p).data() + at);
            } else {
                // A bad block that nobody wants is still rebuilt, so that its checksum can be
                // tested too. The index stays within scratch_ because stripes with more bad blocks
                // than recovery pieces are marked lost and do not get here.
                auto& spare = scratch_[missing.size() - 1];
                spare.resize(length);
                outputs.push_back(spare.data());
            }
        } else if (own > 0) {
            blocks[static_cast<std::size_t>(p)] =
                std::span<const std::uint8_t>(buffer(p).data() + at, own);
        }
    }
    if (code_.rebuild(blocks, missing, outputs, length) != CodeResult::Done) {
        return false;
    }
    for (std::size_t e = 0; e < missing.size(); ++e) {
        const int p = missing[e];
        const auto own =
            static_cast<std::size_t>(std::clamp<std::int64_t>(length_of(p) - from, 0, to - from));
        auto& again = pieces_[static_cast<std::size_t>(p)].again;
        const std::size_t i = static_cast<std::size_t>(s - s0_);
        // Covers the piece's own bytes and not the zeros after its end, as the manifest's checksum
        // does. It continues from the last value, so a block rebuilt in several slices ends with
        // the checksum of the whole.
        again[i] = crc32c(std::span<const std::uint8_t>(outputs[e], own), again[i]);
    }
    return true;
}

// Whether every bad block of stripe s rebuilt into what the manifest says.
bool Pass::rebuilt_sound(std::int64_t s) const {
    for (int p = 0; p < total_; ++p) {
        const auto& w = pieces_[static_cast<std::size_t>(p)];
        if (bad(p, s) && w.again[static_cast<std::size_t>(s - s0_)] != manifest_.checksum(p, s)) {
            return false;
        }
    }
    return true;
}

// Marks stripe s lost; false when the pass ends there.
bool Pass::lose(std::int64_t s, int bad_blocks) {
    lost_[static_cast<std::size_t>(s - s0_)] = true;
    report_.lost.push_back(s);
    // With 3 recovery pieces, a stripe with 5 bad blocks gives a shortfall of 2. The largest one
    // over all lost stripes is kept.
    report_.shortfall = std::max(report_.shortfall, bad_blocks - manifest_.recovery_pieces);
    if (options_.on_loss == OnLoss::Stop) {
        report_.end = PassEnd::Lost;
        return false;
    }
    return true;
}

bool Pass::produce_slice(std::int64_t a, std::int64_t b, ReadTurn turn) {
    const std::int64_t first = a / block_, last = (b - 1) / block_;
    if (turn == ReadTurn::Again) {
        // A slice of one stripe's blocks: read again what was checked whole.
        for (int p = 0; p < total_; ++p) {
            // The group is a single stripe here, hence index 0. Bad blocks are not read again,
            // because rebuild_stripe() makes their bytes.
            const bool needed = wanted_[static_cast<std::size_t>(p)] || needs_rebuild_[0];
            if (needed && pieces_[static_cast<std::size_t>(p)].read && !bad(p, first) &&
                !read_slice(p, a, b, pieces_[static_cast<std::size_t>(p)].again, ReadTurn::Again)) {
                const int one[] = {p};
                return take_failure(one);
            }
        }
    }
    for (std::int64_t s = first; s <= last; ++s) {
        const auto i = static_cast<std::size_t>(s - s0_);
        if (!needs_rebuild_[i] || lost_[i]) {
            continue;
        }
        if (!rebuild_stripe(s, a, b)) {
            // One more than the recovery pieces, so that a stripe the code could not solve counts
            // as a shortfall of 1.
            if (!lose(s, manifest_.recovery_pieces + 1)) {
                return false;
            }
            continue;
        }
        // With a small window the rebuilt checksum is not complete until the last slice, so
        // group() compares it then. Here whole blocks were rebuilt. The count passed leaves the
        // shortfall as it was.
        if (turn == ReadTurn::First && !rebuilt_sound(s) && !lose(s, manifest_.recovery_pieces)) {
            return false;
        }
    }
    std::vector<int> given;
    std::int64_t handled = 0;
    for (const int p : wanted_list_) {
        const std::int64_t n = std::clamp<std::int64_t>(length_of(p) - a, 0, b - a);
        bool rebuilt = false, gap = false;
        for (std::int64_t s = first; s <= last; ++s) {
            rebuilt = rebuilt || bad(p, s);
            gap = gap || lost_[static_cast<std::size_t>(s - s0_)];
        }
        // A lost stripe anywhere in the slice keeps the whole slice from the sink, for every
        // wanted piece, and out of the progress too.
        if (gap || n == 0) {
            continue;
        }
        if (rebuilt) {
            // Set on the calling thread and not in put, which may run on several: neighbouring
            // entries of a vector<bool> share a byte.
            report_.rebuilt[static_cast<std::size_t>(p)] = true;
        }
        given.push_back(p);
        handled += n;
    }
    const auto put = [&](int p) {
        const auto n =
            static_cast<std::size_t>(std::clamp<std::int64_t>(length_of(p) - a, 0, b - a));
        bool rebuilt = false;
        for (std::int64_t s = first; s <= last; ++s) {
            rebuilt = rebuilt || bad(p, s);
        }
        const Fault fault = sink_->put(p, a, std::span<const std::uint8_t>(buffer(p).data(), n),
                                       rebuilt ? Rebuilt::Yes : Rebuilt::No);
        return !fault || piece_failed(p, PassEnd::Failed, fault);
    };
    // A sink that takes one piece at a time gets them in the order of wanted_list_, and all_of
    // stops at the first failure. In lanes the other pieces are still given.
    const bool lanes = sink_ != nullptr && sink_->side_by_side() && given.size() > 1;
    if (sink_ != nullptr &&
        !(lanes ? in_lanes(given, put) : std::all_of(given.begin(), given.end(), put))) {
        return take_failure(given);
    }
    if (options_.progress != nullptr && handled > 0) {
        options_.progress->advance(handled);
    }
    return true;
}

bool Pass::group(std::int64_t s0, std::int64_t s1) {
    s0_ = s0;
    s1_ = s1;
    const auto n = static_cast<std::size_t>(s1 - s0);
    // Checksums are continued from these zeros, so a value left from the last group would make
    // sound blocks look bad.
    for (PieceWindow& w : pieces_) {
        w.read = false;
        w.first.assign(n, 0);
        w.again.assign(n, 0);
        w.cut_off.assign(n, false);
    }
    needs_rebuild_.assign(n, false);
    lost_.assign(n, false);
    bool any = false;
    if (!check_all(wanted_list_)) {
        return false;
    }
    for (const int p : wanted_list_) {
        for (std::int64_t s = s0; s < s1; ++s) {
            if (bad(p, s)) {
                // Bad blocks of wanted pieces alone cause a rebuild. Damage in another piece is
                // noted if that piece is read, but does not start one.
                needs_rebuild_[static_cast<std::size_t>(s - s0)] = true;
                any = true;
            }
        }
    }
    std::vector<int> others;
    // One bad block has all the other pieces read for the whole group. When there is none the list
    // stays empty and check_all() returns true at once.
    for (int p = 0; any && p < total_; ++p) {
        if (!pieces_[static_cast<std::size_t>(p)].read) {
            others.push_back(p);
        }
    }
    if (!check_all(others)) {
        return false;
    }
    for (int p = 0; p < total_; ++p) {
        // The checksums of a piece not read in this group are still zero and would pass for
        // damage.
        if (!pieces_[static_cast<std::size_t>(p)].read) {
            continue;
        }
        for (std::int64_t s = s0; s < s1; ++s) {
            if (bad(p, s)) {
                report_.damaged[static_cast<std::size_t>(p)].push_back(s);
            }
        }
    }
    for (std::int64_t s = s0; s < s1; ++s) {
        if (!needs_rebuild_[static_cast<std::size_t>(s - s0)]) {
            continue;
        }
        int bad_blocks = 0;
        for (int p = 0; p < total_; ++p) {
            bad_blocks += bad(p, s) ? 1 : 0;
        }
        // Counted over all pieces, wanted or not, since each bad block uses up one recovery piece.
        if (bad_blocks > manifest_.recovery_pieces && !lose(s, bad_blocks)) {
            return false;
        }
    }
    const std::int64_t begin = s0 * block_, end = stripe_end(s1 - 1);
    if (window_.whole_blocks()) {
        return produce_slice(begin, end, ReadTurn::First);
    }
    for (std::int64_t a = begin; a < end; a += window_.bytes) {
        if (!produce_slice(a, std::min(end, a + window_.bytes), ReadTurn::Again)) {
            return false;
        }
    }
    // Checked once more now that the whole block has passed again.
    for (int p = 0; p < total_; ++p) {
        const PieceWindow& w = pieces_[static_cast<std::size_t>(p)];
        const bool needed = wanted_[static_cast<std::size_t>(p)] || needs_rebuild_[0];
        if (!w.read || !needed || lost_[0] || block_length(length_of(p), block_, s0) == 0) {
            continue;
        }
        // The cause depends on the block: a rebuilt one that does not match makes the stripe lost,
        // while one that was sound at the first read must have changed since.
        if (w.again[0] != manifest_.checksum(p, s0)) {
            if (bad(p, s0)) {
                return lose(s0, manifest_.recovery_pieces);
            }
            report_.end = PassEnd::Changed;
            report_.fault = {0, Operation::Read, series_.pieces[static_cast<std::size_t>(p)].name};
            return false;
        }
    }
    return true;
}

PassReport Pass::run() {
    const std::int64_t stripes = manifest_.stripes();
    // With blocks of 100 and a window of 350, a group is 3 stripes, so 8 stripes go as 0 to 3, 3
    // to 6 and 6 to 8.
    const std::int64_t per_group = window_.whole_blocks() ? window_.bytes / block_ : 1;
    std::int64_t groups = 0;
    for (std::int64_t s0 = 0; s0 < stripes; s0 += per_group, ++groups) {
        if (!group(s0, std::min(stripes, s0 + per_group))) {
            return report_;
        }
    }
    for (int p = 0; p < total_; ++p) {
        // Filled in only when the pass reaches the end; one that stops early returns with every
        // entry false. Pieces that were not wanted count if damage had them read in each group.
        report_.checked[static_cast<std::size_t>(p)] =
            wanted_[static_cast<std::size_t>(p)] ||
            pieces_[static_cast<std::size_t>(p)].groups_read == groups;
    }
    return report_;
}

}  // namespace

PassReport run_pass(RecoverySeries& series, std::span<const int> wanted, PassSink* sink,
                    const PassOptions& options) {
    auto code = ErasureCode::make(series.data_pieces(), series.manifest.recovery_pieces);
    // Without a manifest, or with piece counts the code does not take, the pass fails with EINVAL
    // before anything is read or given to the sink.
    if (series.manifest_state != ManifestState::Found || !code) {
        PassReport report;
        report.end = PassEnd::Failed;
        report.fault = {EINVAL, Operation::Read, series.base};
        return report;
    }
    Pass pass(series, wanted, sink, options, std::move(*code));
    return pass.run();
}

}  // namespace tandrel::pieces
