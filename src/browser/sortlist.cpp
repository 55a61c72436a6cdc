#include "browser/dirlist.h"
#include "dialogue/dialogue.h"

namespace tandrel::browser {

using namespace tandrel::dialogue;

namespace {

/// Name order: byte by byte as unsigned codes, a prefix before the longer text.
bool notbelow(std::string_view name, std::string_view other) {
    const auto byte = [](char c) { return static_cast<unsigned char>(c); };
    return !std::lexicographical_compare(name.begin(), name.end(), other.begin(), other.end(),
                                         [&](char a, char b) { return byte(a) < byte(b); });
}

/// Places slot `from` of the list in the sorted table: before the first
/// entry whose name is not below it, or in the first free slot.
void place(const DirTable& list, int from, DirTable& sorted) {
    const std::string_view name = slot(list, from).Name.view();
    for (int j = 1; j <= DirSlots; ++j) {
        const DirEntry& there = slot(sorted, j);
        if (there.Name.empty()) {
            slot(sorted, j) = slot(list, from);
            return;
        }
        if (notbelow(there.Name.view(), name)) {
            insrt(list, from, sorted, j);
            return;
        }
    }
    doublebeep();
}

}  // namespace

void sortlist(DirTable& list) {
    // Static like the list itself: the sort allocates nothing and keeps its
    // 1000 slots off the stack.
    static DirTable sorted;
    sorted.fill(DirEntry{});
    for (int i = 1; i <= DirSlots; ++i) {
        place(list, i, sorted);
        if (i == DirSlots || slot(list, i + 1).Name.empty()) {
            break;
        }
    }
    list = sorted;
}

}  // namespace tandrel::browser
