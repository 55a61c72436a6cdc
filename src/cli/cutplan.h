#pragma once
// What a cut on the command line is to do, settled before anything is written.

#include <cstdint>
#include <string>
#include <vector>

#include "cli/cliargs.h"
#include "platform/files/files.h"

namespace tandrel::cli {

struct CutPlan {
    std::string file;             ///< the source as named
    std::string realname;         ///< its real file name
    platform::FileHandle source;  ///< held open from the checks to the end
    platform::FileInfo info;
    std::int64_t size = 0;
    std::int64_t piecesize = 0;  ///< data bytes of every piece but the last
    std::int64_t count = 0;
    std::string dir;
    std::vector<std::string> pieces;  ///< the piece paths, in order
    std::string sumpath;              ///< NAME.sha256 beside them
    bool stalesums = false;           ///< a checksum file to remove (-f, no --checksum)
};

/// Opens the source and checks everything the cut needs: the piece size and
/// count, the destination, existing files, free space and the largest file.
/// False after reporting why the cut cannot be made.
bool plancut(const CliArgs& args, CutPlan& plan);

}  // namespace tandrel::cli
