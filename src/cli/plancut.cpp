/*
 * Plans a cut as a chain of steps that share one CutPlan and stop at the first failure. The layout
 * fixes how many pieces there are, the destination step turns that into paths, and the lock is
 * taken on the directory and base name found there. Only then are the names checked, which yields
 * the replaced bytes that the space check needs. The helpers for directories, free space and the
 * list of written files are also open to other callers.
 */
#include "cli/cutplan.h"
#include "cli/holdseries.h"
#include "cli/report.h"
#include "pieces/checksumfile.h"
#include "pieces/piecesuffix.h"
#include "pieces/recoverycut.h"
#include "pieces/recoveryseries.h"
#include "platform/drives/drives.h"
#include "platform/program/program.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;
using namespace tandrel::platform;

namespace {

/// The piece size and count, with the limits of the dialogue's cuts.
bool lay_out(const CliArgs& args, CutPlan& plan) {
    const std::int64_t size = plan.info.size;
    // A piece size above 0 wins over the count; the count is used only without one.
    plan.layout = args.piece_size > 0 ? layout_by_size(size, args.piece_size)
                                      : layout_by_count(size, args.count);
    const std::string pieces = std::to_string(plan.layout.piece_size) + " bytes";
    // A single piece is refused when it results from a piece size, but allowed when the cut was
    // asked for by count.
    switch (check_count(plan.layout,
                        args.piece_size > 0 ? SinglePiece::Refused : SinglePiece::Allowed)) {
        case CountCheck::TooMany:
            report(plan.file, "would make " + std::to_string(plan.layout.count) + " pieces of " +
                                  pieces + ": a series has at most " + std::to_string(MaxPieces));
            return false;
        case CountCheck::OnlyOne:
            report(plan.file,
                   "fits into one piece of " + pieces + ": a cut makes at least 2 pieces");
            return false;
        case CountCheck::Fine:
            return true;
    }
    return true;
}

/// The directory of the pieces, and their names in it.
bool destination(const CliArgs& args, CutPlan& plan) {
    plan.dir = args.output_given ? args.output : ".";
    // Needed only for the check that the directory exists; its contents are not kept.
    FileInfo info;
    if (!directory_info(plan.dir, info)) {
        return false;
    }
    plan.base = piece_base(plan.real_name);
    // Piece numbers start at 1, and so do those of the recovery pieces below, which have a suffix
    // of their own. With a parity of 0 plan.recovery stays empty, and recovery_file then returns
    // 0.
    for (int n = 1; n <= plan.layout.count; ++n) {
        const CutFile file{util::join_path(plan.dir, plan.base + piecesuffix(n)), {}};
        plan.pieces.push_back({planned_piece(plan.layout, n), file});
    }
    for (int r = 1; r <= args.parity; ++r) {
        plan.recovery.push_back({util::join_path(plan.dir, plan.base + recovery_suffix(r)), {}});
    }
    plan.sums.path = util::join_path(plan.dir, checksum_name(plan.base));
    return true;
}

/// The lock on the series, held until the cut ends.
bool lock(CutPlan& plan) {
    // Stricter than a paste, which passes Unlockable::GoOn here.
    return hold_series(plan.dir, plan.base, plan.lock, Unlockable::Refuse);
}

/// The bytes of one recovery piece file, 0 without them.
std::int64_t recovery_file(const CutPlan& plan) {
    if (plan.recovery.empty()) {
        return 0;
    }
    std::vector<std::int64_t> lengths;
    for (const PieceFile& p : plan.pieces) {
        lengths.push_back(p.piece.length);
    }
    // The length of the original's name counts towards the size because the manifest states that
    // name.
    return recovery_piece_file(lengths, static_cast<int>(plan.recovery.size()),
                               plan.real_name.size());
}

/// Reports that files of `bytes` (`what`) are larger than the destination
/// allows, naming what caps them.
bool too_large(const CutPlan& plan, const Space& space, std::string_view what, std::int64_t bytes) {
    // Always returns false, so that room can report and refuse in one statement.
    const std::string files =
        std::string(what) + " of " + std::to_string(bytes) + " bytes do not fit: ";
    const std::string most = std::to_string(space.largest_file) + " bytes";
    report(plan.dir, space.largest_by == FileCap::Process
                         ? files +
                               "the file-size limit of this process (ulimit -f) allows "
                               "files of at most " +
                               most
                         : files + "its file system holds files of at most " + most);
    return false;
}

/// What the file system of the destination grants the pieces: the largest
/// file, and room for them with their headers and the recovery pieces.
bool room(const CutPlan& plan, const Space& space, std::int64_t replaced) {
    // The limits on a single file come before the free space, as no amount of free space helps
    // against them.
    if (!pieces_fit_file_system(plan.layout, space.largest_file)) {
        return too_large(plan, space, "pieces", largest_piece_file(plan.layout));
    }
    const std::int64_t recovery = recovery_file(plan);
    // A negative largest_file means that no limit is known, so the comparison is skipped.
    if (recovery > 0 && space.largest_file >= 0 && recovery > space.largest_file) {
        return too_large(plan, space, "recovery pieces", recovery);
    }
    // Each recovery piece file has the same size: 2 of them at 500 bytes add 1000 to what the data
    // pieces need.
    const std::int64_t needed = space_needed(plan.layout, replaced) +
                                static_cast<std::int64_t>(plan.recovery.size()) * recovery;
    if (space.free < needed) {
        // With temporary placing the old pieces still take up their space while the new ones are
        // written, which the message explains.
        const bool beside = plan.placing == Placing::Temporary;
        report(plan.dir,
               "not enough free space: " + std::to_string(needed) + " bytes needed, " +
                   std::to_string(space.free) + " free" +
                   (beside ? " (the old pieces stay until the new ones are complete)" : ""));
        return false;
    }
    return true;
}

}  // namespace

bool directory_info(const std::string& dir, FileInfo& info) {
    // A nonzero result is the error code; info is looked at only after a 0.
    if (const int err = path_info(dir, info)) {
        report_error(dir, err);
        return false;
    }
    if (!info.directory) {
        report(dir, "not a directory");
        return false;
    }
    return true;
}

bool measure_destination(const std::string& dir, Space& space) {
    if (const int err = space_of(dir, space)) {
        report_error(dir, err);
        return false;
    }
    // Checked apart from the free space, since a read-only file system may still report free
    // bytes.
    if (space.read_only) {
        report(dir, "is on a read-only file system: no piece can be written there");
        return false;
    }
    return true;
}

// Lists the data pieces, then the recovery pieces, then the checksum file. The pointers lead into
// the plan itself, so they hold only until its vectors grow or the plan goes away.
std::vector<CutFile*> written_files(CutPlan& plan) {
    std::vector<CutFile*> files;
    for (PieceFile& p : plan.pieces) {
        files.push_back(&p.file);
    }
    for (CutFile& r : plan.recovery) {
        files.push_back(&r);
    }
    // An empty path means that the plan has no checksum file to write.
    if (!plan.sums.path.empty()) {
        files.push_back(&plan.sums);
    }
    return files;
}

std::vector<const CutFile*> written_files(const CutPlan& plan) {
    // The cast is harmless because the other overload only collects addresses, and the caller gets
    // them back as pointers to const.
    const std::vector<CutFile*> files = written_files(const_cast<CutPlan&>(plan));
    return {files.begin(), files.end()};
}

bool plan_cut(const CliArgs& args, CutPlan& plan) {
    plan.file = args.file;
    Space space;
    std::int64_t replaced = 0;
    // The order matters: lay_out needs the source's size, destination the piece count, lock the
    // directory and base, and room both the measured space and the replaced bytes from
    // check_names. A later step never runs after a failed one.
    return open_source(plan) && lay_out(args, plan) && destination(args, plan) &&
           measure_destination(plan.dir, space) && lock(plan) &&
           check_names(args, plan, replaced) && room(plan, space, replaced) && try_names(plan);
}

}  // namespace tandrel::cli
