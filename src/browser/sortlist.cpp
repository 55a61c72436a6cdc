// The listing's order: sortlist builds it in a second table, placing each
// slot with insrt.
#include "browser/dirlist.h"
#include "dialogue/dialogue.h"
#include "platform/console/console.h"

namespace tandrel::browser {

using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

/// Name order: byte by byte as unsigned codes, a prefix before the longer text.
bool not_below(std::string_view name, std::string_view other) {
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
        if (not_below(there.Name.view(), name)) {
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

void insrt(const DirTable& source, int from, DirTable& target, int position) {
    if (position < 1 || position > DirSlots) {
        con_writeln("Error in insrt");
        return;
    }
    for (int n = DirSlots - 1; n >= position; --n) {
        slot(target, n + 1) = slot(target, n);
    }
    slot(target, position) = slot(source, from);
}

}  // namespace tandrel::browser
