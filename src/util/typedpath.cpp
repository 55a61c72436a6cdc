/*
 * Works on the text alone: the last '/' decides every split, and no file system is asked, so ".."
 * stays as typed.
 */
#include "util/typedpath.h"

namespace tandrel::util {

std::string last_component(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string directory_of(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return ".";
    }
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

std::string join_path(std::string_view dir, std::string_view name) {
    // An empty `dir` has to be caught here, since back() below needs at least one character.
    if (dir.empty() || dir == ".") {
        return std::string(name);
    }
    return std::string(dir) + (dir.back() == '/' ? "" : "/") + std::string(name);
}

}  // namespace tandrel::util
