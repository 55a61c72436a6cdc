// The browser's listing: the table and its values, filled from a directory
// search or from the drive queries, and the blanks taken out of its names.
#include <array>
#include <charconv>
#include <cstdint>
#include <string>

#include "browser/dirlist.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/drives/drives.h"

namespace tandrel::browser {

using namespace tandrel::platform;

DirTable DirList;
std::int16_t DirCount = 0;
std::int16_t DirTop = 1;
std::int16_t DirCursor = 1;

namespace {

/// Width the name and the size column are padded to.
constexpr std::size_t NameWidth = 12;
constexpr std::size_t SizeWidth = 9;

/// Room for the digits of any 64-bit size.
using SizeDigits = std::array<char, 24>;

/// The decimal text of a size, written into `digits` without allocating.
std::string_view size_text(std::int64_t size, SizeDigits& digits) {
    const auto done = std::to_chars(digits.data(), digits.data() + digits.size(), size);
    return {digits.data(), static_cast<std::size_t>(done.ptr - digits.data())};
}

/// Fills the next free slot with a search result.
void add_entry(const SearchRec& rec) {
    DirEntry& entry = slot(DirList, ++DirCount);
    entry.Name.assign(rec.name);
    entry.Name.pad_to(NameWidth);
    SizeDigits digits;
    entry.SizeText.assign((rec.attr & AttrDirectory) != 0 ? "<DIR>" : size_text(rec.size, digits));
    entry.SizeText.pad_to(SizeWidth);
}

bool dots(const SearchRec& rec) {
    return rec.name == "." || rec.name == "..";
}

/// The entries of the directory, "." and ".." left out. The table holds
/// 1000: reading stops there, so a larger directory shows its first 1000.
/// True when there are more than that.
bool list_entries(std::string_view path) {
    std::string pattern(path);
    pattern += SearchPattern;
    SearchRec rec;
    int err = dos_findfirst(pattern, AttrAny, rec);
    for (; err == 0 && DirCount < DirSlots; err = dos_findnext(rec)) {
        if (!dots(rec)) {
            add_entry(rec);
        }
    }
    for (; err == 0; err = dos_findnext(rec)) {
        if (!dots(rec)) {
            return true;
        }
    }
    return false;
}

/// Every drive whose size can be queried, as "a:" to "z:".
void list_drives() {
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

bool listdir(std::string_view path) {
    con_textcolor(LightGray);
    con_textbackground(Black);
    con_clrscr();
    DirList.fill(DirEntry{});
    DirCount = 0;
    DirTop = 1;
    DirCursor = 1;
    bool more = false;
    if (path == MyComputer) {
        list_drives();
    } else {
        more = list_entries(path);
    }
    sortlist(DirList);
    return more;
}

std::string stripspaces(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        if (c != ' ') {
            kept += c;
        }
    }
    return kept;
}

}  // namespace tandrel::browser
