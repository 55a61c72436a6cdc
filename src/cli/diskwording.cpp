/*
 * Builds the lists of names and disk numbers used in messages; disks_text() words its numbers
 * through joined_names().
 */
#include "cli/diskwording.h"

namespace tandrel::cli {

std::string joined_names(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Testing i == 0 first keeps " and " away from a single name, which is also the last.
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    return text;
}

std::string disks_text(const std::vector<int>& numbers) {
    if (numbers.empty()) {
        return "no disk";
    }
    std::vector<std::string> names;
    for (const int n : numbers) {
        names.push_back(std::to_string(n));
    }
    return (numbers.size() == 1 ? "disk " : "disks ") + joined_names(names);
}

}  // namespace tandrel::cli
