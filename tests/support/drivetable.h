#pragma once
// The drive table of the test executable: a file named by TANDREL_TEST_DRIVES,
// read afresh at every drive query, one drive a line.

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

/// One drive: its host directory, a capacity in bytes (-1: the host's own),
/// write protection and the largest file it holds (-1: no cap of its own).
struct DriveEntry {
    std::filesystem::path dir;
    std::int64_t capacity = -1;
    bool read_only = false;
    std::int64_t largest_file = -1;
    std::int64_t map_block = -1;
};
/// The drives by their upper-case letters.
using DriveTable = std::map<char, DriveEntry>;
/// Media mounted without a letter of their own, in the order of the mount
/// table: the program gives them letters as it gives mounted media theirs.
using MountedMedia = std::vector<DriveEntry>;

/// Makes `file` hold `table` and `media` (written with the letter '*').
/// Written aside and renamed, so that a program running meanwhile never
/// reads half a table; fails the test when it cannot.
void writedrivetable(const std::filesystem::path& file, const DriveTable& table,
                     const MountedMedia& media = {});
