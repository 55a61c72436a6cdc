// Blanks taken out of the browser's names and paths.
#include <gtest/gtest.h>

#include "browser/dirlist.h"

using namespace tandrel::browser;

namespace {

// Blanks go at the start, in the middle and at the end alike, while a tab is kept. A text made
// only of blanks comes out empty.
TEST(BrowserStripspaces, RemovesEveryBlankAndKeepsTheRest) {
    struct Case {
        const char* text;
        const char* stripped;
    };
    const Case cases[] = {
        {"C:\\DIR\\FILE.TXT    ", "C:\\DIR\\FILE.TXT"},
        {"  a b  c ", "abc"},
        {"tab\tstays", "tab\tstays"},
        {"    ", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stripspaces(c.text), c.stripped) << '"' << c.text << '"';
    }
}

}  // namespace
