#pragma once
// Steps shared by the cut scenarios: reaching the cut with a typed source,
// leaving it, and checking the piece files written. The steps that only
// answer prompts take the program on a pipe (Scenario) or on a terminal
// (PtyProgram) alike.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "piecefile.h"
#include "scenario.h"

namespace cutsteps {

using piecefile::header;
using piecefile::suffix;

/// `count` pieces of `size` data bytes each.
inline std::vector<std::int64_t> times(int count, std::int64_t size) {
    return std::vector<std::int64_t>(static_cast<std::size_t>(count), size);
}

/// The pieces `name`.pr1 ... in `dir` hold exactly the patterned source cut
/// into stretches of `sizes` data bytes, each behind its header, and there is
/// no piece after them.
inline void expectpieces(const fs::path& dir, const std::string& name,
                         const std::vector<std::int64_t>& sizes) {
    std::int64_t from = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const fs::path piece = dir / (name + suffix(static_cast<int>(i) + 1));
        ASSERT_TRUE(fs::exists(piece)) << piece;
        const std::string expected = header(i + 1 == sizes.size()) + patternbytes(from, sizes[i]);
        EXPECT_TRUE(readbytes(piece) == expected)
            << piece << " holds " << fs::file_size(piece) << " bytes, expected " << expected.size();
        from += sizes[i];
    }
    EXPECT_FALSE(fs::exists(dir / (name + suffix(static_cast<int>(sizes.size()) + 1))));
}

/// No piece file of `name` in `dir`.
inline void expectnopieces(const fs::path& dir, const std::string& name) {
    for (int n = 1; n <= 99; ++n) {
        EXPECT_FALSE(fs::exists(dir / (name + suffix(n)))) << name + suffix(n);
    }
}

/// The test executable with drive C: on `disk`, where C:\SRC.DAT holds
/// `size` bytes of the pattern: the source of a cut.
inline Scenario withsource(const TempDir& disk, std::int64_t size) {
    disk.patterned("SRC.DAT", size);
    return Scenario::withDriveC(disk.path());
}

/// From the main menu through the file choice, typing `path`.
template <typename Dialogue>
void typesource(Dialogue& s, std::string_view path) {
    s.expect("Make your choice: ");
    s.key('1');
    s.expect("Make your choice: ");
    s.key('2');
    s.expect("Source (<<ENTER>> to escape): ");
    s.line(path);
}

/// From the main menu to the menu of the ways of cutting `path`.
template <typename Dialogue>
void tooptions(Dialogue& s, std::string_view path) {
    typesource(s, path);
    s.expect("3. Split to directory into NUMBER of files");
    s.expect("Make your choice: ");
}

/// From the main menu to the chosen way of cutting.
template <typename Dialogue>
void startcut(Dialogue& s, std::string_view path, char option) {
    tooptions(s, path);
    s.key(option);
}

/// Answers the count question of a cut by number with `count`, up to the
/// destination question.
template <typename Dialogue>
void piececount(Dialogue& s, std::string_view count) {
    s.expect("Give number of pieces and <<ENTER>>: ");
    s.line(count);
    s.expect("Is destination directory same as directory big file? (Y/n) ");
}

/// Answers the drive and capacity questions of a cut to disks.
template <typename Dialogue>
void diskdrive(Dialogue& s, char letter, std::string_view capacity) {
    s.expect("Give letter of disk drive: ");
    s.key(letter);
    s.expect("Max. capacity in Mb of used disks (1.44 = default =<<ENTER>>): ");
    s.line(capacity);
}

/// Answers a directory question by typing `dospath`.
template <typename Dialogue>
void typedir(Dialogue& s, std::string_view dospath) {
    s.expect("Make your choice: ");
    s.key('2');
    s.expect("and <<ENTER>> or just <<ENTER>> to escape): ");
    s.line(dospath);
}

/// The ENTER that closes a screen, then Exit at the main menu.
inline void closeandexit(Scenario& s) {
    s.line("");
    s.expect("Make your choice: ");
    s.key('3');
    EXPECT_EQ(s.exitcode(), 0);
}

/// The closing ENTER of the cut, then Exit at the main menu.
inline void endcut(Scenario& s) {
    s.expect("Push <<Enter>>");
    closeandexit(s);
}

}  // namespace cutsteps
