/*
 * Reads the sizes and counts given on the command line. Both go through one digit reader that
 * consumes the digits and leaves the rest, which a size takes as its unit and a count refuses.
 * Medium words are tried before plain sizes. Outputs are written only on success, so a caller's
 * earlier value survives a refusal.
 */
#include "cli/parsesize.h"

#include <cctype>
#include <limits>
#include <string>

#include "pieces/piecesuffix.h"
#include "pieces/sizewords.h"

namespace tandrel::cli {

using namespace tandrel::pieces;

namespace {

/// The digits at the start of `text` as a number; false when there are none
/// or they overflow. `text` keeps what follows them.
bool leading_number(std::string_view& text, std::int64_t& number) {
    constexpr std::int64_t Most = std::numeric_limits<std::int64_t>::max();
    std::size_t i = 0;
    number = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // Tests before multiplying, as signed overflow is undefined. After 922337203685477580 a
        // digit 7 still fits, and an 8 is refused.
        if (number > (Most - digit) / 10) {
            return false;
        }
        number = number * 10 + digit;
    }
    text.remove_prefix(i);
    return i > 0;
}

/// The factor of a unit suffix; 0 for an unknown one.
std::int64_t unit_factor(std::string_view suffix) {
    if (suffix.empty()) {
        return 1;
    }
    static constexpr std::string_view Letters = "KMGT";
    // The position plus one is the power: K 1, M 2, G 3, T 4. For an unknown letter, npos plus one
    // wraps to 0.
    const std::size_t power =
        Letters.find(static_cast<char>(std::toupper(static_cast<unsigned char>(suffix.front())))) +
        1;
    if (power == 0) {
        return 0;
    }
    std::string rest(suffix.substr(1));
    for (char& c : rest) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // "mb" leaves "B", so base 1000 and power 2 give 1000000; "MiB" gives 1048576. Any other rest
    // makes the factor 0.
    const std::int64_t base = rest.empty() || rest == "IB" ? 1024 : rest == "B" ? 1000 : 0;
    std::int64_t factor = base;
    for (std::size_t i = 1; i < power && base != 0; ++i) {
        factor *= base;
    }
    return factor;
}

}  // namespace

bool parse_size(std::string_view text, std::int64_t& bytes) {
    std::int64_t number = 0;
    if (!leading_number(text, number) || number == 0) {
        return false;
    }
    const std::int64_t factor = unit_factor(text);
    // The zero test must come first, as it guards the division. 8388607T fits; 8388608T does not.
    if (factor == 0 || number > std::numeric_limits<std::int64_t>::max() / factor) {
        return false;
    }
    bytes = number * factor;
    return true;
}

bool parse_piece_size(std::string_view text, std::int64_t& bytes) {
    if (const std::optional<std::int64_t> word = size_word_data(text)) {
        bytes = *word;
        return true;
    }
    return parse_size(text, bytes);
}

std::string size_word_list() {
    std::string list;
    const auto words = size_words();
    for (std::size_t i = 0; i < words.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + std::string(words[i].word);
    }
    return list;
}

bool parse_count(std::string_view text, int& count) {
    std::int64_t number = 0;
    // Leftover text is refused, so "10K" is no count. The range test also makes the narrowing to
    // int lossless.
    if (!leading_number(text, number) || !text.empty() || number < 2 || number > MaxPieces) {
        return false;
    }
    count = static_cast<int>(number);
    return true;
}

}  // namespace tandrel::cli
