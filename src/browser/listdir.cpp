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

bool dots(const SearchRec& rec) {
    return rec.name == "." || rec.name == "..";
}

/// The entries of the directory, "." and ".." left out. The table holds
/// 1000: reading stops there, so a larger directory shows its first 1000.
/// True when there are more than that.
bool listentries(std::string_view path) {
    std::string pattern(path);
    pattern += "\\*.*";
    SearchRec rec;
    int err = dos_findfirst(pattern, AttrAny, rec);
    for (; err == 0 && DirCount < DirSlots; err = dos_findnext(rec)) {
        if (!dots(rec)) {
            addentry(rec);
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
        listdrives();
    } else {
        more = listentries(path);
    }
    sortlist(DirList);
    return more;
}

}  // namespace tandrel::browser
