#pragma once
// The words of the commands that work on one disk after another.

#include <string>
#include <vector>

namespace tandrel::cli {

/// "disk 2", "disks 2 and 4", "disks 1, 3 and 4"; "no disk" for none.
std::string disks_text(const std::vector<int>& numbers);
/// "a", "a and b", "a, b and c".
std::string joined_names(const std::vector<std::string>& names);

}  // namespace tandrel::cli
