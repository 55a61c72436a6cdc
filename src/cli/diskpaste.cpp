// paste NAME --disks -o OUTPUT: the pieces of a series read from one disk
// after another, in any order, each disk newly mounted; the paste says
// which disks are still missing, and ends once it has every data piece, or
// enough recovery pieces to rebuild those that never come.

#include <algorithm>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/diskwording.h"
#include "cli/nextmedium.h"
#include "cli/report.h"
#include "cli/serieswording.h"
#include "cli/sumsmismatch.h"
#include "pieces/checksumload.h"
#include "pieces/copyprogress.h"
#include "pieces/digesthex.h"
#include "pieces/hashworker.h"
#include "pieces/pieceassembly.h"
#include "pieces/recoveryseries.h"
#include "pieces/series.h"
#include "platform/program/program.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;
using namespace tandrel::platform;

namespace {

/// A paste from disks under way.
struct DiskPaste {
    // paste_from_disks fills this struct by position, so the order of the members matters.
    const CliArgs& args;
    std::string base;
    std::string written;  ///< the new file, put in place of OUTPUT at the end
    FileHandle out;
    std::unique_ptr<PieceAssembly> assembly;
    LoadedSums sums;
};

// Returns false so that a check can report and fail in one expression, as in `matches ||
// failed(...)`.
bool failed(const std::string& file, const std::string& reason) {
    report(file, reason);
    return false;
}

/// What a disk offers: the sound data pieces, the recovery pieces with a
/// sound frame, and a checksum file, none of them taken before.
struct Offer {
    std::vector<PieceEntry> data;
    std::vector<std::pair<int, RecoveryFrame>> recovery;
    std::vector<std::string> broken;  ///< what is there but cannot be read as a piece
    bool sums = false;
    // Broken pieces do not count: a disk that holds nothing else is refused rather than taken.
    bool empty() const { return data.empty() && recovery.empty() && !sums; }
};

// Runs twice for a disk, in refusal() while it is only a candidate and again in take_disk(). It
// therefore changes nothing in the paste and reports nothing itself; what it finds broken is
// handed back in the offer.
Offer offer_of(const DiskPaste& paste, const std::string& root) {
    Offer offer;
    const Series series = read_series(root, paste.base);
    for (int n = 1; n <= MaxPieces; ++n) {
        const PieceEntry& p = series.piece(n);
        // A sound piece that was taken before matches neither branch and is passed over silently.
        // A broken one is listed even when its number was already taken from another disk.
        if (p.sound() && !paste.assembly->taken(n)) {
            offer.data.push_back(p);
        } else if (p.present() && !p.sound()) {
            offer.broken.push_back(p.path + ": " + piece_fault_text(p));
        }
    }
    const std::vector<int> taken = paste.assembly->recovery_taken();
    for (int r = 1; r <= MaxRecoveryPieces; ++r) {
        if (std::find(taken.begin(), taken.end(), r) != taken.end()) {
            continue;
        }
        const std::string path = util::join_path(root, paste.base + recovery_suffix(r));
        FileHandle f;
        FileInfo info;
        // A recovery piece that cannot be opened or examined, or is no regular file, is treated
        // like one that is not there, without a word in `broken`.
        if (open_read(path, f) != 0 || file_info(*f, info) != 0 || !info.regular) {
            continue;
        }
        RecoveryFrame frame = read_recovery_frame(*f, info.size);
        if (frame.trailer == FormatFault::None) {
            offer.recovery.emplace_back(r, std::move(frame));
        } else {
            offer.broken.push_back(path + ": not a sound recovery piece");
        }
    }
    // Once a checksum file is loaded, later disks are not searched for one. Any state but None
    // counts as an offer, so a faulty checksum file is also one, and take_disk() judges it with
    // sums_usable().
    if (paste.sums.state != SumsState::Loaded) {
        Series where;
        where.dir = root;
        where.base = paste.base;
        offer.sums = load_checksums(where).state != SumsState::None;
    }
    return offer;
}

/// Reads what the disk at `root` offers into the assembly; false after
/// reporting a failure that ends the paste.
bool take_disk(DiskPaste& paste, const std::string& root) {
    const Offer offer = offer_of(paste, root);
    for (const std::string& broken : offer.broken) {
        report_line(broken);
    }
    std::vector<std::string> read;
    ProgressLine line(-1, draw_progress);
    // Handles the outcome of one piece: true goes on with the disk, false ends the whole paste.
    // Only pieces placed or parked enter `read`, and so the closing message; a piece that does not
    // belong or changed is reported and the rest of the disk is still read.
    const auto taken = [&](const std::string& path, const TakeResult& took) {
        switch (took.took) {
            case Took::Placed:
            case Took::Parked:
                // A parked piece lies in a file of its own, which must go too if a signal ends the
                // command.
                if (!took.parked.empty()) {
                    remove_on_signal(took.parked);
                }
                read.push_back(util::last_component(path));
                return true;
            case Took::HeldAlready:
                return true;
            case Took::NotOfASeries:
                report(path, "does not belong with the pieces read before: left alone");
                return true;
            case Took::Changed:
                report(path, "changed while the paste read it: left alone");
                return true;
            case Took::Failed:
                break;
        }
        // The progress line is ended first so that the error does not land in the middle of it.
        line.end();
        report_error(took.fault.file, took.fault.error);
        return false;
    };
    // Recovery pieces go before data pieces, so the assembly has been given this disk's manifest
    // by the time it takes the disk's data.
    for (const auto& [number, frame] : offer.recovery) {
        const std::string path = util::join_path(root, paste.base + recovery_suffix(number));
        if (!taken(path, paste.assembly->take_recovery(number, path, frame.manifest, &line))) {
            return false;
        }
    }
    for (const PieceEntry& piece : offer.data) {
        if (!taken(piece.path, paste.assembly->take_data(piece, &line))) {
            return false;
        }
    }
    if (offer.sums) {
        Series where;
        where.dir = root;
        where.base = paste.base;
        LoadedSums sums = load_checksums(where);
        // An unusable checksum file ends the paste, even though the pieces of this disk have been
        // taken by now.
        if (!sums_usable(sums)) {
            return false;
        }
        paste.sums = std::move(sums);
        read.push_back(util::last_component(paste.sums.path));
    }
    line.end();
    // Nothing is said when every piece was held already or left alone.
    if (!read.empty()) {
        report_line(joined_names(read) + " read from " + root + ": remove it");
    }
    return true;
}

/// Why the paste cannot take the medium, empty when it can.
std::string refusal(const DiskPaste& paste, const Medium& medium) {
    const Offer offer = offer_of(paste, medium.root);
    if (!offer.empty()) {
        return {};
    }
    return "holds no piece of " + paste.base + " that was not read before: insert another";
}

/// "insert a disk of NAME" and what is still missing.
std::string prompt(const DiskPaste& paste) {
    const PieceAssembly& a = *paste.assembly;
    const std::string text = "insert a disk of " + paste.base;
    const std::vector<int> missing = a.missing();
    // A count above 0 means the length of the series is known. With 5 pieces, 2 and 4 missing and
    // one recovery piece read, the text is "disks 2 and 4 of 5; with the recovery disk read, any 1
    // of them will do", since 2 - 1 = 1.
    if (a.count() > 0) {
        std::string still = disks_text(missing) + " of " + std::to_string(a.count());
        const std::size_t read = a.recovery_taken().size();
        if (read > 0) {
            // The subtraction is unsigned and relies on more pieces missing than recovery pieces
            // read; paste_disks() asks for a disk only while the assembly is not yet rebuildable.
            still += "; with the recovery " + std::string(read == 1 ? "disk" : "disks") +
                     " read, any " + std::to_string(missing.size() - read) + " of them will do";
        }
        return text + " (still missing: " + still + ")";
    }
    // The length is still unknown here, and with no piece read there is nothing to list. After
    // pieces 1 and 3 the text names "disk 2 and those after disk 3 up to the last".
    if (a.highest() == 0) {
        return text;
    }
    return text + " (still missing: " + (missing.empty() ? "" : disks_text(missing) + " and ") +
           "those after disk " + std::to_string(a.highest()) + " up to the last)";
}

/// Each piece read matches the checksum file, when there is one and no
/// manifest (a manifest checks every block instead).
bool pieces_match(const DiskPaste& paste) {
    if (paste.sums.state != SumsState::Loaded || paste.assembly->manifest() != nullptr) {
        return true;
    }
    const PieceAssembly& a = *paste.assembly;
    // The listing as a whole is held against the assembly's piece count and size before single
    // hashes are compared, so a listing that disagrees is reported as such and not as a changed
    // piece.
    const std::string disagreement =
        sums_disagreement(paste.sums.sums, static_cast<std::size_t>(a.count()), a.size());
    if (!disagreement.empty()) {
        return failed(paste.sums.path, disagreement);
    }
    for (int n = 1; n <= a.count(); ++n) {
        const std::string name = paste.base + piecesuffix(n);
        const std::string listed = listed_hash(paste.sums.sums, name);
        if (listed.empty()) {
            return failed(name, "not listed in " + paste.sums.path);
        }
        if (listed != a.piece_sha256(n)) {
            return failed(name, "changed: does not match its checksum in " + paste.sums.path);
        }
    }
    return true;
}

/// The SHA-256 of the file as written, against the manifest's or the
/// checksum file's; says so when nothing states it.
bool original_matches(DiskPaste& paste) {
    // The manifest's hash takes precedence over the checksum file's when both were read.
    const Manifest* manifest = paste.assembly->manifest();
    std::string stated;
    if (manifest != nullptr) {
        stated = digest_hex(manifest->original_sha256);
    } else if (paste.sums.state == SumsState::Loaded) {
        stated = paste.sums.sums.hash;
    }
    // With nothing to compare against, the paste still succeeds, but only after saying that it is
    // unchecked.
    if (stated.empty()) {
        report_line(
            "no checksum file or recovery piece was read: nothing checks that the data "
            "pasted is the original's");
        return true;
    }
    // Hashes the output file itself from 0 to the assembly's size, so the check covers what was
    // rebuilt from recovery pieces as well as what was copied.
    HashWorker hash({{{"", paste.out.get(), paste.written, 0, paste.assembly->size()}}});
    const HashResult& result = hash.wait(0);
    if (result.fault) {
        return failed(result.fault.file, error_text(result.fault.error));
    }
    return result.hex == stated || failed(paste.args.output, NotTheOriginal);
}

bool finish(DiskPaste& paste) {
    // Runs whenever a manifest was read, even if no data piece is missing, and before the checks
    // below, which need the finished contents.
    if (paste.assembly->manifest() != nullptr) {
        ProgressLine line(paste.assembly->size(), draw_progress);
        const RebuildResult rebuilt = paste.assembly->finish_from_recovery(&line);
        line.end();
        if (rebuilt.end == PassEnd::Lost) {
            // Blocks are indexed from 0 and shown from 1: index 0 is reported as "block 1". Only
            // the first lost block is named.
            return failed(paste.base, "cannot be rebuilt: block " +
                                          std::to_string(rebuilt.lost.front() + 1) +
                                          " is damaged in more pieces than there are recovery "
                                          "pieces");
        }
        // An end other than Done without an error code is put down to a file that changed during
        // reading.
        if (rebuilt.end != PassEnd::Done) {
            return failed(rebuilt.fault.file, rebuilt.fault
                                                  ? error_text(rebuilt.fault.error)
                                                  : std::string("changed while it was read"));
        }
        for (const int index : rebuilt.rebuilt) {
            report_line("rebuilt " + paste.base + piecesuffix(index + 1) +
                        " from the recovery pieces");
        }
    }
    // Both checks come before the rename, so a paste that fails them leaves an existing OUTPUT as
    // it was. The piece hashes come first because a mismatch there names the piece and spares
    // reading the whole output.
    if (!pieces_match(paste) || !original_matches(paste)) {
        return false;
    }
    // Closing can still bring up a write error, so it has to succeed before the new file replaces
    // OUTPUT.
    if (const int err = close_file(paste.out)) {
        return failed(paste.args.output, error_text(err));
    }
    if (const int err = rename_file(paste.written, paste.args.output)) {
        return failed(paste.args.output, error_text(err));
    }
    return true;
}

/// The output: a new file beside OUTPUT, which it replaces once complete;
/// an existing OUTPUT only with -f.
bool open_output(DiskPaste& paste) {
    const std::string& output = paste.args.output;
    FileInfo info;
    const int err = path_info(output, info);
    // Tested before -f is looked at: a directory or device is refused even with it.
    if (err == 0 && !info.regular) {
        return failed(output, "exists and is not a regular file");
    }
    if (err == 0 && !paste.args.force) {
        return failed(output, "exists already (-f overwrites it)");
    }
    // Only "missing" lets the paste go on; any other error leaves open whether OUTPUT exists.
    if (err != 0 && !is_missing(err)) {
        return failed(output, error_text(err));
    }
    // The new file is made in OUTPUT's own directory so that the final rename stays within one
    // file system. For "out/a.bin" the directory is "out" and the prefix ".a.bin.".
    const std::string dir = util::directory_of(output);
    const std::string prefix = "." + util::last_component(output) + ".";
    int create = 0;
    {
        // A signal may come as soon as the file is there: it is then already
        // one the signal removes.
        const SignalHold hold;
        create = create_temp(dir, prefix, paste.written, paste.out);
        if (create == 0) {
            remove_on_signal(paste.written);
        }
    }
    if (create != 0) {
        return failed(output, error_text(create));
    }
    // The assembly is given the open file itself, so paste.out must stay open as long as the
    // assembly is in use.
    paste.assembly = std::make_unique<PieceAssembly>(*paste.out, paste.written, output, dir);
    return true;
}

bool paste_disks(DiskPaste& paste) {
    if (!open_output(paste)) {
        return false;
    }
    // Ends as soon as all data pieces are there or the recovery pieces can stand in for the rest,
    // so not every disk has to be inserted.
    while (!paste.assembly->complete() && !paste.assembly->rebuildable()) {
        const NextMedium next = wait_for_medium(
            prompt(paste), [&](const Medium& medium) { return refusal(paste, medium); });
        if (next.end == MediumEnd::Interrupted) {
            const std::vector<int> missing = paste.assembly->missing();
            report_line(
                "interrupted: nothing pasted" +
                (missing.empty() ? std::string() : "; still missing: " + disks_text(missing)));
            // The new file and any parked pieces were registered with remove_on_signal, so they
            // are removed as the signal ends the command.
            end_by_signal(next.signal);
        }
        if (next.end == MediumEnd::Failed) {
            return failed("/proc/self/mounts", error_text(next.error));
        }
        if (!take_disk(paste, next.medium.root)) {
            return false;
        }
    }
    return finish(paste);
}

}  // namespace

// Success and failure both settle the temporary file here: finish() has renamed it to OUTPUT, or
// it is removed below.
int paste_from_disks(const CliArgs& args) {
    DiskPaste paste{args, find_series_in(args.file, {}), {}, {}, {}, {}};
    if (paste_disks(paste)) {
        keep_on_signal();
        return ExitSuccess;
    }
    // The assembly uses the file behind `out`, so it is destroyed before that is closed, and the
    // file is removed last. `written` is still empty when open_output() refused before creating
    // anything.
    paste.assembly.reset();
    paste.out.reset();
    if (!paste.written.empty()) {
        remove_file(paste.written);
    }
    return ExitFailure;
}

}  // namespace tandrel::cli
