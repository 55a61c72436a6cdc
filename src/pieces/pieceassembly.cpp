/*
 * Collects data and recovery pieces one at a time and turns them into one output file. take_data
 * and take_recovery both end in place_waiting, because each may supply the lengths that offset_of
 * needs to locate parked data. The shared state is data_, recovery_ and manifest_, and the
 * manifest, once there, overrides what the pieces themselves tell. finish_from_recovery comes
 * last: it presents the output and the parked recovery files as a series to run_pass and writes
 * the rebuilt bytes back.
 */
#include "pieces/pieceassembly.h"

#include <algorithm>

#include "pieces/cutplan.h"
#include "pieces/digesthex.h"
#include "pieces/hashworker.h"
#include "pieces/pieceopen.h"
#include "pieces/piecesuffix.h"
#include "pieces/piecewrite.h"
#include "pieces/recoverypiece.h"
#include "pieces/stripepass.h"
#include "util/typedpath.h"

namespace tandrel::pieces {

using platform::Fault;
using platform::Operation;

namespace {

std::string header_text(const std::array<std::uint8_t, DataPieceHeaderBytes>& header) {
    return std::string(header.begin(), header.end());
}

/// Copies `length` bytes from `offset` of `source` to `at` of `destination`.
TakeResult copy_stretch(platform::File& source, const std::string& source_name, std::int64_t offset,
                        std::int64_t length, platform::File& destination,
                        const std::string& destination_name, std::int64_t at, CopyBuffer& buffer,
                        ProgressSink* progress) {
    CopyJob job;
    job.source = &source;
    job.source_name = source_name;
    job.offset = offset;
    job.length = length;
    job.destination = &destination;
    job.destination_name = destination_name;
    job.at = at;
    job.progress = progress;
    const CopyResult copied = copy_range(job, buffer);
    if (copied.end == CopyEnd::Failed) {
        return {Took::Failed, copied.fault, {}};
    }
    return {copied.end == CopyEnd::Copied ? Took::Placed : Took::Changed, {}, {}};
}

/// Writes the rebuilt bytes of the data pieces at their places in the output.
class OutputSink : public PassSink {
  public:
    OutputSink(platform::File& output, std::string_view name, std::vector<std::int64_t> starts)
        : output_(output), name_(name), starts_(std::move(starts)) {}
    bool side_by_side() const override { return false; }
    // `offset` counts from the start of the piece's data, so the piece's own start is added: with
    // starts 0 and 100, index 1 at offset 20 is written at 120.
    Fault put(int index, std::int64_t offset, std::span<const std::uint8_t> bytes,
              Rebuilt rebuilt) override {
        // Bytes that were not rebuilt were read from this same output, so they are already in
        // place.
        if (rebuilt == Rebuilt::No) {
            return {};
        }
        const int err =
            platform::write_at(output_, starts_[static_cast<std::size_t>(index)] + offset,
                               bytes.data(), static_cast<std::int64_t>(bytes.size()));
        return err != 0 ? Fault{err, Operation::Write, std::string(name_)} : Fault{};
    }

  private:
    platform::File& output_;
    std::string_view name_;
    std::vector<std::int64_t> starts_;
};

}  // namespace

// Both tables get their full size here, so that piece n is at index n - 1 from the start. The
// methods do not check the range: data numbers must be 1 to MaxPieces and recovery numbers 1 to
// MaxRecoveryPieces.
PieceAssembly::PieceAssembly(platform::File& output, std::string output_path,
                             std::string output_name, std::string park_dir)
    : output_(output),
      output_path_(std::move(output_path)),
      output_name_(std::move(output_name)),
      park_dir_(std::move(park_dir)),
      data_(MaxPieces),
      recovery_(MaxRecoveryPieces) {}

PieceAssembly::~PieceAssembly() {
    for (const DataPiece& d : data_) {
        if (!d.parked.empty()) {
            platform::remove_file(d.parked);
        }
    }
    // A parked recovery file is not removed anywhere else once it is taken, so
    // finish_from_recovery can use it for as long as the assembly lives.
    for (const std::string& parked : recovery_) {
        if (!parked.empty()) {
            platform::remove_file(parked);
        }
    }
}

int PieceAssembly::count() const {
    if (manifest_) {
        return manifest_->data_pieces();
    }
    for (int n = 1; n <= MaxPieces; ++n) {
        if (data_[static_cast<std::size_t>(n - 1)].taken &&
            data_[static_cast<std::size_t>(n - 1)].last) {
            return n;
        }
    }
    return 0;
}

bool PieceAssembly::taken(int number) const {
    return data_[static_cast<std::size_t>(number - 1)].taken;
}

int PieceAssembly::highest() const {
    for (int n = MaxPieces; n >= 1; --n) {
        if (taken(n)) {
            return n;
        }
    }
    return 0;
}

std::vector<int> PieceAssembly::missing() const {
    // Without a count the gaps are only those below the highest piece: with 1 and 4 taken and
    // neither flagged last, the result is 2 and 3.
    const int end = count() > 0 ? count() : highest();
    std::vector<int> numbers;
    for (int n = 1; n <= end; ++n) {
        if (!data_[static_cast<std::size_t>(n - 1)].taken) {
            numbers.push_back(n);
        }
    }
    return numbers;
}

std::vector<int> PieceAssembly::recovery_taken() const {
    std::vector<int> numbers;
    for (int r = 1; r <= MaxRecoveryPieces; ++r) {
        if (!recovery_[static_cast<std::size_t>(r - 1)].empty()) {
            numbers.push_back(r);
        }
    }
    return numbers;
}

bool PieceAssembly::complete() const {
    // The count must be tested too: before anything is taken, missing() is empty as well.
    return count() > 0 && missing().empty();
}

bool PieceAssembly::rebuildable() const {
    // One recovery piece makes up for one missing data piece: with 2 missing, 2 recovery pieces
    // are enough and 1 is not.
    return manifest_ && missing().size() <= recovery_taken().size();
}

std::string PieceAssembly::piece_sha256(int number) const {
    return data_[static_cast<std::size_t>(number - 1)].sha256;
}

std::int64_t PieceAssembly::size() const {
    if (manifest_) {
        return manifest_->original_size;
    }
    // The offset of the piece after the last one is the sum of all the lengths.
    return complete() ? offset_of(count() + 1) : -1;
}

// Adds up the lengths of the pieces before `number`, whether they are taken or only known from a
// manifest, and gives -1 as soon as one is unknown. With lengths 100 and 40 for pieces 1 and 2,
// piece 3 starts at 140; piece 1 starts at 0 in every case. A length of 0 counts as known.
std::int64_t PieceAssembly::offset_of(int number) const {
    std::int64_t at = 0;
    for (int n = 1; n < number; ++n) {
        const std::int64_t length = data_[static_cast<std::size_t>(n - 1)].length;
        if (length < 0) {
            return -1;
        }
        at += length;
    }
    return at;
}

// With a manifest, the number, data length and header bytes must all agree with its entry. Without
// one, only the numbers and the last flag can contradict each other, so a piece that fits is not
// proved to be of the same series.
bool PieceAssembly::fits(const PieceEntry& piece) const {
    if (manifest_) {
        const int k = manifest_->data_pieces();
        if (piece.number > k) {
            return false;
        }
        const DataPieceEntry& entry = manifest_->pieces[static_cast<std::size_t>(piece.number - 1)];
        return piece.data() == entry.length &&
               header_bytes(piece.header) == header_text(entry.header);
    }
    const int last = count();
    // Once piece 4 is known as the last, piece 5 is refused, and so is a piece 3 that is flagged
    // last as well.
    if (last > 0 && (piece.number > last || (piece.last && piece.number != last))) {
        return false;
    }
    // A last piece cannot come before one already taken: with piece 6 taken, a piece 4 flagged
    // last is refused.
    if (piece.last) {
        for (int n = piece.number + 1; n <= MaxPieces; ++n) {
            if (data_[static_cast<std::size_t>(n - 1)].taken) {
                return false;
            }
        }
    }
    return true;
}

// Copies the piece's data to its place, or to a parked file when that place is unknown, and hashes
// the piece file. It fills in only `parked` and `sha256` of `data`, even when it fails; take_data
// records the rest or clears these two.
TakeResult PieceAssembly::copy_in(const PieceEntry& piece, DataPiece& data,
                                  ProgressSink* progress) {
    ReopenedPiece opened = reopen_piece(piece);
    if (opened.state == Reopen::Failed) {
        return {Took::Failed, {opened.error, Operation::Open, piece.path}, {}};
    }
    if (opened.state == Reopen::Changed) {
        return {Took::Changed, {}, {}};
    }
    platform::File& source = *opened.file;
    // The hash covers the whole piece file from byte 0, header included, while the copies below
    // start after the header.
    HashWorker hash({{{"", &source, piece.path, 0, piece.file_size}}});
    const std::int64_t at = offset_of(piece.number);
    TakeResult result;
    if (at >= 0) {
        result = copy_stretch(source, piece.path, HeaderBytes, piece.data(), output_, output_name_,
                              at, buffer_, progress);
    } else {
        platform::FileHandle waiting;
        const std::string prefix = "." + util::last_component(output_path_) + ".waiting.";
        if (const int err = platform::create_temp(park_dir_, prefix, data.parked, waiting)) {
            // The worker reads from `source`, which closes on return, so it is stopped first.
            hash.stop();
            return {Took::Failed, {err, Operation::Create, util::join_path(park_dir_, prefix)}, {}};
        }
        result = copy_stretch(source, piece.path, HeaderBytes, piece.data(), *waiting, data.parked,
                              0, buffer_, progress);
        // A write error may show only at the close, so a copy counts as parked only after the
        // close succeeds. An earlier failure keeps its own fault.
        if (const int err = platform::close_file(waiting);
            err != 0 && result.took == Took::Placed) {
            result = {Took::Failed, {err, Operation::Close, data.parked}, {}};
        }
        result.parked = data.parked;
        if (result.took == Took::Placed) {
            result.took = Took::Parked;
        }
    }
    // The digest is waited for whatever became of the copy, so that the worker is done with the
    // source before it closes.
    const HashResult& digest = hash.wait(0);
    if (result.took == Took::Placed || result.took == Took::Parked) {
        if (digest.fault) {
            result = {Took::Failed, digest.fault, result.parked};
        } else if (digest.ended_early || !still_found(piece, source)) {
            result.took = Took::Changed;
        }
    }
    data.sha256 = digest.hex;
    return result;
}

TakeResult PieceAssembly::take_data(const PieceEntry& piece, ProgressSink* progress) {
    DataPiece& data = data_[static_cast<std::size_t>(piece.number - 1)];
    if (data.taken) {
        return {Took::HeldAlready, {}, {}};
    }
    if (!fits(piece)) {
        return {Took::NotOfASeries, {}, {}};
    }
    TakeResult result = copy_in(piece, data, progress);
    // Nothing of a failed attempt is recorded, so `taken` stays false and the piece can be offered
    // again. Bytes already written to the output stay there, and a new attempt starts at the same
    // offset.
    if (result.took != Took::Placed && result.took != Took::Parked) {
        if (!data.parked.empty()) {
            platform::remove_file(data.parked);
            data.parked.clear();
        }
        data.sha256.clear();
        return result;
    }
    data.taken = true;
    // The length must be set before place_waiting runs, since it can be the one that later pieces
    // wait for: when piece 2 was parked, taking piece 1 with 100 bytes gives it offset 100.
    data.length = piece.data();
    data.last = piece.last;
    data.header = header_bytes(piece.header);
    const TakeResult placed = place_waiting();
    if (placed.took == Took::Failed) {
        return placed;
    }
    if (data.parked.empty()) {
        result.took = Took::Placed;
    }
    return result;
}

// Moves each parked data piece whose offset is now known into the output. Lengths are enough for
// this, so a piece may be placed while an earlier one is still missing, leaving room for it. On a
// failure the current file stays parked, and those already moved are not touched again.
TakeResult PieceAssembly::place_waiting() {
    for (int n = 1; n <= MaxPieces; ++n) {
        DataPiece& data = data_[static_cast<std::size_t>(n - 1)];
        const std::int64_t at = data.parked.empty() ? -1 : offset_of(n);
        if (at < 0) {
            continue;
        }
        platform::FileHandle waiting;
        if (const int err = platform::open_read(data.parked, waiting)) {
            return {Took::Failed, {err, Operation::Open, data.parked}, {}};
        }
        const TakeResult copied = copy_stretch(*waiting, data.parked, 0, data.length, output_,
                                               output_name_, at, buffer_, nullptr);
        if (copied.took != Took::Placed) {
            // The parked file is the assembly's own, so a copy that falls short is a read failure
            // here and not a changed medium; EIO stands in when the copy gave no fault.
            return {Took::Failed,
                    copied.fault ? copied.fault : Fault{EIO, Operation::Read, data.parked},
                    {}};
        }
        // The handle is closed before the removal, because some platforms refuse to delete an open
        // file.
        waiting.reset();
        platform::remove_file(data.parked);
        data.parked.clear();
    }
    return {};
}

// Parks a copy of the recovery piece and, with it, adopts its manifest. All checks and the copy
// come before the first change to the assembly's state, so a refusal or a failed copy leaves it as
// it was.
TakeResult PieceAssembly::take_recovery(int number, const std::string& path,
                                        const Manifest& manifest, ProgressSink* progress) {
    std::string& parked = recovery_[static_cast<std::size_t>(number - 1)];
    if (!parked.empty()) {
        return {Took::HeldAlready, {}, {}};
    }
    if (manifest_ && *manifest_ != manifest) {
        return {Took::NotOfASeries, {}, {}};
    }
    const int k = manifest.data_pieces();
    // Pieces taken before the manifest was known were checked only against each other, so each is
    // now held against its entry. A taken piece 5 refuses a manifest of 4 data pieces.
    for (int n = 1; n <= MaxPieces; ++n) {
        const DataPiece& data = data_[static_cast<std::size_t>(n - 1)];
        if (data.taken &&
            (n > k || data.length != manifest.pieces[static_cast<std::size_t>(n - 1)].length ||
             data.header != header_text(manifest.pieces[static_cast<std::size_t>(n - 1)].header))) {
            return {Took::NotOfASeries, {}, {}};
        }
    }
    platform::FileHandle source;
    platform::FileInfo info;
    int err = platform::open_read(path, source);
    if (err == 0) {
        err = platform::file_info(*source, info);
    }
    if (err != 0) {
        return {Took::Failed, {err, Operation::Open, path}, {}};
    }
    platform::FileHandle waiting;
    std::string waiting_path;
    const std::string prefix = "." + util::last_component(output_path_) + ".waiting.";
    if (const int create = platform::create_temp(park_dir_, prefix, waiting_path, waiting)) {
        return {Took::Failed, {create, Operation::Create, util::join_path(park_dir_, prefix)}, {}};
    }
    TakeResult result =
        copy_stretch(*source, path, 0, info.size, *waiting, waiting_path, 0, buffer_, progress);
    if (const int close = platform::close_file(waiting);
        close != 0 && result.took == Took::Placed) {
        result = {Took::Failed, {close, Operation::Close, waiting_path}, {}};
    }
    if (result.took != Took::Placed) {
        platform::remove_file(waiting_path);
        return result;
    }
    parked = waiting_path;
    manifest_ = manifest;
    // Every data piece gets its length, taken or not, so offset_of has an answer for all of them
    // and place_waiting can empty the parked data files.
    for (int n = 1; n <= k; ++n) {
        DataPiece& data = data_[static_cast<std::size_t>(n - 1)];
        data.length = manifest.pieces[static_cast<std::size_t>(n - 1)].length;
        data.last = n == k;
    }
    const TakeResult placed = place_waiting();
    if (placed.took == Took::Failed) {
        return placed;
    }
    return {Took::Parked, {}, waiting_path};
}

// Needs a manifest, which is dereferenced without a test. The output plays the part of the data
// pieces in the series given to run_pass: it is read through handles opened here and written
// through `output_`.
RebuildResult PieceAssembly::finish_from_recovery(ProgressSink* progress) {
    RebuildResult result;
    const Manifest& manifest = *manifest_;
    RecoverySeries series;
    series.dir = park_dir_;
    series.manifest_state = ManifestState::Found;
    series.manifest = manifest;
    std::vector<std::int64_t> starts;
    const auto open_at = [&](FoundPiece& p, const std::string& path) {
        p.path = path;
        const int err = platform::open_read(path, p.file);
        p.state = err == 0 ? FileState::Present : FileState::Unreadable;
        p.error = err;
        // The pieces were checked when they were taken, and the output holds their data without
        // headers, so a successful open is all that is asked for here.
        p.header_sound = p.size_sound = p.trailer_sound = err == 0;
        return err;
    };
    for (int n = 1; n <= manifest.data_pieces(); ++n) {
        const DataPiece& data = data_[static_cast<std::size_t>(n - 1)];
        FoundPiece& p = series.pieces.emplace_back();
        p.number = n;
        p.name = output_name_;
        // The offset is the piece's start within the output, not within a piece file. The same
        // value goes into `starts`, so reads and rebuilt writes meet at the same bytes.
        p.data_offset = offset_of(n);
        p.data_length = data.length;
        starts.push_back(p.data_offset);
        // A piece that was not taken gets no file and keeps the default state, because its range
        // in the output holds none of its data.
        if (data.taken) {
            if (const int err = open_at(p, output_path_)) {
                result.end = PassEnd::Failed;
                result.fault = {err, Operation::Open, output_name_};
                return result;
            }
        }
    }
    for (int r = 1; r <= manifest.recovery_pieces; ++r) {
        FoundPiece& p = series.pieces.emplace_back();
        p.kind = PieceKind::Recovery;
        p.number = r;
        p.data_offset = static_cast<std::int64_t>(RecoveryHeaderBytes);
        p.data_length = manifest.longest();
        const std::string& parked = recovery_[static_cast<std::size_t>(r - 1)];
        p.name = parked;
        if (!parked.empty()) {
            if (const int err = open_at(p, parked)) {
                result.end = PassEnd::Failed;
                result.fault = {err, Operation::Open, parked};
                return result;
            }
        }
    }
    // All data pieces are asked for, not just the missing ones, so that the pass also goes over
    // those already in the output. The indexes start at 0: three pieces give 0, 1 and 2.
    std::vector<int> wanted(static_cast<std::size_t>(manifest.data_pieces()));
    for (std::size_t j = 0; j < wanted.size(); ++j) {
        wanted[j] = static_cast<int>(j);
    }
    OutputSink sink(output_, output_name_, starts);
    PassOptions options;
    options.progress = progress;
    const PassReport pass = run_pass(series, wanted, &sink, options);
    result.end = pass.end;
    result.fault = pass.fault;
    result.lost = pass.lost;
    for (std::size_t j = 0; j < pass.rebuilt.size(); ++j) {
        if (pass.rebuilt[j]) {
            result.rebuilt.push_back(static_cast<int>(j));
        }
    }
    if (result.end == PassEnd::Done) {
        // Only a pass that is done fixes the length, so the output ends exactly where the original
        // did.
        if (const int err = platform::set_size(output_, manifest.original_size)) {
            result.end = PassEnd::Failed;
            result.fault = {err, Operation::Size, output_name_};
        }
    }
    return result;
}

}  // namespace tandrel::pieces
