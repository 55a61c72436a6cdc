/*
 * Splits and joins paths as plain text at '/', without touching the file system.
 */
#include "cli/hostpath.h"

namespace tandrel::cli {

std::string lastcomponent(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string directoryof(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return ".";
    }
    // For "/name" the slash is at 0 and the part before it would be empty, so the root is
    // returned.
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

std::string joinhost(std::string_view dir, std::string_view name) {
    if (dir.empty() || dir == ".") {
        return std::string(name);
    }
    // "/" and "a" give "/a", not "//a".
    return std::string(dir) + (dir.back() == '/' ? "" : "/") + std::string(name);
}

}  // namespace tandrel::cli
