#include "cut/completesource.h"

#include "dialogue/dialogue.h"
#include "platform/platform.h"

namespace {

/// `dir` and `name` joined by exactly one backslash.
std::string joinpath(std::string dir, std::string_view name) {
    if (dir.empty() || dir.back() != '\\') {
        dir += '\\';
    }
    return dir + std::string(name);
}

/// The relative name with '/' (which the platform takes as a separator too)
/// turned into backslashes, so that the name part is split where the platform splits it.
std::string backslashed(std::string_view name) {
    std::string text(name);
    for (char& c : text) {
        if (c == '/') {
            c = '\\';
        }
    }
    return text;
}

bool driverelative(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' && drivenum(path[0]) != -1;
}

}  // namespace

std::string completesource(std::string_view path) {
    if (path.empty() || path.find('\\') != std::string_view::npos) {
        return std::string(path);
    }
    if (path.front() == '/') {
        // A host path outside every drive stays as typed and is refused as missing.
        const std::string dos = host_to_dos(path);
        return dos.empty() ? std::string(path) : dos;
    }
    if (driverelative(path)) {
        return joinpath(dos_getdir(drivenum(path[0])), backslashed(path.substr(2)));
    }
    return joinpath(dos_getdir(0), backslashed(path));
}
