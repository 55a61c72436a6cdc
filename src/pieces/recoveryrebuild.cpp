#include "pieces/recoveryrebuild.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <thread>

#include "pieces/crc32c.h"
#include "pieces/digesthex.h"
#include "pieces/hashpool.h"
#include "pieces/hashworker.h"
#include "pieces/orderedpass.h"
#include "pieces/piecewrite.h"
#include "pieces/recoverypiece.h"
#include "platform/program/program.h"

namespace tandrel::pieces {

using platform::Fault;
using platform::Operation;

namespace {

/// The original's bytes at their offsets, or appended in order.
class OriginalSink : public PassSink {
  public:
    OriginalSink(const Manifest& manifest, platform::File& output, std::string_view name,
                 OutputKind kind)
        : output_(output), name_(name), kind_(kind) {
        std::int64_t at = 0;
        for (const DataPieceEntry& piece : manifest.pieces) {
            starts_.push_back(at);
            at += piece.length;
        }
    }
    bool side_by_side() const override { return false; }
    Fault put(int index, std::int64_t offset, std::span<const std::uint8_t> bytes,
              Rebuilt) override {
        const auto count = static_cast<std::int64_t>(bytes.size());
        const int err =
            kind_ == OutputKind::Stream
                ? platform::append(output_, bytes.data(), count)
                : platform::write_at(output_, starts_[static_cast<std::size_t>(index)] + offset,
                                     bytes.data(), count);
        return err != 0 ? Fault{err, Operation::Write, std::string(name_)} : Fault{};
    }

  private:
    platform::File& output_;
    std::string_view name_;
    OutputKind kind_;
    std::vector<std::int64_t> starts_;
};

void take(RebuildResult& result, const PassReport& pass) {
    result.end = pass.end;
    result.fault = pass.fault;
    result.lost = pass.lost;
    for (std::size_t i = 0; i < pass.rebuilt.size(); ++i) {
        if (pass.rebuilt[i]) {
            result.rebuilt.push_back(static_cast<int>(i));
        }
    }
}

/// A piece being written anew under a temporary name.
struct NewPiece {
    int index = 0;
    std::string path;
    platform::FileHandle file;
};

/// The data of the pieces being rebuilt, into new files beside them. A piece
/// whose file is not as the manifest says (missing, cut short, a damaged
/// header) is written from its first byte; another only once a block of it
/// turns out bad, its blocks before that read once more, checked, and
/// copied first.
class RepairSink : public PassSink {
  public:
    RepairSink(RecoverySeries& series, std::vector<NewPiece>& pieces)
        : series_(series), pieces_(pieces) {}
    bool side_by_side() const override { return true; }
    Fault put(int index, std::int64_t offset, std::span<const std::uint8_t> bytes,
              Rebuilt rebuilt) override {
        NewPiece& p = pieces_[static_cast<std::size_t>(index)];
        const FoundPiece& found = series_.pieces[static_cast<std::size_t>(index)];
        if (!p.file) {
            if (found.frame_sound() && rebuilt == Rebuilt::No) {
                return {};  // sound so far: it may need no new file at all
            }
            if (const Fault fault = start(p, found, offset)) {
                return fault;
            }
        }
        if (const int err = platform::write_at(*p.file, found.data_offset + offset, bytes.data(),
                                               static_cast<std::int64_t>(bytes.size()))) {
            return {err, Operation::Write, p.path};
        }
        return {};
    }

  private:
    Fault start(NewPiece& p, const FoundPiece& found, std::int64_t offset);
    Fault copy_checked(NewPiece& p, const FoundPiece& found, std::int64_t length);

    RecoverySeries& series_;
    std::vector<NewPiece>& pieces_;
};

/// The most data pieces hashed at once beside a repair's pass.
constexpr unsigned MostHashThreads = 4;

/// Each data piece whose file is as the manifest says, hashed whole on
/// threads beside the pass, as its checksum line hashes it: a piece that
/// repair keeps must match its SHA-256 too, not only its blocks' checksums.
class KeptDigests {
  public:
    explicit KeptDigests(const RecoverySeries& series) {
        std::vector<HashList> lists;
        for (int j = 0; j < series.data_pieces(); ++j) {
            const FoundPiece& p = series.pieces[static_cast<std::size_t>(j)];
            if (p.frame_sound()) {
                lists.push_back(
                    {HashSegment{{}, p.file.get(), p.path, 0, p.data_offset + p.data_length}});
                indices_.push_back(j);
            }
        }
        const unsigned threads =
            std::clamp(std::thread::hardware_concurrency(), 1u, MostHashThreads);
        pool_ = std::make_unique<HashPool>(std::move(lists), threads);
    }
    ~KeptDigests() { pool_->stop(); }
    KeptDigests(const KeptDigests&) = delete;
    KeptDigests& operator=(const KeptDigests&) = delete;

    /// Of the pieces kept as they were (no new file): `wrong`, the first that
    /// does not match its SHA-256 (-1 when none), or the fault of one that
    /// could not be hashed (`changed` when it ended early).
    Fault check(const RecoverySeries& series, const std::vector<NewPiece>& pieces, int& wrong,
                bool& changed) {
        for (std::size_t i = 0; i < indices_.size(); ++i) {
            const auto j = static_cast<std::size_t>(indices_[i]);
            if (pieces[j].file) {
                continue;  // rebuilt: its new file is checked instead
            }
            const HashResult& result = pool_->wait(i);
            if (result.fault) {
                return result.fault;
            }
            if (!result.ok()) {
                changed = true;
                return {0, Operation::Read, series.pieces[j].name};
            }
            if (result.hex != digest_hex(series.manifest.pieces[j].sha256)) {
                wrong = indices_[i];
                return {};
            }
        }
        return {};
    }

  private:
    std::vector<int> indices_;
    std::unique_ptr<HashPool> pool_;
};

Fault RepairSink::start(NewPiece& p, const FoundPiece& found, std::int64_t offset) {
    // A signal that ends the repair removes the new piece with it, never a
    // file of the series. This runs on a thread of the pass, which never
    // takes the ending signals (the thread that started the repair does).
    if (const int err =
            platform::create_temp(series_.dir, "." + found.name + ".", p.path, p.file)) {
        return {err, Operation::Create, found.name};
    }
    platform::remove_on_signal(p.path);
    return offset > 0 ? copy_checked(p, found, offset) : Fault{};
}

// The first `length` bytes of the piece's data, whole blocks that the pass
// found sound, read again and checked block by block as they are copied.
Fault RepairSink::copy_checked(NewPiece& p, const FoundPiece& found, std::int64_t length) {
    const Manifest& m = series_.manifest;
    const std::int64_t block = m.block_size;
    const std::int64_t chunk = std::min<std::int64_t>(block, std::int64_t{1} << 20);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(chunk));
    const auto index = static_cast<int>(&p - pieces_.data());
    for (std::int64_t s = 0; s * block < length; ++s) {
        std::uint32_t sum = 0;
        const std::int64_t end = std::min(length, (s + 1) * block);
        for (std::int64_t at = s * block; at < end; at += chunk) {
            const std::int64_t want = std::min(chunk, end - at);
            std::int64_t got = 0;
            if (const int err = platform::read_at(*found.file, found.data_offset + at,
                                                  buffer.data(), want, got)) {
                return {err, Operation::Read, found.name};
            }
            if (got < want) {
                return {EIO, Operation::Read, found.name};
            }
            sum = crc32c(std::span(buffer).first(static_cast<std::size_t>(got)), sum);
            if (const int err =
                    platform::write_at(*p.file, found.data_offset + at, buffer.data(), got)) {
                return {err, Operation::Write, p.path};
            }
        }
        if (sum != m.checksum(index, s)) {
            return {EIO, Operation::Read, found.name};  // it changed since the pass read it
        }
    }
    return {};
}

/// Writes the header (and a recovery piece's trailer) of a rebuilt piece
/// and makes it durable.
Fault frame_piece(const RecoverySeries& series, NewPiece& p) {
    const FoundPiece& found = series.pieces[static_cast<std::size_t>(p.index)];
    const Manifest& manifest = series.manifest;
    std::int64_t end = found.data_offset + found.data_length;
    int err = 0;
    if (found.kind == PieceKind::Data) {
        const auto& header = manifest.pieces[static_cast<std::size_t>(p.index)].header;
        err =
            platform::write_at(*p.file, 0, header.data(), static_cast<std::int64_t>(header.size()));
    } else {
        const auto header = recovery_header_bytes({found.number, manifest.recovery_pieces});
        const std::vector<std::uint8_t> trailer = recovery_trailer_bytes(manifest);
        err =
            platform::write_at(*p.file, 0, header.data(), static_cast<std::int64_t>(header.size()));
        if (err == 0) {
            err = platform::write_at(*p.file, end, trailer.data(),
                                     static_cast<std::int64_t>(trailer.size()));
        }
        end += static_cast<std::int64_t>(trailer.size());
    }
    if (err != 0) {
        return {err, Operation::Write, p.path};
    }
    if ((err = platform::set_size(*p.file, end)) != 0) {
        return {err, Operation::Size, p.path};
    }
    if ((err = platform::sync_file(*p.file)) != 0) {
        return {err, Operation::Sync, p.path};
    }
    return {};
}

/// Checks the rebuilt data pieces' SHA-256 against the manifest, reading each
/// back from its new file; `wrong` is the first that does not match.
Fault check_digests(const RecoverySeries& series, std::vector<NewPiece>& pieces, int& wrong) {
    std::vector<HashList> lists;
    std::vector<const NewPiece*> hashed;
    for (NewPiece& p : pieces) {
        const FoundPiece& found = series.pieces[static_cast<std::size_t>(p.index)];
        if (found.kind != PieceKind::Data) {
            continue;
        }
        lists.push_back(
            {HashSegment{{}, p.file.get(), p.path, 0, found.data_offset + found.data_length}});
        hashed.push_back(&p);
    }
    HashWorker worker(std::move(lists));
    for (std::size_t i = 0; i < hashed.size(); ++i) {
        const HashResult& result = worker.wait(i);
        if (!result.ok()) {
            return result.fault ? result.fault : Fault{EIO, Operation::Read, hashed[i]->path};
        }
        const auto& entry = series.manifest.pieces[static_cast<std::size_t>(hashed[i]->index)];
        if (result.hex != digest_hex(entry.sha256)) {
            wrong = hashed[i]->index;
            return {};
        }
    }
    return {};
}

/// A name for the damaged file beside it that nothing has: NAME.bad, NAME.bad2 ...
std::string free_bad_name(const std::string& path) {
    for (int n = 1;; ++n) {
        std::string candidate = path + ".bad" + (n > 1 ? std::to_string(n) : "");
        platform::FileInfo info;
        if (platform::is_missing(platform::path_info(candidate, info))) {
            return candidate;
        }
    }
}

std::string file_name(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void remove_new(std::vector<NewPiece>& pieces) {
    for (NewPiece& p : pieces) {
        if (p.file) {
            platform::close_file(p.file);
        }
        if (!p.path.empty()) {
            platform::remove_file(p.path);
        }
    }
}

}  // namespace

RebuildResult rebuild_original(RecoverySeries& series, platform::File& output,
                               std::string_view name, OutputKind kind, ProgressSink* progress,
                               std::int64_t memory) {
    OriginalSink sink(series.manifest, output, name, kind);
    PassOptions options;
    options.progress = progress;
    options.memory = memory;
    OrderedOutput into;
    if (kind == OutputKind::File) {
        into = {&output, std::string(name)};
    }
    OrderedReport ordered = run_in_order(series, &sink, RecoveryRows::Skip, options, into);
    RebuildResult result;
    take(result, ordered.pass);
    result.digests = std::move(ordered.digests);
    return result;
}

RepairResult repair_series(RecoverySeries& series, ProgressSink* progress, std::int64_t memory) {
    RepairResult result;
    for (std::size_t i = 0; i < series.pieces.size(); ++i) {
        if (series.pieces[i].state == FileState::NotRegular) {
            result.end = RepairEnd::NotAFile;
            result.blocked = static_cast<int>(i);
            return result;
        }
    }
    std::vector<int> all(static_cast<std::size_t>(series.total_pieces()));
    std::iota(all.begin(), all.end(), 0);
    std::vector<NewPiece> pieces(all.size());
    for (const int index : all) {
        pieces[static_cast<std::size_t>(index)].index = index;
    }
    RepairSink sink(series, pieces);
    KeptDigests kept(series);
    PassOptions options;
    options.progress = progress;
    options.memory = memory;
    PassReport pass = run_pass(series, all, &sink, options);
    if (pass.end == PassEnd::Lost) {
        result.end = RepairEnd::NotRepairable;
        remove_new(pieces);
        return result;
    }
    Fault fault = pass.fault;
    bool changed = pass.end == PassEnd::Changed;
    const bool passed = pass.end == PassEnd::Done;
    result.scan = scan_report(series, std::move(pass));
    int kept_wrong = -1;
    if (passed) {
        fault = kept.check(series, pieces, kept_wrong, changed);
    }
    if (changed) {
        result.end = RepairEnd::Changed;
        result.fault = fault;
        remove_new(pieces);
        return result;
    }
    if (!passed && !fault) {
        fault = {EIO, Operation::Read, series.base};
    }
    std::vector<NewPiece> written;
    for (NewPiece& p : pieces) {
        if (p.file) {
            written.push_back(std::move(p));
        }
    }
    if (kept_wrong >= 0) {
        result.end = RepairEnd::NotItsDigest;
        result.blocked = kept_wrong;
        remove_new(written);
        return result;
    }
    for (std::size_t i = 0; !fault && i < written.size(); ++i) {
        fault = frame_piece(series, written[i]);
    }
    int rebuilt_wrong = -1;
    if (!fault) {
        fault = check_digests(series, written, rebuilt_wrong);
    }
    if (!fault && rebuilt_wrong >= 0) {
        result.end = RepairEnd::RebuiltNotItsDigest;
        result.blocked = rebuilt_wrong;
        remove_new(written);
        return result;
    }
    if (fault) {
        result.end = RepairEnd::Failed;
        result.fault = fault;
        remove_new(written);
        return result;
    }
    for (NewPiece& p : written) {
        FoundPiece& found = series.pieces[static_cast<std::size_t>(p.index)];
        RepairedPiece repaired{p.index, found.name, {}};
        // The damaged piece steps aside and the new one takes its name
        // together: a signal never leaves the name empty between them.
        const platform::SignalHold hold;
        int err = platform::close_file(p.file);
        std::string bad;
        if (err == 0 && found.state != FileState::Missing) {
            bad = free_bad_name(found.path);
            err = platform::rename_new(found.path, bad);
            repaired.kept_as = file_name(bad);
        }
        if (err == 0) {
            err = platform::rename_new(p.path, found.path);
            if (err != 0 && !bad.empty()) {
                platform::rename_new(bad, found.path);  // the piece as it was
            }
        }
        if (err != 0) {
            result.end = RepairEnd::Failed;
            result.fault = {err, Operation::Rename, found.name};
            remove_new(written);
            return result;
        }
        p.path.clear();
        result.repaired.push_back(std::move(repaired));
    }
    return result;
}

}  // namespace tandrel::pieces
