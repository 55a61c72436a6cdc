#pragma once

#include <string_view>
#include <vector>

namespace tandrel::cli {

/// Runs the command line `words` (the program's name first) and gives the
/// exit code: 0 success, 1 failure, 2 wrong usage.
int run_cli(const std::vector<std::string_view>& words);

}  // namespace tandrel::cli
