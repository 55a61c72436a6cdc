#include "util/pathtext.h"

std::string joindir(std::string_view dir, std::string_view name) {
    std::string path(dir);
    if (path.empty() || path.back() != '\\') {
        path += '\\';
    }
    return path.append(name);
}
