// Directory searches: patterns, the attribute mask, DOS names.
#include <sys/stat.h>

#include "disktest.h"
#include "platform/dos/dos.h"
#include "platform/dos/doserror.h"
#include "platform/program/program.h"

using namespace tandrel::platform;

namespace {

// Fills a temporary drive A: with files, directories and a fifo, then runs searches over it and
// compares what comes back. One test goes through the search helper, which turns a whole findfirst
// and findnext run into a list of names; the other walks the same loop itself to see sizes and
// attributes too. The expected lists are ordered, so they also fix the order of the entries: "."
// and ".." first, then the host names in byte order, which puts capitals before small letters.
class DirSearchTest : public DiskTest {};

/// The names a whole search gives, or "error N" when it fails at once.
std::vector<std::string> search(const std::string& pattern, std::uint8_t mask) {
    SearchRec rec;
    const int first = dos_findfirst(pattern, mask, rec);
    if (first != 0) {
        return {"error " + std::to_string(first)};
    }
    std::vector<std::string> names;
    // dos_findfirst has already filled rec, so the name is stored before the next one is asked
    // for.
    for (int err = 0; err == 0; err = dos_findnext(rec)) {
        names.push_back(rec.name);
    }
    return names;
}

TEST_F(DirSearchTest, PatternsAndMaskChooseTheEntries) {
    file("LIST/FILE.TXT", "12345");
    file("LIST/FILE");
    file("LIST/.hidden");
    file("LIST/Long Name.text");
    file("LIST/readme.md");
    dir("LIST/SUBDIR");
    // The fifo stands for a special file: mask 0 leaves it out, and the masks that include
    // AttrSystem list it.
    ASSERT_EQ(mkfifo(host("LIST/pipe").c_str(), 0644), 0);
    using Names = std::vector<std::string>;
    // Patterns match the long name or its short form, in either case. When nothing matches, a
    // plain name gives error 2 and a wildcard gives 18; a missing directory or drive gives 3.
    const struct {
        const char* pattern;
        std::uint8_t mask;
        Names names;
    } cases[] = {
        {"A:\\LIST\\*.*", 0, {"FILE", "FILE.TXT", "LONGNA~1.TEX", "readme.md"}},
        {"A:\\LIST\\*.*",
         AttrAny,
         {".", "..", "HIDDEN~1", "FILE", "FILE.TXT", "LONGNA~1.TEX", "SUBDIR", "pipe",
          "readme.md"}},
        {"A:\\list\\*.*",
         AttrDirectory,
         {".", "..", "FILE", "FILE.TXT", "LONGNA~1.TEX", "SUBDIR", "readme.md"}},
        {"A:\\LIST\\*.*",
         AttrHidden | AttrSystem,
         {"HIDDEN~1", "FILE", "FILE.TXT", "LONGNA~1.TEX", "pipe", "readme.md"}},
        {"A:\\LIST\\*.txt", 0, {"FILE.TXT"}},
        {"A:\\LIST\\*.TEX", 0, {"LONGNA~1.TEX"}},
        {"A:\\LIST\\f??e*", 0, {"FILE", "FILE.TXT"}},
        {"A:\\LIST\\READ*", 0, {"readme.md"}},
        {"A:\\LIST\\Long Name.text", 0, {"LONGNA~1.TEX"}},
        {"A:\\LIST\\longna~1.tex", 0, {"LONGNA~1.TEX"}},
        {"A:\\LIST\\SUBDIR", 0, {"error 2"}},
        {"A:\\LIST\\SUBDIR", AttrDirectory, {"SUBDIR"}},
        {"A:\\LIST\\nothing.txt", AttrAny, {"error 2"}},
        {"A:\\LIST\\*.zip", AttrAny, {"error 18"}},
        {"A:\\NOPE\\*.*", AttrAny, {"error 3"}},
        {"Q:\\*.*", AttrAny, {"error 3"}},
        {"A:\\*.*", AttrAny, {"LIST"}},  // a root has no "." and ".."
    };
    for (const auto& c : cases) {
        EXPECT_EQ(search(c.pattern, c.mask), c.names) << c.pattern << " mask " << int(c.mask);
    }
}

TEST_F(DirSearchTest, EntriesCarrySizeAndAttributes) {
    file("D/FILE.TXT", "12345");
    // Without write permission the file must show AttrReadOnly beside AttrArchive.
    chmod(file("D/ro.txt", "1").c_str(), 0444);
    dir("D/SUB");
    SearchRec rec;
    ASSERT_EQ(dos_findfirst("A:\\D\\*.*", AttrAny, rec), 0);
    std::vector<std::tuple<std::string, std::int64_t, int>> seen;
    do {
        seen.emplace_back(rec.name, rec.size, rec.attr);
    } while (dos_findnext(rec) == 0);
    const std::vector<std::tuple<std::string, std::int64_t, int>> expected = {
        {".", 0, AttrDirectory},
        {"..", 0, AttrDirectory},
        {"FILE.TXT", 5, AttrArchive},
        {"SUB", 0, AttrDirectory},
        {"ro.txt", 1, AttrArchive | AttrReadOnly},
    };
    EXPECT_EQ(seen, expected);
    // A search that has run out keeps answering with the same error when asked again.
    EXPECT_EQ(dos_findnext(rec), ErrNoMoreFiles);
    EXPECT_EQ(dos_ioresult(), ErrNoMoreFiles);
}

}  // namespace
