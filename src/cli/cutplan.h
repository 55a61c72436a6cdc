#pragma once
// What a cut on the command line is to do, settled before anything is
// written: the source, held open, the pieces it makes one after the other,
// each with its stretch of the source and its file, the checksum file, the
// files of an older series it removes, and the lock on the series.

#include <string>
#include <vector>

#include "cli/cliargs.h"
#include "pieces/cutplan.h"
#include "pieces/serieslock.h"
#include "platform/drives/drives.h"
#include "platform/files/files.h"

namespace tandrel::cli {

/// How the new files reach their names.
enum class Placing {
    Direct,     ///< written under their own names, none of which is taken
    Temporary,  ///< (-f) written beside the old series under temporary names,
                ///< and put in its place only once the cut is complete
};

/// One file the cut writes: a piece or the checksum file.
struct CutFile {
    std::string path;     ///< its name once the cut is complete
    std::string written;  ///< where it is written: `path`, or its temporary name
};

/// One piece of the cut: its number and stretch of the source, and its file.
struct PieceFile {
    pieces::PlannedPiece piece;
    CutFile file;
};

struct CutPlan {
    std::string file;             ///< the source as named
    std::string real_name;        ///< its real file name
    platform::FileHandle source;  ///< held open from the checks to the end
    platform::FileInfo info;      ///< its size and time of last change at the start
    pieces::CutLayout layout;     ///< piece_size 0 when the pieces' sizes differ (--fill)
    std::string dir;
    std::string base;               ///< the name part of every piece
    std::vector<PieceFile> pieces;  ///< in the order they are written
    std::vector<CutFile> recovery;  ///< the recovery pieces NAME.pa1 ..., with --parity
    CutFile sums;                   ///< NAME.sha256; empty paths when none is written
    Placing placing = Placing::Direct;
    /// Files of an older series that a complete cut removes: pieces beyond
    /// the new last one, recovery pieces and a checksum file the cut does
    /// not write anew.
    std::vector<std::string> stale;
    pieces::SeriesLock lock;  ///< held from the checks to the end
};

/// Opens the source and checks everything the cut needs: the piece size and
/// count, the destination, the lock on the series, existing files, every
/// name it writes, free space and the largest file. False after reporting
/// why the cut cannot be made.
bool plan_cut(const CliArgs& args, CutPlan& plan);
/// Makes the cut that `plan` holds: every piece, the recovery pieces and
/// the checksum file, each put in its place once all are complete; a cut
/// that fails leaves the old files as they were. The exit code.
int run_cut(const CliArgs& args, CutPlan& plan);

/// Every file the cut writes: the pieces, the recovery pieces, the
/// checksum file, in that order.
std::vector<CutFile*> written_files(CutPlan& plan);
std::vector<const CutFile*> written_files(const CutPlan& plan);

/// Opens the file to cut and checks that it can be cut; false after
/// reporting why not.
bool open_source(CutPlan& plan);
/// Why the source is no longer the file the cut began with (its size or
/// its time of last change differ), empty when it is.
std::string source_change(const CutPlan& plan);
/// What the host knows of the directory `dir` the pieces go to; false after
/// reporting that it cannot be looked at or is no directory.
bool directory_info(const std::string& dir, platform::FileInfo& info);
/// What the file system of the directory `dir` grants the pieces; a
/// read-only one refused. False after reporting.
bool measure_destination(const std::string& dir, platform::Space& space);
/// Checks what is at every name the cut writes or removes, and decides how
/// the new files reach their names; `replaced` counts the bytes of the files
/// that writing replaces at once. False after reporting.
bool check_names(const CliArgs& args, CutPlan& plan, std::int64_t& replaced);
/// Makes and removes every name the cut will make, so that a name the file
/// system refuses (too long, or a character it does not hold) stops the cut
/// before its first byte. False after reporting.
bool try_names(const CutPlan& plan);

}  // namespace tandrel::cli
