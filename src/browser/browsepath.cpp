/*
 * Trims a directory path for the browser and tells whether entries below it still fit.
 */
#include "browser/browsestate.h"
#include "platform/dos/dos.h"

namespace tandrel::browser {

using namespace tandrel::platform;

std::string browsepath(std::string_view path) {
    while (path.size() > 2 && path.back() == '\\') {
        path.remove_suffix(1);
    }
    return std::string(path);
}

bool browsable(std::string_view path) {
    constexpr std::size_t LongestName = 12;
    // With a limit of 79, 66 + 1 + 12 just fits.
    return path.size() + 1 + LongestName <= PathLimit;
}

}  // namespace tandrel::browser
