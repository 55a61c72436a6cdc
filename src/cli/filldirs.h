#pragma once
// The directories of a cut that fills them: each measured (its medium and
// what its file system grants), and why the cut cannot fill them, in the
// command line's words.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/cliargs.h"
#include "pieces/fillplan.h"

namespace tandrel::cli {

/// Each of `dirs` measured; false after reporting one that is no directory,
/// cannot be measured or is read-only.
bool measure_directories(const std::vector<std::string>& dirs,
                         std::vector<pieces::FillDirectory>& measured);
/// Reports the refusal of a plan for the directories of `args.fill`:
/// `directory` and `other` index them, `missing` counts the bytes they
/// lack; `source` names what is cut.
void report_fill_refusal(pieces::FillRefusal refusal, std::size_t directory, std::size_t other,
                         std::int64_t missing, const CliArgs& args, const std::string& source);

}  // namespace tandrel::cli
