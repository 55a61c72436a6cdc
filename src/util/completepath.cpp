/*
 * Turns a typed path into a full DOS path. complete_path picks the drive and puts that drive's
 * current directory before a relative name; tidied then resolves the components and joins them
 * again. Host paths take another way, through host_to_dos.
 */
#include "util/completepath.h"

#include <vector>

#include "dialogue/dialogue.h"
#include "platform/dos/dos.h"

namespace tandrel::util {

using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

bool separator(char c) {
    return c == '\\' || c == '/';
}

// A colon after a character that drivenum rejects does not make a drive; the text is then handled
// as one without a drive.
bool starts_with_drive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' && drivenum(path[0]) != -1;
}

/// "X:" and the components of `path` below it, "." and ".." taken away (no
/// step goes above the root), joined by single backslashes.
std::string tidied(std::string_view drive, std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        std::size_t end = 0;
        while (end < path.size() && !separator(path[end])) {
            ++end;
        }
        const std::string_view part = path.substr(0, end);
        path = end < path.size() ? path.substr(end + 1) : std::string_view();
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
    }
    std::string full(drive);
    for (const std::string_view part : parts) {
        full.append("\\").append(part);
    }
    // Each part brings its own leading backslash, so only an empty list needs one added: C: alone
    // becomes C:\.
    return parts.empty() ? full + "\\" : full;
}

/// The directory of a drive without its letter and colon ("\home\ann").
std::string current_dir(int drive) {
    const std::string dir = dos_getdir(drive);
    return dir.size() >= 2 ? dir.substr(2) : std::string("\\");
}

}  // namespace

std::string complete_path(std::string_view typed) {
    if (typed.empty()) {
        return {};
    }
    // A host path that yields no DOS path returns as typed, not tidied. Since a leading / always
    // returns here, the separator test further down meets only a backslash.
    if (typed.front() == '/') {
        const std::string dos = host_to_dos(typed);
        return dos.empty() ? std::string(typed) : dos;
    }
    if (starts_with_drive(typed)) {
        const std::string_view drive = typed.substr(0, 2);
        const std::string_view rest = typed.substr(2);
        if (rest.empty() || separator(rest.front())) {
            return tidied(drive, rest);
        }
        // With \home\ann current on C:, C:..\x is joined to \home\ann\..\x and tidied to
        // C:\home\x. The joined text is a temporary that lives until tidied returns, as the views
        // collected there need.
        return tidied(drive, current_dir(drivenum(typed[0])) + "\\" + std::string(rest));
    }
    // drive is a view into this string, which must therefore live until the return.
    const std::string here = dos_getdir(0);
    const std::string_view drive = std::string_view(here).substr(0, 2);
    if (separator(typed.front())) {
        return tidied(drive, typed);
    }
    return tidied(drive, current_dir(0) + "\\" + std::string(typed));
}

}  // namespace tandrel::util
