#pragma once
// The browser's listing: one table of 1000 slots filled from a directory
// search or from the drive queries, sorted by name. Every text of it is held
// in place, so that listing and sorting allocate nothing.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tandrel::browser {

/// A text of at most `Capacity` characters stored in the object itself.
template <std::size_t Capacity>
struct FixedText {
    std::uint8_t length = 0;
    char chars[Capacity] = {};

    std::string_view view() const { return {chars, length}; }
    bool empty() const { return length == 0; }
    /// Takes the text, cut to the capacity.
    void assign(std::string_view text) {
        length = static_cast<std::uint8_t>(std::min(text.size(), Capacity));
        std::copy_n(text.data(), length, chars);
    }
    /// Appends blanks up to `width` characters (never past the capacity).
    void pad_to(std::size_t width) {
        width = std::min(width, Capacity);
        while (length < width) {
            chars[length++] = ' ';
        }
    }
};

/// One row of the listing.
struct DirEntry {
    FixedText<12> Name;      ///< 8.3 name padded with blanks to 12, or a drive "a:"
    FixedText<15> SizeText;  ///< "<DIR>" or the size in bytes, padded with blanks to 9
};

/// Slots of a listing table, numbered 1 to `DirSlots`.
inline constexpr int DirSlots = 1000;
/// A listing table; slot n is element n - 1.
using DirTable = std::array<DirEntry, DirSlots>;

/// The pseudo path of the drive list.
inline constexpr std::string_view MyComputer = "My Computer";
/// What `listdir` adds to a directory's path to search it: every name.
inline constexpr std::string_view SearchPattern = "\\*.*";

/// The listing shown by the browser: filled slots are 1 to `DirCount`.
extern DirTable DirList;
/// Number of filled slots of `DirList`, never above 1000.
extern std::int16_t DirCount;
/// The slot shown in the first row of the browser's page.
extern std::int16_t DirTop;
/// The highlighted row of the page, 1 to 20.
extern std::int16_t DirCursor;

/// Slot `n` (1 to 1000) of a table.
inline DirEntry& slot(DirTable& table, int n) {
    return table[static_cast<std::size_t>(n - 1)];
}
inline const DirEntry& slot(const DirTable& table, int n) {
    return table[static_cast<std::size_t>(n - 1)];
}

/// Clears the screen and fills the listing from the directory `path` (no
/// trailing backslash), or with the drives when the path is "My Computer";
/// the highlight goes to slot 1, row 1. True when the directory holds more
/// entries than the table (only the first 1000 are listed).
bool listdir(std::string_view path);
/// Sorts the slots of a table by `Name`, in place.
void sortlist(DirTable& list);
/// Puts slot `from` of `source` into `target` at `position`, moving the
/// target's slots from there on one place down (the last one is lost).
void insrt(const DirTable& source, int from, DirTable& target, int position);
/// The text with every blank removed.
std::string stripspaces(std::string_view text);

}  // namespace tandrel::browser
