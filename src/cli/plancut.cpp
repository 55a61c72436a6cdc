#include "cli/cutplan.h"

#include "cli/report.h"
#include "pieces/checksumfile.h"
#include "pieces/piecebase.h"
#include "pieces/piecesuffix.h"
#include "pieces/recoverycut.h"
#include "pieces/recoveryseries.h"
#include "platform/drives/drives.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;
using namespace tandrel::platform;

namespace {

bool open_source(CutPlan& plan) {
    int err = open_read(plan.file, plan.source);
    if (err == 0) {
        err = file_info(*plan.source, plan.info);
    }
    if (err != 0) {
        reporterror(plan.file, err);
        return false;
    }
    if (plan.info.directory) {
        reporterror(plan.file, DirectoryError);
        return false;
    }
    if (!plan.info.regular) {
        report(plan.file, "not a regular file");
        return false;
    }
    if (plan.info.size < 2) {
        report(plan.file, "too small to cut: a file needs at least 2 bytes (it has " +
                              std::to_string(plan.info.size) + ")");
        return false;
    }
    plan.real_name = util::last_component(plan.file);
    return true;
}

/// The piece size and count, with the limits of the dialogue's cuts.
bool lay_out(const CliArgs& args, CutPlan& plan) {
    const std::int64_t size = plan.info.size;
    plan.layout = args.piecesize > 0 ? layout_by_size(size, args.piecesize)
                                     : layout_by_count(size, args.count);
    const std::string pieces = std::to_string(plan.layout.piece_size) + " bytes";
    switch (check_count(plan.layout,
                        args.piecesize > 0 ? SinglePiece::Refused : SinglePiece::Allowed)) {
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

bool destination(const CliArgs& args, CutPlan& plan) {
    plan.dir = args.outputgiven ? args.output : ".";
    FileInfo info;
    if (const int err = path_info(plan.dir, info)) {
        reporterror(plan.dir, err);
        return false;
    }
    if (!info.directory) {
        report(plan.dir, "not a directory");
        return false;
    }
    const std::string base = piecebase(plan.real_name);
    for (int n = 1; n <= plan.layout.count; ++n) {
        plan.pieces.push_back(
            {planned_piece(plan.layout, n), util::join_path(plan.dir, base + piecesuffix(n))});
    }
    plan.sums_path = util::join_path(plan.dir, checksumname(base));
    for (int r = 1; r <= args.parity; ++r) {
        plan.recovery.push_back(util::join_path(plan.dir, base + recovery_suffix(r)));
    }
    return true;
}

/// Checks a name the cut would write; `replaced` counts the bytes that -f
/// frees. False after reporting why it may not be written.
bool free_name(const CliArgs& args, const CutPlan& plan, const std::string& path,
               std::int64_t& replaced) {
    const NameCheck check = check_name(path, plan.info);
    switch (check.state) {
        case NameState::Free:
            return true;
        case NameState::Unknown:
            reporterror(path, check.error);
            return false;
        case NameState::TheSource:
            report(path, "is the file being cut: a piece never replaces its source");
            return false;
        case NameState::NotRegular:
            report(path, "exists and is not a regular file");
            return false;
        case NameState::Taken:
            break;
    }
    if (!args.force) {
        report(path, "exists already (-f overwrites it)");
        return false;
    }
    replaced += check.size;
    return true;
}

/// Recovery pieces of an earlier cut past the new ones would be taken for
/// the new series' and spoil its paste: refused, or removed with -f.
bool stale_recovery(const CliArgs& args, CutPlan& plan) {
    const std::string base = piecebase(plan.real_name);
    for (int r = args.parity + 1; r <= MaxRecoveryPieces; ++r) {
        const std::string path = util::join_path(plan.dir, base + recovery_suffix(r));
        FileInfo info;
        if (path_info(path, info) != 0) {
            continue;
        }
        if (!args.force) {
            report(path, "exists already and would not match the new pieces (-f removes it)");
            return false;
        }
        plan.stale_recovery.push_back(path);
    }
    return true;
}

bool free_names(const CliArgs& args, CutPlan& plan, std::int64_t& replaced) {
    for (const PieceFile& piece : plan.pieces) {
        if (!free_name(args, plan, piece.path, replaced)) {
            return false;
        }
    }
    for (const std::string& path : plan.recovery) {
        if (!free_name(args, plan, path, replaced)) {
            return false;
        }
    }
    if (!stale_recovery(args, plan)) {
        return false;
    }
    FileInfo info;
    const bool sums_there = path_info(plan.sums_path, info) == 0;
    if (!args.checksum && sums_there && !args.force) {
        report(plan.sums_path, "exists already and would not match the new pieces (-f removes it)");
        return false;
    }
    plan.stale_sums = !args.checksum && sums_there;
    return !args.checksum || free_name(args, plan, plan.sums_path, replaced);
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
    return recovery_piece_file(lengths, static_cast<int>(plan.recovery.size()),
                               plan.real_name.size());
}

bool room(const CutPlan& plan, std::int64_t replaced) {
    Space space;
    if (const int err = space_of(plan.dir, space)) {
        reporterror(plan.dir, err);
        return false;
    }
    if (!pieces_fit_file_system(plan.layout, space.largest_file)) {
        report(plan.dir, "pieces of " + std::to_string(largest_piece_file(plan.layout)) +
                             " bytes do not fit: its file system holds files of at most " +
                             std::to_string(space.largest_file) + " bytes");
        return false;
    }
    const std::int64_t recovery = recovery_file(plan);
    if (recovery > 0 && space.largest_file >= 0 && recovery > space.largest_file) {
        report(plan.dir, "recovery pieces of " + std::to_string(recovery) +
                             " bytes do not fit: its file system holds files of at most " +
                             std::to_string(space.largest_file) + " bytes");
        return false;
    }
    const std::int64_t needed = space_needed(plan.layout, replaced) +
                                static_cast<std::int64_t>(plan.recovery.size()) * recovery;
    if (space.free < needed) {
        report(plan.dir, "not enough free space: " + std::to_string(needed) + " bytes needed, " +
                             std::to_string(space.free) + " free");
        return false;
    }
    return true;
}

}  // namespace

bool plancut(const CliArgs& args, CutPlan& plan) {
    plan.file = args.file;
    std::int64_t replaced = 0;
    return open_source(plan) && lay_out(args, plan) && destination(args, plan) &&
           free_names(args, plan, replaced) && room(plan, replaced);
}

}  // namespace tandrel::cli
