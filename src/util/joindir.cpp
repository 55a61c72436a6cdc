/*
 * Joins a directory and a name, adding a backslash unless the directory ends in one.
 */
#include "util/pathtext.h"

namespace tandrel::util {

std::string joindir(std::string_view dir, std::string_view name) {
    std::string path(dir);
    if (path.empty() || path.back() != '\\') {
        path += '\\';
    }
    return path.append(name);
}

}  // namespace tandrel::util
