/*
 * Cuts a path after its last backslash and at a later dot into directory, name and extension.
 */
#include "util/pathtext.h"

namespace tandrel::util {

void splitpath(std::string_view path, std::string& dir, std::string& name, std::string& ext) {
    const std::size_t backslash = path.rfind('\\');
    const std::size_t dot = path.rfind('.');
    const bool hasdir = backslash != std::string_view::npos;
    const bool hasext = dot != std::string_view::npos && (!hasdir || dot > backslash);
    dir = hasdir ? std::string(path.substr(0, backslash + 1)) : std::string();
    ext = hasext ? std::string(path.substr(dot)) : std::string();
    if (!hasdir) {
        name.clear();
        return;
    }
    const std::size_t end = hasext ? dot : path.size();
    // For C:\tmp\film.mkv the backslash is at 6 and the dot at 11, so 4 characters from 7 on give
    // film.
    name = std::string(path.substr(backslash + 1, end - backslash - 1));
}

}  // namespace tandrel::util
