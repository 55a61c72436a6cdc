#pragma once
// Piece files made by hand and the steps of the paste dialogue, shared by the
// paste scenarios.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cut_steps.h"
#include "piecefile.h"
#include "scenario.h"

namespace pastetest {

using cutsteps::typedir;
using piecefile::piece;
using piecefile::suffix;

/// The data of the pieces of a series: `count` stretches of `size` bytes each.
inline std::vector<std::string> stretches(int count, std::size_t size) {
    std::vector<std::string> parts;
    for (int n = 1; n <= count; ++n) {
        parts.push_back(seededbytes(static_cast<std::int64_t>(size), static_cast<unsigned>(n)));
    }
    return parts;
}

/// Writes the pieces name.pr1 ... of `parts` into `dir` (relative to the
/// temporary directory); the last one is flagged last when `complete`.
inline void writeseries(const TempDir& tmp, const fs::path& dir, std::string_view name,
                        const std::vector<std::string>& parts, bool complete = true) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool last = complete && i + 1 == parts.size();
        tmp.file(dir / (std::string(name) + suffix(static_cast<int>(i) + 1)),
                 piece(parts[i], last));
    }
}

/// Disks DISK1, DISK2 ... in the temporary directory, piece n on disk n.
inline std::vector<std::string> makedisks(const TempDir& tmp, int count, std::size_t size) {
    const auto parts = stretches(count, size);
    for (int n = 1; n <= count; ++n) {
        tmp.file("DISK" + std::to_string(n) + "/MOVIE" + suffix(n),
                 piece(parts[n - 1], n == count));
    }
    return parts;
}

/// All of `parts` one after the other.
inline std::string joined(const std::vector<std::string>& parts, std::size_t count = SIZE_MAX) {
    std::string all;
    for (std::size_t i = 0; i < parts.size() && i < count; ++i) {
        all += parts[i];
    }
    return all;
}

/// From the main menu into the paste menu, answered with `key`.
template <typename Dialogue>
void pastemenukey(Dialogue& s, std::string_view key) {
    s.expect("Make your choice: ");
    s.key('2');
    s.expect("Your choice: ");
    s.keys(key);
}

/// Answers the big-file name question.
template <typename Dialogue>
void bigname(Dialogue& s, std::string_view name) {
    s.expect("Examples: FILENAME.tst or MUSIC.wav or MYMOVIE.mpg");
    s.line(name);
}

/// A directory paste up to the destination question, answered with `destkey`.
template <typename Dialogue>
void dirpaste(Dialogue& s, std::string_view sourcedir, std::string_view name, char destkey) {
    pastemenukey(s, "2");
    typedir(s, sourcedir);
    bigname(s, name);
    s.expect(" (+check if enough space)? (Y/n) ");
    s.key(destkey);
}

/// A disk paste with drive `letter` up to the prompt for disk 1.
template <typename Dialogue>
void diskpaste(Dialogue& s, char letter, std::string_view name, std::string_view destdir) {
    pastemenukey(s, "1");
    s.expect("Give letter of disk drive: ");
    s.key(letter);
    bigname(s, name);
    typedir(s, destdir);
}

/// The prompt for disk `n` (the degree sign as the console writes it).
inline std::string diskprompt(int n) {
    return "Insert disk n\u00B0 " + std::to_string(n) +
           " (<<ESC = STOP>>) in the disk drive and <<ENTER>>";
}

inline constexpr std::string_view WrongDisk = "ERROR: Probably wrong disk n\u00B0.";

/// The main menu is back: Exit leaves with exit code 0.
inline void menuexit(Scenario& s) {
    s.expect("3. Exit");
    s.expect("Make your choice: ");
    s.key('3');
    s.expect("Thanks for using Tandrel!");
    EXPECT_EQ(s.exitcode(), 0);
}

/// The abnormal end after a deleted rebuilt file, up to the exit.
inline void abnormalend(Scenario& s, std::string_view rebuilt) {
    const std::string path(rebuilt);
    s.expect("Abnormal end of pasting...");
    s.expect("Attention:");
    s.expect("Not all disks are pasted...");
    s.expect("... auto deleting of uncomplete file " + path + "!! ...");
    s.expect("file should be auto-deleted succesfully");
    s.expect("PLEASE CHECK IF THE UNCOMPLETE FILE " + path + " HAS");
    s.expect("BEEN DELETED, IF NOT DELETED, DO IT YOURSELF...");
    s.expect("... !!!PAY ATTENTION NOT TO DOUBLE CLICK ON THE FILE!!!...");
    s.expect("... BECAUSE OTHERWISE YOUR SYSTEM WILL POSSIBLY HANG.");
    s.expect("Push <<Enter>> to exit");
    s.line("");
    EXPECT_EQ(s.exitcode(), 0);
}

}  // namespace pastetest
