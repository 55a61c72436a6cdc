/*
 * Splits console text into UTF-8 characters and counts the columns they fill. Code that walks a
 * text takes each length from utf8_length, which reads the lead byte through utf8_announced and
 * checks the rest with utf8_continuation, then hands that slice to char_columns. A sequence cut
 * short or interrupted yields a single byte of one column, so a walk still moves forward. Nothing
 * is kept between calls.
 */
#include "platform/console/utf8.h"

#include <array>
#include <utility>

#include "platform/console/console.h"

namespace tandrel::platform {

namespace {

/// Code points of the ranges that take no column or two.
using Range = std::pair<char32_t, char32_t>;
constexpr std::array<Range, 5> Combining{
    {{0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F}}};
constexpr std::array<Range, 12> Wide{{{0x1100, 0x115F},
                                      {0x2E80, 0x303E},
                                      {0x3041, 0x33FF},
                                      {0x3400, 0x4DBF},
                                      {0x4E00, 0x9FFF},
                                      {0xA000, 0xA4CF},
                                      {0xAC00, 0xD7A3},
                                      {0xF900, 0xFAFF},
                                      {0xFE30, 0xFE4F},
                                      {0xFF00, 0xFF60},
                                      {0xFFE0, 0xFFE6},
                                      {0x1F300, 0x3FFFD}}};

template <std::size_t N>
bool within(const std::array<Range, N>& ranges, char32_t code) {
    for (const Range& range : ranges) {
        if (code >= range.first && code <= range.second) {
            return true;
        }
    }
    return false;
}

char32_t code_point(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    // The lead byte carries 5, 4 or 3 bits of the code, by length: E4 B8 AD starts as 4, becomes
    // 0x138, then 0x4E2D, which lies in Wide.
    char32_t code = character.size() == 2   ? lead & 0x1F
                    : character.size() == 3 ? lead & 0x0F
                                            : lead & 0x07;
    for (std::size_t i = 1; i < character.size(); ++i) {
        code = (code << 6) | (static_cast<unsigned char>(character[i]) & 0x3F);
    }
    return code;
}

}  // namespace

bool utf8_continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t utf8_announced(unsigned char lead) {
    return lead >= 0xF0 && lead <= 0xF4  ? 4
           : lead >= 0xE0                ? 3
           : lead >= 0xC2 && lead < 0xE0 ? 2
                                         : 0;
}

std::size_t utf8_length(std::string_view text, std::size_t at) {
    const std::size_t length = utf8_announced(static_cast<unsigned char>(text[at]));
    // Also keeps the loop below inside the text: E4 B8 at the very end counts as two characters of
    // one byte.
    if (length == 0 || at + length > text.size()) {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!utf8_continuation(text[at + i])) {
            return 1;
        }
    }
    return length;
}

std::size_t utf8_last(std::string_view text) {
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 && utf8_continuation(text[start])) {
        --start;
    }
    // The character found must reach exactly to the end. For "a" followed by a lone 80, the length
    // at "a" is 1, not 2, so the stray byte itself is the last character.
    return utf8_length(text, start) == text.size() - start ? start : text.size() - 1;
}

int char_columns(std::string_view character) {
    if (character.size() < 2) {
        return 1;
    }
    const char32_t code = code_point(character);
    return within(Combining, code) ? 0 : within(Wide, code) ? 2 : 1;
}

int text_columns(std::string_view text) {
    int columns = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8_length(text, at);
        columns += char_columns(text.substr(at, length));
        at += length;
    }
    return columns;
}

int con_columns(std::string_view text) {
    return text_columns(text);
}

std::size_t con_fitbytes(std::string_view text, int columns) {
    std::size_t at = 0;
    for (int used = 0; at < text.size();) {
        const std::size_t length = utf8_length(text, at);
        used += char_columns(text.substr(at, length));
        // A character that does not fit is left out whole: two wide ones in 3 columns give only
        // the first, 3 or 4 bytes. A combining mark adds 0, so it stays with its base even when
        // the columns are full.
        if (used > columns) {
            break;
        }
        at += length;
    }
    return at;
}

}  // namespace tandrel::platform
