/*
 * Turns DOS paths into host paths and back. A DOS path is split into a drive letter, which selects
 * a drive from the table, and components, which are matched against host directory entries from a
 * start directory downward, by a one-query shortcut where possible and by a step-by-step walk
 * otherwise. The opposite direction finds the drive that holds a host path and rebuilds the DOS
 * name from that drive's root. Nothing is kept here between calls.
 */
#include "platform/dos/dosname.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/dosdirectory.h"
#include "platform/drives/absolutepath.h"
#include "platform/drives/drivetable.h"
#include "platform/program/program.h"

namespace tandrel::platform {

namespace {

bool separator(char c) {
    return c == '\\' || c == '/';
}

bool drive_prefix(std::string_view path) {
    const char c = path.empty() ? '\0' : path[0];
    return path.size() >= 2 && path[1] == ':' && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
}

/// The host directory a path without a leading separator starts from.
std::string start_dir(const Drive& drive, char current) {
    const std::string cwd = host_cwd();
    // The host's current directory counts only below the current drive's root. From a start
    // outside it, ".." would never meet the root at which the walk stops climbing.
    return drive.letter == current && host_below(cwd, drive.root) ? cwd : drive.root;
}

/// The components of `rest`, separators and "." left out.
std::vector<std::string_view> components(std::string_view rest) {
    std::vector<std::string_view> parts;
    while (!rest.empty()) {
        std::size_t end = 0;
        while (end < rest.size() && !separator(rest[end])) {
            ++end;
        }
        const std::string_view component = rest.substr(0, end);
        // The separator goes with its component, so `\A\\B` is cut into "", "A", "" and "B", and
        // only A and B are kept. The parts are views into the caller's path, which must outlive
        // them.
        rest = end < rest.size() ? rest.substr(end + 1) : std::string_view();
        if (!component.empty() && component != ".") {
            parts.push_back(component);
        }
    }
    return parts;
}

/// When every component but the last exists under its exact name (the host
/// finds the whole directory path), each of them would be matched as
/// given: the walk's result, at the cost of one query instead of one for
/// each component. Empty when that does not hold or a component is "..".
std::string exact_walk(const std::string& dir, const std::vector<std::string_view>& parts) {
    // A ".." is left to the walk, which stops at the root; joined into a host path it could climb
    // past it.
    if (parts.empty() || std::find(parts.begin(), parts.end(), "..") != parts.end()) {
        return {};
    }
    std::string parent = dir;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        parent = host_join(parent, parts[i]);
    }
    struct stat st {};
    // A single component needs no query, as its parent is the start directory itself.
    if (parts.size() > 1 && lstat(parent.c_str(), &st) != 0) {
        return {};
    }
    return host_join(parent, match_entry(parent, parts.back()));
}

/// Walks `rest` from `dir`, one component at a time, never above `root`.
std::string walk(std::string dir, const std::string& root, std::string_view rest) {
    const auto parts = components(rest);
    if (std::string exact = exact_walk(dir, parts); !exact.empty()) {
        return exact;
    }
    for (const std::string_view component : parts) {
        if (component == "..") {
            // At the root ".." has no effect: `\A\..\..\B` goes to A, the root, the root again and
            // then B.
            dir = dir == root ? dir : host_parent(dir);
        } else {
            dir = host_join(dir, match_entry(dir, component));
        }
    }
    return dir;
}

}  // namespace

HostName resolve_dos(std::string_view dospath) {
    HostName name;
    const auto table = drive_table();
    const char current = current_letter(table);
    const char letter = drive_prefix(dospath) ? dospath[0] : current;
    const std::string_view rest = drive_prefix(dospath) ? dospath.substr(2) : dospath;
    const Drive* drive = find_drive(table, letter);
    if (drive == nullptr) {
        name.error = ErrPathNotFound;
        return name;
    }
    // Set before the root is checked, so a drive that is not ready is still reported along with
    // its error.
    name.drive = *drive;
    if (!host_is_dir(drive->root)) {
        name.error = ErrDriveNotReady;
        return name;
    }
    // Judged after the drive prefix is removed: "X:\A" is absolute, "X:A" is not, and "X:" alone
    // leads to the start directory.
    const bool absolute = !rest.empty() && separator(rest.front());
    name.path = walk(absolute ? drive->root : start_dir(*drive, current), drive->root, rest);
    name.root = name.path == drive->root;
    return name;
}

std::string_view cut_path(std::string_view path) {
    return path.substr(0, PathLimit);
}

HostPath dos_to_host(std::string_view dospath) {
    const HostName name = resolve_dos(cut_path(dospath));
    if (name.error != 0) {
        return {name.error, {}};
    }
    // The last component may be missing, so the path of a file yet to be created resolves too, but
    // its parent must be a directory. The root is exempt because its parent lies outside the
    // drive.
    if (!name.root && !host_is_dir(host_parent(name.path))) {
        return {ErrPathNotFound, {}};
    }
    return {ErrNone, name.path};
}

std::string dos_getdir(int drive) {
    if (drive < 0 || drive > 26) {
        return {};
    }
    const char current = current_letter(drive_table());
    // 0 means the current drive and 1 to 26 mean A to Z, so 3 gives 'A' + 2, which is C.
    const char letter = drive == 0 ? current : static_cast<char>('A' + drive - 1);
    // Only the current drive has a current directory below its root.
    if (letter == current) {
        // The host's directory may lie on another drive or on none; the answer is then the root of
        // the current drive.
        const std::string here = host_to_dos(host_cwd());
        if (!here.empty() && here.front() == letter) {
            return here;
        }
    }
    return std::string(1, letter) + ":\\";
}

std::string host_to_dos(std::string_view host_path) {
    const std::string path = host_absolute(host_path);
    const auto table = drive_table();
    const Drive* drive = drive_holding(table, path);
    if (drive == nullptr) {
        return {};
    }
    std::string dos = std::string(1, drive->letter) + ":";
    std::string dir = drive->root;
    std::string_view rest =
        std::string_view(path).substr(drive->root == "/" ? 1 : drive->root.size());
    while (!rest.empty()) {
        if (rest.front() == '/') {
            rest.remove_prefix(1);
            continue;
        }
        const auto slash = rest.find('/');
        const std::string component(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        dos += "\\" + dos_name_of(dir, component);
        dir = host_join(dir, component);
    }
    return dos.size() == 2 ? dos + "\\" : dos;
}

}  // namespace tandrel::platform
