#pragma once
// Console text as the terminal shows it: UTF-8 characters and the columns
// each one takes.

#include <cstddef>
#include <string_view>

namespace tandrel::platform {

/// The bytes of the UTF-8 character that starts at `text[at]`: 2 to 4 for a
/// well-formed sequence, else 1 (a stray byte counts as one character).
std::size_t utf8_length(std::string_view text, std::size_t at);
/// The bytes of the UTF-8 sequence a lead byte begins (2 to 4); 0 for a
/// byte that begins none.
std::size_t utf8_announced(unsigned char lead);
/// True for the second and later bytes of a UTF-8 sequence.
bool utf8_continuation(char c);
/// The start of the last character of a non-empty text (as `utf8_length`
/// splits it).
std::size_t utf8_last(std::string_view text);
/// The columns a character takes: 0 for a combining mark, 2 for a wide (East
/// Asian) one, else 1; a stray byte takes 1.
int char_columns(std::string_view character);
/// The columns a text takes.
int text_columns(std::string_view text);

}  // namespace tandrel::platform
