#pragma once
// Messages of the command line: on standard error, "tandrel: " first.

#include <string_view>

namespace tandrel::cli {

/// "tandrel: FILE: REASON".
void report(std::string_view file, std::string_view reason);
/// "tandrel: FILE: " and the host's wording of the error number.
void reporterror(std::string_view file, int error);
/// "tandrel: TEXT".
void reportline(std::string_view text);

}  // namespace tandrel::cli
