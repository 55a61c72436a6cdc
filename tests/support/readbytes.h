#pragma once
// Files written and read back for comparison.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

/// Reads a whole file as bytes (fails the test if it cannot be read).
std::string readbytes(const std::filesystem::path& file);

/// `size` bytes of `file` from byte offset `from` (fewer at its end, none
/// when it cannot be read): cheap for a file of gigabytes.
std::string readat(const std::filesystem::path& file, std::int64_t from, std::int64_t size);

/// The size of a file, -1 when there is none.
std::int64_t filesize(const std::filesystem::path& file);

/// Makes `file` hold exactly `bytes` (fails the test if it cannot be written).
void writebytes(const std::filesystem::path& file, std::string_view bytes);

/// Writes `bytes` over the bytes of `file` from `at` on, the rest of it as it
/// was (fails the test if it cannot be written).
void overwritebytes(const std::filesystem::path& file, std::int64_t at, std::string_view bytes);
