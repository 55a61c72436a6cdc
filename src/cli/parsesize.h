#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tandrel::cli {

/// A piece size: a whole number of bytes, optionally followed by K, M, G or
/// T (powers of 1024, also written KiB ... TiB) or KB, MB, GB, TB (powers of
/// 1000); the letters in either case. False for anything else, for 0 and for
/// more than a signed 64-bit number holds.
bool parse_size(std::string_view text, std::int64_t& bytes);
/// A piece size as --size takes it: a size as `parse_size` reads it, or the
/// word of a medium (fat32, cd, dvd, bd, in either letter case), whose
/// largest piece file it makes, header included.
bool parse_piece_size(std::string_view text, std::int64_t& bytes);
/// The size words as the help and the messages list them: "fat32, cd, dvd or bd".
std::string size_word_list();
/// A number of pieces: a whole number from 2 to 99. False for anything else.
bool parse_count(std::string_view text, int& count);

}  // namespace tandrel::cli
