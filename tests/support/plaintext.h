#pragma once
// The program's output as it would read.

#include <string>
#include <string_view>

/// Escape sequences of the output stripped: the plain text as it would read.
std::string plaintext(std::string_view raw);

/// `text` in C notation, control characters and bytes above 126 escaped, for
/// messages (a hex escape is closed by "" so that the text can be pasted
/// into a test as it is).
std::string cnotation(std::string_view text);

/// How often `text` occurs in `all` (overlapping occurrences counted).
int occurrences(std::string_view all, std::string_view text);
