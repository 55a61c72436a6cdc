#pragma once
// The world of the key storms: every drive of the test executable is a
// temporary directory (C: included), with sentinel files of the same names
// around them, and the checks that nothing outside the drives was touched.

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "drivetable.h"
#include "paste_support.h"
#include "scenario.h"

namespace soak {

/// What a path holds: its type, size, rights, time and contents.
struct Entry {
    fs::file_type type = fs::file_type::none;
    std::uintmax_t size = 0;
    fs::perms perms = fs::perms::none;
    std::int64_t mtime = 0;
    std::size_t contents = 0;  // a hash of the bytes of a regular file
    bool operator==(const Entry&) const = default;
};
/// Every path below a directory, relative to it.
using Snapshot = std::map<std::string, Entry>;

inline Entry entry_of(const fs::path& path) {
    Entry entry;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        return entry;
    }
    const auto status = fs::symlink_status(path);
    entry.type = status.type();
    entry.perms = status.permissions();
    entry.mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    if (entry.type == fs::file_type::regular) {
        entry.size = static_cast<std::uintmax_t>(st.st_size);
        entry.contents = std::hash<std::string>{}(readbytes(path));
    }
    return entry;
}

/// Everything below `dir` (and `dir` itself as ""), leaving out the subtrees `skip`.
inline Snapshot snapshot(const fs::path& dir, const std::vector<fs::path>& skip = {}) {
    Snapshot shot;
    shot[""] = entry_of(dir);
    std::error_code err;
    for (auto it = fs::recursive_directory_iterator(dir, err); !err && it != fs::end(it);
         it.increment(err)) {
        if (std::find(skip.begin(), skip.end(), it->path()) != skip.end()) {
            it.disable_recursion_pending();
            continue;
        }
        shot[fs::relative(it->path(), dir).string()] = entry_of(it->path());
    }
    return shot;
}

/// The paths that differ between two snapshots, one per line; empty when none.
inline std::string difference(const Snapshot& before, const Snapshot& after) {
    std::ostringstream out;
    for (const auto& [path, entry] : before) {
        const auto now = after.find(path);
        if (now == after.end()) {
            out << "  gone: " << path << "\n";
        } else if (!(now->second == entry)) {
            out << "  changed: " << path << "\n";
        }
    }
    for (const auto& [path, entry] : after) {
        if (!before.contains(path)) {
            out << "  new: " << path << "\n";
        }
    }
    return out.str();
}

/// Paths below `dir` that are neither regular files nor directories.
inline std::string oddentries(const fs::path& dir) {
    std::ostringstream out;
    std::error_code err;
    for (auto it = fs::recursive_directory_iterator(dir, err); !err && it != fs::end(it);
         it.increment(err)) {
        const auto type = fs::symlink_status(it->path()).type();
        if (type != fs::file_type::regular && type != fs::file_type::directory) {
            out << "  not a file or directory: " << it->path().string() << "\n";
        }
    }
    return out.str();
}

inline std::string lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

/// Names in a directory, letter case ignored.
inline std::set<std::string> listing(const fs::path& dir) {
    std::set<std::string> names;
    std::error_code err;
    for (const auto& entry : fs::directory_iterator(dir, err)) {
        names.insert(lower(entry.path().filename().string()));
    }
    return names;
}

/// A name the program could give a file it writes: a piece, the probe file,
/// or a name the storms type.
inline bool programname(const std::string& name, const std::set<std::string>& typed) {
    const std::string low = lower(name);
    const auto dot = low.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : low.substr(dot + 1);
    const bool piece = ext.size() == 3 && ext[0] == 'p' &&
                       ((ext[1] == 'r' && ext[2] >= '1' && ext[2] <= '9') ||
                        (std::isdigit(static_cast<unsigned char>(ext[1])) &&
                         std::isdigit(static_cast<unsigned char>(ext[2]))));
    return piece || low == "deleteme.tmp" || typed.contains(low);
}

/// The drives and their files, with sentinels of the same names beside them:
///   root/C       C:  the sources, a subdirectory SUB (the working directory), a series of pieces
///   root/D       D:  foreign and incomplete pieces, on a small medium
///   root/E       E:  a write-protected drive with a complete series
///   root/A1..A3      the disks for A:, small, the first two a disk series
///   root/SRC.DAT, root/SUB, root/PIECES, root/OUT: sentinels outside every drive
struct World {
    TempDir root;
    fs::path c = root.dir("C");
    fs::path d = root.dir("D");
    fs::path e = root.dir("E");
    fs::path disks[3] = {root.dir("A1"), root.dir("A2"), root.dir("A3")};
    fs::path workdir = root.dir("C/SUB");

    static constexpr std::int64_t DiskCapacity = 4096;
    /// D: has room for C:\SRC.DAT but not for its pieces' headers, until
    /// something else fills it.
    std::int64_t dcapacity = 0;

    World() {
        root.patterned("C/SRC.DAT", 10000);
        root.patterned("C/BIG.DAT", 20000);
        root.patterned("C/RO.DAT", 5000);
        ::chmod((c / "RO.DAT").c_str(), 0444);
        root.file("C/TINY.TXT", "x");
        root.file("C/EMPTY.TXT", "");
        root.patterned("C/SUB/MID.BIN", 3000);
        root.dir("C/SUB/DEEP");
        pastetest::writeseries(root, "C/PIECES", "SRC", pastetest::stretches(3, 1000));
        root.file("D/BAD.pr1", "NOT A PIECE AT ALL, JUST TEXT");
        pastetest::writeseries(root, "D", "HALF", pastetest::stretches(2, 700), false);
        pastetest::writeseries(root, "E", "OK", pastetest::stretches(2, 900));
        root.file("E/SHORT.pr1", "\x08TANDREL");
        root.file("A1/SRC.pr1", pastetest::piece(seededbytes(500, 7), false));
        root.file("A2/SRC.pr2", pastetest::piece(seededbytes(500, 8), true));
        root.patterned("SRC.DAT", 10000);
        root.patterned("SUB/MID.BIN", 3000);
        pastetest::writeseries(root, "PIECES", "SRC", pastetest::stretches(3, 1000));
        root.file("OUT/NEW.DAT", "sentinel");
        root.file("OUT/deleteme.tmp", "sentinel");
        dcapacity = 10000 + 10;
        for (const auto& entry : fs::directory_iterator(d)) {
            dcapacity += static_cast<std::int64_t>(entry.file_size());
        }
    }

    /// The table the storms start with: A: holds the first disk.
    DriveTable table() const {
        return {{'A', {disks[0], DiskCapacity, false}},
                {'C', {c, -1, false}},
                {'D', {d, dcapacity, false}},
                {'E', {e, -1, true}}};
    }

    std::vector<fs::path> drivedirs() const { return {c, d, e, disks[0], disks[1], disks[2]}; }
    /// The sentinels: everything below the root but the drives.
    Snapshot outside() const { return snapshot(root.path(), drivedirs()); }
};

/// What must not change while the storms run, taken before them.
struct Guard {
    Guard(const World& w, std::set<std::string> names) : world(w), typed(std::move(names)) {}

    const World& world;
    std::set<std::string> typed;  // names the storms type, in lower case
    Snapshot sentinels = world.outside();
    Snapshot protecteddrive = snapshot(world.e);
    std::vector<std::pair<fs::path, std::set<std::string>>> places = {
        {fs::temp_directory_path(), listing(fs::temp_directory_path())},
        {fs::path("/"), listing("/")},
        {fs::current_path(), listing(fs::current_path())},
    };

    /// What was touched outside the drives, or on the write-protected one,
    /// and anything odd inside the drives; empty when all is well.
    std::string check() const {
        std::string found;
        if (const std::string diff = difference(sentinels, world.outside()); !diff.empty()) {
            found += "outside the drives:\n" + diff;
        }
        if (const std::string diff = difference(protecteddrive, snapshot(world.e)); !diff.empty()) {
            found += "on the write-protected drive E:\n" + diff;
        }
        for (const fs::path& dir : world.drivedirs()) {
            found += oddentries(dir);
        }
        for (const auto& [dir, before] : places) {
            for (const std::string& name : listing(dir)) {
                if (!before.contains(name) && programname(name, typed)) {
                    found += "  new in " + dir.string() + ": " + name + "\n";
                }
            }
        }
        return found;
    }
};

}  // namespace soak
