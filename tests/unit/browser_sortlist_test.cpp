// The order of the browser's listing and the insertion it is built with.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "browser/dirlist.h"
#include "consolefeed.h"

using namespace tandrel::browser;

namespace {

/// A name as a directory search fills it in: padded with blanks to 12.
std::string padded(std::string name) {
    // Fills up to 12 characters, and would also cut a longer name down to 12.
    name.resize(12, ' ');
    return name;
}

/// A table of 1000 slots on the heap, filled from slot 1 with the names.
std::unique_ptr<DirTable> tableof(const std::vector<std::string>& names) {
    auto table = std::make_unique<DirTable>();
    int n = 1;
    for (const std::string& name : names) {
        slot(*table, n).Name.assign(name);
        // The size text holds the slot number the name started in, so a test can tell after
        // sorting where an entry came from, even among equal names.
        slot(*table, n).SizeText.assign(std::to_string(n));
        ++n;
    }
    return table;
}

/// The filled names of a table, in slot order.
std::vector<std::string> namesof(const DirTable& table) {
    std::vector<std::string> names;
    for (const DirEntry& entry : table) {
        // Empty slots are skipped wherever they stand, so the result shows the order and number of
        // the names but not a gap between them.
        if (!entry.Name.empty()) {
            names.emplace_back(entry.Name.view());
        }
    }
    return names;
}

/// Sorts with the console's output caught, so that a beep or an error line shows.
std::string sortcaught(DirTable& table) {
    std::string out;
    con_use_test_io("", &out);
    sortlist(table);
    // The console has to let go of out before the function returns, since out is a local string.
    con_use_test_io("", nullptr);
    return out;
}

// The names go into the table in the order of names, and sorted is what has to be read back from
// slot 1 on.
struct SortCase {
    const char* what;
    std::vector<std::string> names;
    std::vector<std::string> sorted;
};

// The order is that of the byte values: a blank is 0x20, a dot 0x2E and an underscore 0x5F, so
// padded A comes before A.B and A.B before A_. The byte 0xE9 counts as 233 and goes last; as a
// signed char it would be -23 and go before Z.
const SortCase SortCases[] = {
    {"a directory's entries",
     {padded("FILE.TXT"), padded("FILE"), padded("SUBDIR"), padded("123")},
     {padded("123"), padded("FILE"), padded("FILE.TXT"), padded("SUBDIR")}},
    {"a blank before a dot",
     {padded("A.B"), padded("A_"), padded("A")},
     {padded("A"), padded("A.B"), padded("A_")}},
    {"digits before letters",
     {padded("B"), padded("9"), padded("A"), padded("1")},
     {padded("1"), padded("9"), padded("A"), padded("B")}},
    {"upper case before lower case", {"b:", "a:", "B:"}, {"B:", "a:", "b:"}},
    {"a shorter text before a longer one it begins with", {"ABC", "A", "AB"}, {"A", "AB", "ABC"}},
    {"bytes compared unsigned", {"\xE9", "~", "Z"}, {"Z", "~", "\xE9"}},
    {"drives", {"d:", "a:", "c:"}, {"a:", "c:", "d:"}},
    {"an empty list", {}, {}},
};

TEST(BrowserSortlist, OrdersNamesAsUnsignedBytes) {
    for (const SortCase& c : SortCases) {
        auto table = tableof(c.names);
        EXPECT_EQ(sortcaught(*table), "") << c.what;
        EXPECT_EQ(namesof(*table), c.sorted) << c.what;
    }
}

TEST(BrowserSortlist, KeepsEachNameWithItsSize) {
    auto table = tableof({padded("ZED"), padded("ALPHA")});
    sortlist(*table);
    // ALPHA started in slot 2 and ZED in slot 1, so the sizes have to change places together with
    // the names.
    EXPECT_EQ(slot(*table, 1).SizeText.view(), "2");
    EXPECT_EQ(slot(*table, 2).SizeText.view(), "1");
}

TEST(BrowserSortlist, PutsAnEqualNameBeforeTheOnePlacedEarlier) {
    // The entries start as X/1, A/2, X/3 and X/4. Each later X goes in front of the ones already
    // placed, so equal names end up in reverse order: X/4, X/3, X/1. A stable sort would fail
    // here.
    auto table = tableof({"X", "A", "X", "X"});
    sortlist(*table);
    std::vector<std::string> order;
    for (int n = 1; n <= 4; ++n) {
        order.push_back(std::string(slot(*table, n).Name.view()) + "/" +
                        std::string(slot(*table, n).SizeText.view()));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"A/2", "X/4", "X/3", "X/1"}));
}

TEST(BrowserSortlist, SortsAFullTableWithoutLoss) {
    std::vector<std::string> names;
    // Descending names are the case where each insertion lands in slot 1 and moves what was placed
    // before, up to the last slot. Four digits with leading zeros make byte order and number order
    // the same.
    for (int n = DirSlots - 1; n >= 0; --n) {
        char name[13];
        std::snprintf(name, sizeof name, "E%04d", n);
        names.push_back(padded(name));
    }
    auto table = tableof(names);
    EXPECT_EQ(sortcaught(*table), "");
    std::vector<std::string> ascending(names.rbegin(), names.rend());
    EXPECT_EQ(namesof(*table), ascending);
}

// The target is full, so an insertion pushes its last entry out. At position 2, T0001 stays, NEW
// takes slot 2, T0002 moves to slot 3, T0999 ends in slot 1000 and T1000 is lost. At position 1000
// nothing moves and NEW replaces T1000.
TEST(BrowserInsrt, MovesTheTargetDownFromThePosition) {
    auto source = tableof({"NEW"});
    struct Case {
        int position;
        std::vector<std::string> first;  // slots 1 to 3 afterwards
        std::string last;                // slot 1000 afterwards
    };
    const Case cases[] = {
        {1, {"NEW", "T0001", "T0002"}, "T0999"},
        {2, {"T0001", "NEW", "T0002"}, "T0999"},
        {1000, {"T0001", "T0002", "T0003"}, "NEW"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> full;
        for (int n = 1; n <= DirSlots; ++n) {
            char name[13];
            std::snprintf(name, sizeof name, "T%04d", n);
            full.push_back(name);
        }
        auto target = tableof(full);
        insrt(*source, 1, *target, c.position);
        const std::vector<std::string> names = namesof(*target);
        ASSERT_EQ(names.size(), 1000u) << c.position;
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3), c.first)
            << c.position;
        EXPECT_EQ(names.back(), c.last) << c.position;
        // NEW brings the size "1" from its source slot; at positions 2 and 1000 the entry that
        // stood there had another number.
        EXPECT_EQ(slot(*target, c.position).SizeText.view(), "1") << c.position;
    }
}

TEST(BrowserInsrt, RefusesAPositionOutsideTheTable) {
    auto source = tableof({"NEW"});
    // The nearest numbers on either side of the valid range 1 to 1000. The refusal is a message on
    // the console, and the target keeps its content.
    for (const int position : {1001, 0}) {
        auto target = tableof({"OLD"});
        std::string out;
        con_use_test_io("", &out);
        insrt(*source, 1, *target, position);
        con_use_test_io("", nullptr);
        EXPECT_NE(out.find("Error in insrt"), std::string::npos) << position;
        EXPECT_EQ(namesof(*target), std::vector<std::string>{"OLD"}) << position;
    }
}

}  // namespace
