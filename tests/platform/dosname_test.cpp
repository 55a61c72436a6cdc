// DOS paths resolved to host paths, and host paths shown in DOS form.
#include <fcntl.h>

#include "disktest.h"
#include "platform/dos/dos.h"
#include "platform/dos/dosname.h"
#include "platform/program/program.h"

using namespace tandrel::platform;

namespace {

// Checks the translation between DOS and host paths in both directions, on directories whose names
// do not fit the DOS form. The main rule is a round trip: a name given by a search, put into a DOS
// path, must resolve to the file it came from, and that file must translate back to the same DOS
// name. Other tests cover case, dots, repeated slashes, the current directory and the length
// limit, the last through the file calls as well.
class DosNameTest : public DiskTest {};

TEST_F(DosNameTest, EveryListedNameLeadsBackToItsFile) {
    const std::vector<std::string> names = {"My Holiday Video.mp4",
                                            ".gitignore",
                                            "archive.tar.gz",
                                            "a b.txt",
                                            "caf\xc3\xa9.txt",
                                            "longfilename1.txt",
                                            "longfilename2.txt",
                                            "readme.txt",
                                            "LONGFI~3.TXT",
                                            "longfilename3.txt",
                                            "x.y.z",
                                            "README"};
    for (const auto& name : names) {
        // Each file contains its own name, so reading a resolved path shows which file was
        // reached.
        file("dir/" + name, name);
    }
    SearchRec rec;
    int found = 0;
    for (int err = dos_findfirst("A:\\DIR\\*.*", AttrAny, rec); err == 0; err = dos_findnext(rec)) {
        if (rec.name == "." || rec.name == "..") {
            continue;
        }
        ++found;
        // Eight characters, a dot and three more make 12 at most.
        EXPECT_LE(rec.name.size(), 12u);
        const std::string hostpath = dos_to_host("A:\\DIR\\" + rec.name).path;
        EXPECT_EQ(readbytes(hostpath), fs::path(hostpath).filename().string()) << rec.name;
        // The directory comes back as spelled on the host, "dir", although the search asked for
        // "DIR".
        EXPECT_EQ(host_to_dos(hostpath), "A:\\dir\\" + rec.name);
    }
    EXPECT_EQ(found, static_cast<int>(names.size()));
    // A real file already bears the name LONGFI~3.TXT, so longfilename3.txt has to move on to ~4.
    EXPECT_EQ(dos_to_host("A:\\dir\\LONGFI~4.TXT").path, host("dir/longfilename3.txt"));
}

TEST_F(DosNameTest, ResolvesComponentByComponent) {
    file("Photos/Summer 2023/beach.jpg");
    file("Photos/ReadMe.TXT");
    const struct {
        const char* dos;
        const char* host;
    } cases[] = {
        {"A:\\Photos\\ReadMe.TXT", "Photos/ReadMe.TXT"},
        {"a:\\PHOTOS\\readme.txt", "Photos/ReadMe.TXT"},
        {"A:\\photos\\SUMMER~1\\BEACH.JPG", "Photos/Summer 2023/beach.jpg"},
        {"A:\\\\Photos\\\\\\summer~1/beach.jpg", "Photos/Summer 2023/beach.jpg"},
        {"A:/photos/./Summer 2023/../readme.txt", "Photos/ReadMe.TXT"},
        {"A:\\..\\..\\photos", "Photos"},
        {"A:\\Photos\\New File.dat", "Photos/New File.dat"},  // unmatched: as given
        {"A:\\", ""},
    };
    for (const auto& c : cases) {
        // An empty host entry stands for the root itself, which is expected without a trailing
        // slash.
        const std::string expected = *c.host ? host(c.host) : root;
        EXPECT_EQ(dos_to_host(c.dos).path, expected) << c.dos;
    }
    EXPECT_EQ(host_to_dos(host("Photos/Summer 2023/beach.jpg")), "A:\\Photos\\SUMMER~1\\beach.jpg");
    EXPECT_EQ(host_to_dos(root), "A:\\");
    EXPECT_EQ(dos_to_host("B:\\Photos").error, ErrPathNotFound);  // no drive B:
    EXPECT_EQ(dos_to_host("B:\\Photos").path, "");
    const HostPath nowhere = dos_to_host("A:\\Photos\\None\\x.jpg");
    EXPECT_EQ(nowhere.error, ErrPathNotFound) << "a directory on the way is not there";
    EXPECT_EQ(nowhere.path, "");
    EXPECT_EQ(dos_to_host("A:\\Photos\\ReadMe.TXT\\x").error, ErrPathNotFound)
        << "a file on the way is no directory";
}

TEST_F(DosNameTest, RelativePathsStartAtTheCurrentDirectory) {
    const std::string other = dir("other");
    dir("work/sub");
    // A: is rooted at work, so the host directory work/sub is A:\sub. B: does not hold the working
    // directory, and its current directory is therefore its root.
    drives({{'A', root + "/work", -1, false}, {'B', other, -1, false}});
    const std::string saved = fs::current_path();
    ASSERT_EQ(chdir((root + "/work/sub").c_str()), 0);
    EXPECT_EQ(dos_getdir(0), "A:\\sub");
    EXPECT_EQ(dos_getdir(1), "A:\\sub");
    EXPECT_EQ(dos_getdir(2), "B:\\");
    EXPECT_EQ(dos_to_host("x.txt").path, root + "/work/sub/x.txt");
    EXPECT_EQ(dos_to_host("A:x.txt").path, root + "/work/sub/x.txt");
    EXPECT_EQ(dos_to_host("\\x.txt").path, root + "/work/x.txt");
    EXPECT_EQ(dos_to_host("B:x.txt").path, other + "/x.txt");
    // The first ".." reaches the root of A: and the second stays there, so the path cannot climb
    // out of work.
    EXPECT_EQ(dos_to_host("..\\..\\x.txt").path, root + "/work/x.txt");
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow.
    ASSERT_EQ(chdir(saved.c_str()), 0);
}

TEST_F(DosNameTest, OnlyTheFirst79CharactersNameTheFile) {
    const std::string name(79 - 3, 'n');  // "A:\" and 76 characters
    file(name, "kept");
    // The path has 88 characters. Cutting it to 79 removes exactly "\and\more", so the calls below
    // must find the file instead of failing on a missing directory.
    const std::string longpath = "A:\\" + name + "\\and\\more";
    std::uint8_t attr = 0;
    EXPECT_EQ(dos_getfattr(longpath, attr), 0);
    EXPECT_EQ(attr, AttrArchive);
    DosFile f;
    ASSERT_EQ(dos_open_readwrite(f, longpath, 1), 0);
    EXPECT_EQ(dos_close(f), 0);
    SearchRec rec;
    EXPECT_EQ(dos_findfirst(longpath, AttrAny, rec), 0);
    EXPECT_EQ(rec.size, 4);
    EXPECT_EQ(dos_to_host(longpath).path, host(name)) << "resolved as a file operation sees it";
    // The three added letters lie beyond the limit, so this opens the existing file and empties
    // it; no file with the longer name may appear.
    ASSERT_EQ(dos_create(f, "A:\\" + name + "XYZ", 1), 0);  // truncates the 79-character name
    EXPECT_EQ(dos_close(f), 0);
    EXPECT_EQ(readbytes(host(name)), "");
    EXPECT_FALSE(fs::exists(host(name + "XYZ")));
}

}  // namespace
