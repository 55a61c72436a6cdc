#pragma once
// The drive table of the test executable: a file named by TANDREL_TEST_DRIVES,
// read afresh at every drive query, one drive a line.

#include <cstdint>
#include <filesystem>
#include <map>

/// One drive: its host directory, a capacity in bytes (-1: the host's own)
/// and write protection.
struct DriveEntry {
    std::filesystem::path dir;
    std::int64_t capacity = -1;
    bool readonly = false;
};
/// The drives by their upper-case letters.
using DriveTable = std::map<char, DriveEntry>;

/// Makes `file` hold `table`. Written aside and renamed, so that a program
/// running meanwhile never reads half a table; fails the test when it cannot.
void writedrivetable(const std::filesystem::path& file, const DriveTable& table);
