// The DOS names of any directory (host names split at '/', sorted) are valid
// 8.3 names of at most 12 characters, one for each host name, and the same
// every time.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dos/alias.h"

using namespace tandrel::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> names;
    std::string name;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == '/' || data[i] == '\0') {
            if (!name.empty() && name != "." && name != "..") {
                names.push_back(name);
            }
            name.clear();
        } else {
            name += static_cast<char>(data[i]);
        }
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    const std::vector<std::string> dos = dos_names(names);
    if (dos.size() != names.size() || dos_names(names) != dos) {
        std::abort();
    }
    for (const std::string& d : dos) {
        if (d.size() > 12 || !is_dos_name(d)) {
            std::abort();
        }
    }
    return 0;
}
