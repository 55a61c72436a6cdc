#pragma once
// What a paste on the command line is to do, settled before anything is written.

#include <cstdint>
#include <string>

#include "cli/cliargs.h"
#include "cli/series.h"
#include "pieces/checksumfile.h"

namespace tandrel::cli {

struct PastePlan {
    Series series;
    pieces::ChecksumFile sums;
    bool hassums = false;
    std::string sumpath;
    platform::FileInfo suminfo;
    std::int64_t total = 0;  ///< data bytes of pieces 1 to the last
    bool tostdout = false;
    std::string output;    ///< the rebuilt file's path
    bool replace = false;  ///< OUTPUT exists and -f replaces it
};

/// Checks the series (and its checksum file), then the output. False after
/// reporting; `exitcode` then says whether it was a failure or a usage error.
bool planpaste(const CliArgs& args, PastePlan& plan, int& exitcode);

}  // namespace tandrel::cli
