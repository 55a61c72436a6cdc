/*
 * Cuts a path before its last backslash, so A:\x gives A: without the root's backslash.
 */
#include "util/pathtext.h"

namespace tandrel::util {

std::string parentpath(std::string_view path) {
    const std::size_t backslash = path.rfind('\\');
    if (backslash == std::string_view::npos) {
        return std::string(path);
    }
    return std::string(path.substr(0, backslash));
}

}  // namespace tandrel::util
