#pragma once
// Test data in which a byte out of place shows.

#include <cstdint>
#include <string>

/// The bytes at positions `from` .. `from` + `size` - 1 (counted from 0) of
/// a patterned file: every byte depends on its position, and no stretch
/// repeats another, so a byte out of place or a stretch copied twice shows.
std::string patternbytes(std::int64_t from, std::int64_t size);

/// `size` bytes of the pattern that differ with `seed`: stretches of
/// different seeds never match, so that data of one piece in another shows.
std::string seededbytes(std::int64_t size, unsigned seed = 1);
