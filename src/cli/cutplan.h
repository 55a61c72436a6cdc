#pragma once
// What a cut on the command line is to do, settled before anything is
// written: the source, held open, and the pieces it makes one after the
// other, each with its stretch of the source and its file.

#include <string>
#include <vector>

#include "cli/cliargs.h"
#include "pieces/cutplan.h"
#include "platform/files/files.h"

namespace tandrel::cli {

/// One piece file of the cut: its number and stretch, and its path.
struct PieceFile {
    pieces::PlannedPiece piece;
    std::string path;
};

struct CutPlan {
    std::string file;             ///< the source as named
    std::string real_name;        ///< its real file name
    platform::FileHandle source;  ///< held open from the checks to the end
    platform::FileInfo info;
    pieces::CutLayout layout;
    std::string dir;
    std::vector<PieceFile> pieces;      ///< in the order they are written
    std::string sums_path;              ///< NAME.sha256 beside them
    std::vector<std::string> recovery;  ///< the recovery pieces' paths, NAME.pa1 ...
    /// Recovery pieces of an earlier cut beyond the new ones, to remove (-f).
    std::vector<std::string> stale_recovery;
    bool stale_sums = false;  ///< a checksum file to remove (-f, no --checksum)
};

/// Opens the source and checks everything the cut needs: the piece size and
/// count, the destination, existing files, free space and the largest file.
/// False after reporting why the cut cannot be made.
bool plancut(const CliArgs& args, CutPlan& plan);

}  // namespace tandrel::cli
