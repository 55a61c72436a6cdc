#include "cli/cutplan.h"

#include <algorithm>

#include "cli/report.h"
#include "pieces/checksumfile.h"
#include "pieces/piecebase.h"
#include "pieces/piececount.h"
#include "pieces/pieceheader.h"
#include "pieces/piecesuffix.h"
#include "platform/drives/drives.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;
using namespace tandrel::platform;

namespace {

constexpr std::int64_t Header = sizeof(PieceHeaderRecord);

bool opensource(CutPlan& plan) {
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
    plan.size = plan.info.size;
    if (plan.size < 2) {
        report(plan.file, "too small to cut: a file needs at least 2 bytes (it has " +
                              std::to_string(plan.size) + ")");
        return false;
    }
    plan.realname = util::last_component(plan.file);
    return true;
}

/// The piece size and count, with the limits of the dialogue's cuts.
bool layout(const CliArgs& args, CutPlan& plan) {
    plan.piecesize = args.piecesize > 0 ? args.piecesize : sizeforcount(plan.size, args.count);
    plan.count = piececount(plan.size, plan.piecesize);
    const std::string pieces = std::to_string(plan.piecesize) + " bytes";
    if (plan.count > MaxPieces) {
        report(plan.file, "would make " + std::to_string(plan.count) + " pieces of " + pieces +
                              ": a series has at most " + std::to_string(MaxPieces));
        return false;
    }
    if (args.piecesize > 0 && plan.count == 1) {
        report(plan.file, "fits into one piece of " + pieces + ": a cut makes at least 2 pieces");
        return false;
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
    const std::string base = piecebase(plan.realname);
    for (int n = 1; n <= plan.count; ++n) {
        plan.pieces.push_back(util::join_path(plan.dir, base + piecesuffix(static_cast<int>(n))));
    }
    plan.sumpath = util::join_path(plan.dir, checksumname(base));
    return true;
}

/// Checks a name the cut would write; `replaced` counts the bytes that -f
/// frees. False after reporting why it may not be written.
bool freename(const CliArgs& args, const CutPlan& plan, const std::string& path,
              std::int64_t& replaced) {
    FileInfo info;
    const int err = path_info(path, info);
    if (is_missing(err)) {
        return true;
    }
    if (err != 0) {
        reporterror(path, err);
        return false;
    }
    if (same_file(info, plan.info)) {
        report(path, "is the file being cut: a piece never replaces its source");
        return false;
    }
    if (!info.regular) {
        report(path, "exists and is not a regular file");
        return false;
    }
    if (!args.force) {
        report(path, "exists already (-f overwrites it)");
        return false;
    }
    replaced += info.size;
    return true;
}

bool freenames(const CliArgs& args, CutPlan& plan, std::int64_t& replaced) {
    for (const std::string& path : plan.pieces) {
        if (!freename(args, plan, path, replaced)) {
            return false;
        }
    }
    FileInfo info;
    const bool sumsthere = path_info(plan.sumpath, info) == 0;
    if (!args.checksum && sumsthere && !args.force) {
        report(plan.sumpath, "exists already and would not match the new pieces (-f removes it)");
        return false;
    }
    plan.stalesums = !args.checksum && sumsthere;
    return !args.checksum || freename(args, plan, plan.sumpath, replaced);
}

bool space(const CutPlan& plan, std::int64_t replaced) {
    Space room;
    if (const int err = space_of(plan.dir, room)) {
        reporterror(plan.dir, err);
        return false;
    }
    const std::int64_t biggest = Header + std::min(plan.piecesize, plan.size);
    if (room.largest_file >= 0 && biggest > room.largest_file) {
        report(plan.dir, "pieces of " + std::to_string(biggest) +
                             " bytes do not fit: its file system holds files of at most " +
                             std::to_string(room.largest_file) + " bytes");
        return false;
    }
    const std::int64_t needed = plan.size + Header * plan.count - replaced;
    if (room.free < needed) {
        report(plan.dir, "not enough free space: " + std::to_string(needed) + " bytes needed, " +
                             std::to_string(room.free) + " free");
        return false;
    }
    return true;
}

}  // namespace

bool plancut(const CliArgs& args, CutPlan& plan) {
    plan.file = args.file;
    std::int64_t replaced = 0;
    return opensource(plan) && layout(args, plan) && destination(args, plan) &&
           freenames(args, plan, replaced) && space(plan, replaced);
}

}  // namespace tandrel::cli
