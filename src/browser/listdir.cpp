#include <array>
#include <charconv>
#include <cstdint>
#include <string>

#include "browser/dirlist.h"
#include "platform/platform.h"

namespace {

/// Width the name and the size column are padded to.
constexpr std::size_t NameWidth = 12;
constexpr std::size_t SizeWidth = 9;

/// Room for the digits of any 64-bit size.
using SizeDigits = std::array<char, 24>;

/// The decimal text of a size, written into `digits` without allocating.
std::string_view sizetext(std::int64_t size, SizeDigits& digits) {
    const auto done = std::to_chars(digits.data(), digits.data() + digits.size(), size);
    return {digits.data(), static_cast<std::size_t>(done.ptr - digits.data())};
}

/// Fills the next free slot with a search result.
void addentry(const SearchRec& rec) {
    DirEntry& entry = slot(DirList, ++DirCount);
    entry.Name.assign(rec.name);
    entry.Name.padto(NameWidth);
    SizeDigits digits;
    entry.SizeText.assign((rec.attr & AttrDirectory) != 0 ? "<DIR>" : sizetext(rec.size, digits));
    entry.SizeText.padto(SizeWidth);
}

/// The entries of the directory, "." and ".." left out. The table holds
/// 1000: reading stops there, so a larger directory shows its first 1000.
void listentries(std::string_view path) {
    std::string pattern(path);
    pattern += "\\*.*";
    SearchRec rec;
    for (int err = dos_findfirst(pattern, AttrAny, rec); err == 0 && DirCount < DirSlots;
         err = dos_findnext(rec)) {
        if (rec.name != "." && rec.name != "..") {
            addentry(rec);
        }
    }
}

/// Every drive whose size can be queried, as "a:" to "z:".
void listdrives() {
    for (int drive = 1; drive <= 26; ++drive) {
        if (dos_disksize(drive) != -1) {
            DirEntry& entry = slot(DirList, ++DirCount);
            const char name[] = {static_cast<char>('a' + drive - 1), ':'};
            entry.Name.assign(std::string_view(name, 2));
            entry.SizeText.assign("<DIR>");
        }
    }
}

}  // namespace

void listdir(std::string_view path) {
    con_textcolor(LightGray);
    con_textbackground(Black);
    con_clrscr();
    DirList.fill(DirEntry{});
    DirCount = 0;
    DirTop = 1;
    DirCursor = 1;
    if (path == MyComputer) {
        listdrives();
    } else {
        listentries(path);
    }
    sortlist(DirList);
}
