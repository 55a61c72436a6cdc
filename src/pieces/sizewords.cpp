/*
 * Keeps a fixed table of media and their largest piece files, and turns a typed word into a count
 * of data bytes.
 */
#include "pieces/sizewords.h"

#include <array>

#include "pieces/cutplan.h"

namespace tandrel::pieces {

namespace {

constexpr std::int64_t Mb = 1000 * 1000;
constexpr std::int64_t Gb = 1000 * Mb;

constexpr std::array<SizeWord, 4> Words = {{
    {"fat32", (std::int64_t{1} << 32) - 1, "the largest file of FAT32, 4 GiB - 1"},
    {"cd", 700 * Mb, "a CD, 700 MB"},
    {"dvd", 4700 * Mb, "a DVD, 4.7 GB"},
    {"bd", 25 * Gb, "a Blu-ray disc, 25 GB"},
}};

/// True when `typed` is `word` in either letter case.
bool same_word(std::string_view typed, std::string_view word) {
    if (typed.size() != word.size()) {
        return false;
    }
    // Only the typed side is folded, so the table's words must stay in lower case: "CD" matches
    // "cd".
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c =
            typed[i] >= 'A' && typed[i] <= 'Z' ? static_cast<char>(typed[i] - 'A' + 'a') : typed[i];
        if (c != word[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::span<const SizeWord> size_words() {
    return Words;
}

std::optional<std::int64_t> size_word_data(std::string_view word) {
    for (const SizeWord& w : Words) {
        if (same_word(word, w.word)) {
            // The table counts whole files: "cd" gives 700,000,000 less HeaderBytes.
            return w.piece_file - HeaderBytes;
        }
    }
    return std::nullopt;
}

}  // namespace tandrel::pieces
