// cut FILE --disks [--parity M] and cut - --name NAME --disks: one piece on
// each disk, as large as the disk takes, each disk newly mounted after the
// program asks for it, and flushed to its medium before it may be taken
// out; the checksum file on the last disk, the recovery pieces each on a
// disk of its own after the data. Ctrl+C while waiting for a disk ends the
// cut with the disks done as they are, and says which they are.

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/cutplan.h"
#include "cli/diskcutmedia.h"
#include "cli/diskwording.h"
#include "cli/report.h"
#include "pieces/checksumfile.h"
#include "pieces/copier.h"
#include "pieces/copyprogress.h"
#include "pieces/fillplan.h"
#include "pieces/hashworker.h"
#include "pieces/piecesuffix.h"
#include "pieces/piecewrite.h"
#include "pieces/recoverycut.h"
#include "pieces/recoveryseries.h"
#include "pieces/streamcut.h"
#include "platform/program/program.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;
using namespace tandrel::platform;

namespace {

/// Says which disks are done when the cut ends before its series does.
void report_unfinished(const DiskCutMedia& media, const std::string& why) {
    const std::vector<int> done = media.numbers();
    report_line(why + (done.empty() ? std::string("; no disk is done")
                                    : "; done so far: " + disks_text(done) +
                                          " (no piece flagged last: no complete series)"));
}

/// Ends the program as the signal that interrupted the wait for disk
/// `number` would have, saying which disks are done.
[[noreturn]] void interrupted(const DiskCutMedia& media, int number, int signal) {
    const std::vector<int> done = media.numbers();
    report_line("interrupted while waiting for disk " + std::to_string(number) +
                (done.empty()       ? std::string(": no disk is done")
                 : done.size() == 1 ? ": " + disks_text(done) + " is done and stays as it is"
                                    : ": " + disks_text(done) + " are done and stay as they are"));
    end_by_signal(signal);
}

/// The medium for disk `number`, or none after reporting (or ending the
/// program at Ctrl+C); -f clears what another cut left on it.
bool take_disk(const CliArgs& args, const DiskCutMedia& media, int number,
               const std::string& prompt, std::int64_t least, Medium& medium) {
    const NextMedium next = media.next(prompt, least);
    if (next.end == MediumEnd::Interrupted) {
        interrupted(media, number, next.signal);
    }
    if (next.end == MediumEnd::Failed) {
        report_error("/proc/self/mounts", next.error);
        return false;
    }
    medium = next.medium;
    return !args.force || media.clear(medium.root);
}

/// Writes `text` as the file `path` on a disk and makes it durable there.
bool write_on_disk(const std::string& path, const std::string& text) {
    FileHandle f;
    int err = create_file(path, Replace::No, f);
    if (err == 0) {
        err = append(*f, text.data(), static_cast<std::int64_t>(text.size()));
    }
    if (err == 0) {
        err = sync_file(*f);
    }
    if (err == 0) {
        err = close_file(f);
    }
    if (err != 0) {
        report_error(path, err);
        return false;
    }
    return true;
}

/// The checksum file of the pieces, for the last disk.
std::string sums_text(const std::string& name, std::int64_t size, const std::string& hash,
                      const std::string& base, const std::vector<std::string>& piece_hashes) {
    ChecksumFile sums;
    sums.name = name;
    sums.size = size;
    sums.hash = hash;
    for (std::size_t i = 0; i < piece_hashes.size(); ++i) {
        sums.pieces.push_back({base + piecesuffix(static_cast<int>(i) + 1), piece_hashes[i]});
    }
    return checksum_text(sums);
}

void disk_done(int number) {
    report_line("disk " + std::to_string(number) + " done: remove it");
}

/// A cut of a file to disks under way.
struct FileToDisks {
    const CliArgs& args;
    CutPlan plan;
    std::unique_ptr<DiskCutMedia> media;
    CopyBuffer buffer;
    std::unique_ptr<HashWorker> whole;
    std::vector<PlannedPiece> pieces;
    std::vector<std::string> piece_hashes;
    std::int64_t last_room = 0;  ///< the data bytes the last disk took

    bool hashed() const { return args.checksum || args.parity > 0; }
    std::string checksums() const {
        return sums_text(plan.real_name, plan.info.size, whole->wait(0).hex, plan.base,
                         piece_hashes);
    }
};

/// "insert disk 2 of about 4", the count from what the last disk took.
std::string data_prompt(const FileToDisks& cut, int number, std::int64_t left) {
    std::string text = "insert disk " + std::to_string(number);
    if (cut.last_room > 0) {
        const std::int64_t more = (left + cut.last_room - 1) / cut.last_room;
        text += " of about " + std::to_string(number - 1 + more + cut.args.parity);
    }
    return text;
}

/// Writes data piece `number`, `length` bytes from `offset`, on the disk at
/// `root`, and flags it last when it is; its data durable before it ends.
bool write_data_piece(FileToDisks& cut, const std::string& root, const PlannedPiece& piece) {
    const std::string path = util::join_path(root, cut.plan.base + piecesuffix(piece.number));
    FileHandle f;
    Fault fault;
    {
        // Named before it is made: a signal on a hash worker's thread (which
        // no hold holds back) never finds it made and not yet named.
        const SignalHold hold;
        remove_on_signal(path);
        fault = create_piece(path, path, Replace::No, f);
    }
    const bool made = f != nullptr;
    std::string change;  // why the source is not what the cut began with
    std::unique_ptr<HashWorker> hash;
    if (!fault && cut.hashed()) {
        hash = std::make_unique<HashWorker>(std::vector<HashList>{
            {{header_bytes(piece_header(piece.last ? Last::Yes : Last::No)), cut.plan.source.get(),
              cut.plan.file, piece.offset, piece.length}}});
    }
    if (!fault) {
        ProgressLine line(piece.length, draw_progress);
        CopyJob job;
        job.source = cut.plan.source.get();
        job.source_name = cut.plan.file;
        job.offset = piece.offset;
        job.length = piece.length;
        job.destination = f.get();
        job.destination_name = path;
        job.at = HeaderBytes;
        job.progress = &line;
        const CopyResult copied = copy_range(job, cut.buffer);
        line.end();
        if (copied.end == CopyEnd::SourceEnded) {
            change = "ended before its last byte: it changed while it was read";
        } else if (copied.end == CopyEnd::Failed) {
            fault = copied.fault;
        }
    }
    if (!fault && change.empty() && piece.last) {
        change = source_change(cut.plan);
        if (change.empty()) {
            fault = flag_last(*f, path);
        }
    } else if (!fault && change.empty()) {
        if (const int err = sync_file(*f)) {
            fault = {err, Operation::Sync, path};
        }
    }
    if (!fault && change.empty()) {
        if (const int err = close_file(f)) {
            fault = {err, Operation::Close, path};
        }
    }
    if (hash) {
        const HashResult& digest = hash->wait(0);
        if (!fault && change.empty() && digest.fault) {
            fault = digest.fault;
        } else if (!fault && change.empty() && !digest.ok()) {
            change = "ended before its last byte: it changed while it was read";
        }
        cut.piece_hashes.push_back(digest.hex);
    }
    if (fault || !change.empty()) {
        f.reset();
        if (made) {
            remove_file(path);
        }
        if (!change.empty()) {
            report(cut.plan.file, change);
        } else {
            report_error(fault.file, fault.error);
        }
        report_unfinished(*cut.media, "the cut ended on disk " + std::to_string(piece.number));
        return false;
    }
    keep_on_signal();
    cut.media->done(piece.number, path);
    return true;
}

/// The data bytes of the piece on the disk at `root`, `left` bytes to go:
/// as many as the disk takes, no more than a disk as large takes as a
/// recovery piece (with --parity), and the last piece only where the
/// checksum file fits beside it.
std::int64_t piece_length(FileToDisks& cut, const std::string& root, std::int64_t left) {
    const DiskCutMedia& media = *cut.media;
    std::int64_t room = media.room(root, Kept::No) - HeaderBytes;
    if (cut.args.parity > 0) {
        // However many pieces it comes to: a series has at most 99.
        room = std::min(room, longest_recovered(media.room(root, Kept::Yes), MaxPieces,
                                                cut.args.parity, cut.plan.real_name.size()));
    }
    cut.last_room = room;
    const std::int64_t kept = media.room(root, Kept::Yes) - HeaderBytes;
    if (left <= room && left > kept) {
        // As the last piece it would leave no room for the checksum file:
        // the next disk takes the rest, and the file.
        return std::max<std::int64_t>(std::min(kept, left - 1), 1);
    }
    return std::min(room, left);
}

/// The data disks, one after another, until the file's last byte.
bool data_disks(FileToDisks& cut) {
    const std::int64_t size = cut.plan.info.size;
    std::int64_t offset = 0;
    for (int number = 1; offset < size; ++number) {
        if (number > MaxPieces) {
            report(cut.plan.file, "needs more than " + std::to_string(MaxPieces) +
                                      " disks: a series has at most " + std::to_string(MaxPieces));
            report_unfinished(*cut.media, "the cut ended");
            return false;
        }
        Medium disk;
        if (!take_disk(cut.args, *cut.media, number, data_prompt(cut, number, size - offset),
                       HeaderBytes + 1, disk)) {
            return false;
        }
        const std::int64_t length = piece_length(cut, disk.root, size - offset);
        const PlannedPiece piece{number, offset, length, offset + length == size};
        if (!write_data_piece(cut, disk.root, piece)) {
            return false;
        }
        cut.pieces.push_back(piece);
        if (piece.last && cut.args.checksum &&
            !write_on_disk(util::join_path(disk.root, checksum_name(cut.plan.base)),
                           cut.checksums())) {
            return false;
        }
        if (cut.args.verbose) {
            report_line("made " + util::join_path(disk.root, cut.plan.base + piecesuffix(number)) +
                        ", " + std::to_string(length) + " data bytes" +
                        (piece.last ? ", the last" : ""));
        }
        disk_done(number);
        offset += length;
    }
    return true;
}

/// The recovery disks after the data, each coding its recovery piece from
/// the file in a pass of its own.
bool recovery_disks(FileToDisks& cut) {
    const int data = static_cast<int>(cut.pieces.size());
    std::vector<std::int64_t> lengths;
    for (const PlannedPiece& p : cut.pieces) {
        lengths.push_back(p.length);
    }
    const std::int64_t file =
        recovery_piece_file(lengths, cut.args.parity, cut.plan.real_name.size());
    for (int r = 1; r <= cut.args.parity; ++r) {
        const int number = data + r;
        Medium disk;
        if (!take_disk(cut.args, *cut.media, number,
                       "insert disk " + std::to_string(number) + " of " +
                           std::to_string(data + cut.args.parity) + " (recovery piece " +
                           std::to_string(r) + ")",
                       file, disk)) {
            return false;
        }
        const std::string path = util::join_path(disk.root, cut.plan.base + recovery_suffix(r));
        std::vector<std::string> paths(static_cast<std::size_t>(cut.args.parity));
        paths[static_cast<std::size_t>(r - 1)] = path;
        RecoveryCut recovery;
        Fault fault;
        {
            const SignalHold hold;
            remove_on_signal(path);
            fault = recovery.start(*cut.plan.source, cut.plan.file, cut.pieces, paths, Replace::No,
                                   cut.plan.real_name);
        }
        ProgressLine line(-1, draw_progress);
        RecoveryCutResult result;
        if (!fault) {
            result = recovery.finish(cut.piece_hashes, cut.whole->wait(0).hex);
        }
        line.end();
        if (fault || result.end != RecoveryCutEnd::Made) {
            if (!recovery.made().empty()) {
                remove_file(path);
            }
            const Fault& f = fault ? fault : result.fault;
            report_error(f.file, f.error);
            return false;
        }
        if (cut.args.checksum &&
            !write_on_disk(util::join_path(disk.root, checksum_name(cut.plan.base)),
                           cut.checksums())) {
            return false;
        }
        keep_on_signal();
        cut.media->done(number, path);
        disk_done(number);
    }
    return true;
}

/// Places of a stream's pieces: the disk each waits for.
class DiskPlaces : public StreamPlaces {
  public:
    DiskPlaces(const CliArgs& args, DiskCutMedia& media) : args_(args), media_(media) {}

    bool place(int number, PiecePlace& place) override {
        Medium disk;
        if (!take_disk(args_, media_, number, "insert disk " + std::to_string(number),
                       HeaderBytes + 1, disk)) {
            return false;
        }
        place.path = util::join_path(disk.root, args_.name + piecesuffix(number));
        place.name = place.path;
        // Whichever piece turns out the last, the checksum file fits beside it.
        place.room = media_.room(disk.root, Kept::Yes) - HeaderBytes;
        root = disk.root;
        const SignalHold hold;
        remove_on_signal(place.path);
        current = place.path;
        return true;
    }
    void done(const StreamPiece& piece) override {
        keep_on_signal();
        media_.done(piece.number, piece.path);
        current.clear();
        if (args_.verbose) {
            report_line("made " + piece.path + ", " + std::to_string(piece.length) + " data bytes" +
                        (piece.last ? ", the last" : ""));
        }
        if (!piece.last) {
            disk_done(piece.number);
        }
    }

    std::string root;     ///< the disk in the drive
    std::string current;  ///< the piece under way, not yet complete

  private:
    const CliArgs& args_;
    DiskCutMedia& media_;
};

}  // namespace

int disk_cut(const CliArgs& args) {
    FileToDisks cut{args, {}, {}, {}, {}, {}, {}, 0};
    cut.plan.file = args.file;
    if (!open_source(cut.plan)) {
        return ExitFailure;
    }
    cut.plan.base = piece_base(cut.plan.real_name);
    const std::int64_t reserve =
        args.checksum
            ? checksum_text_bound(cut.plan.real_name, cut.plan.info.size, cut.plan.base, MaxPieces)
            : 0;
    cut.media = std::make_unique<DiskCutMedia>(
        cut.plan.base, cut.plan.info.device, args.force ? OtherFiles::Replace : OtherFiles::Refuse,
        reserve);
    if (cut.hashed()) {
        cut.whole = std::make_unique<HashWorker>(std::vector<HashList>{
            {{"", cut.plan.source.get(), cut.plan.file, 0, cut.plan.info.size}}});
    }
    return data_disks(cut) && recovery_disks(cut) ? ExitSuccess : ExitFailure;
}

int stdin_to_disks(const CliArgs& args) {
    FileHandle input;
    FileInfo info;
    if (const int err = open_stdin(input)) {
        report_error("standard input", err);
        return ExitFailure;
    }
    const std::uint64_t device = file_info(*input, info) == 0 && info.regular ? info.device : 0;
    const std::int64_t reserve =
        args.checksum ? checksum_text_bound(args.name, std::numeric_limits<std::int64_t>::max(),
                                            args.name, MaxPieces)
                      : 0;
    DiskCutMedia media(args.name, device, args.force ? OtherFiles::Replace : OtherFiles::Refuse,
                       reserve);
    DiskPlaces places(args, media);
    ProgressLine line(-1, draw_progress);
    StreamCutJob job;
    job.input = input.get();
    job.input_name = "standard input";
    job.places = &places;
    job.digests = args.checksum ? StreamDigests::Yes : StreamDigests::No;
    job.sync = PieceSync::Each;
    job.progress = &line;
    const StreamCutResult result = cut_stream(job);
    line.end();
    switch (result.end) {
        case StreamEnd::Cut:
            break;
        case StreamEnd::Empty:
            report("standard input", "is empty: there is nothing to cut; no disk was asked for");
            return ExitFailure;
        case StreamEnd::TooLong:
            report("standard input", "needs more than " + std::to_string(MaxPieces) +
                                         " disks: a series has at most " +
                                         std::to_string(MaxPieces));
            report_unfinished(media, "the cut ended");
            return ExitFailure;
        case StreamEnd::Stopped:
            return ExitFailure;  // said why when the disk could not be had
        case StreamEnd::Failed:
            if (!places.current.empty()) {
                remove_file(places.current);
            }
            report_error(result.fault.file, result.fault.error);
            report_unfinished(media, "the cut ended");
            return ExitFailure;
    }
    const StreamPiece& last = result.pieces.back();
    if (args.checksum && !write_on_disk(util::join_path(places.root, checksum_name(args.name)),
                                        sums_text(args.name, result.size, result.sha256, args.name,
                                                  result.piece_sha256))) {
        return ExitFailure;
    }
    disk_done(last.number);
    return ExitSuccess;
}

}  // namespace tandrel::cli
