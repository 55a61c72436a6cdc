// Which file a name leads to: files opened for reading only, an open file
// held while its name changes meaning, two names of one file, the largest
// file a drive holds, a name that would find a file, and an attribute changed for a while.
#include <sys/resource.h>

#include "disktest.h"
#include "platform/dos/dos.h"
#include "platform/drives/drives.h"
#include "platform/program/program.h"

using namespace tandrel::platform;

namespace {

using FileIdentity = DiskTest;

TEST_F(FileIdentity, ReadingOnlyOpensReadOnlyFilesAndRefusesWrites) {
    const std::string path = file("RO.DAT", "read me");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    DosFile f;
    EXPECT_EQ(dos_open_readwrite(f, "A:\\RO.DAT", 1), ErrAccessDenied);
    ASSERT_EQ(dos_open_read(f, "A:\\RO.DAT", 1), 0);
    char bytes[7] = {};
    std::int64_t done = 0;
    EXPECT_EQ(dos_blockread(f, bytes, 7, done), 0);
    EXPECT_EQ(std::string(bytes, 7), "read me");
    EXPECT_EQ(dos_blockwrite(f, "x", 1, done), ErrAccessDenied);
    EXPECT_EQ(dos_close(f), 0);
    EXPECT_EQ(readbytes(path), "read me");
    dir("SUB");
    EXPECT_EQ(dos_open_read(f, "A:\\SUB", 1), ErrAccessDenied);
    EXPECT_EQ(dos_open_read(f, "A:\\NONE.DAT", 1), ErrFileNotFound);
}

TEST_F(FileIdentity, AnOpenFileIsStillNamedUntilItsHostNameLeadsElsewhere) {
    file("Holiday part 2.bin", "two");
    DosFile f;
    ASSERT_EQ(dos_open_read(f, "A:\\HOLIDA~1.BIN", 1), 0);
    EXPECT_EQ(dos_host_name(f), "Holiday part 2.bin");
    EXPECT_TRUE(dos_is_open_file(f, "A:\\Holiday part 2.bin"));
    // The alias now names another file; the open one keeps its own name.
    file("Holiday part 1.bin", "one");
    EXPECT_FALSE(dos_is_open_file(f, "A:\\HOLIDA~1.BIN"));
    EXPECT_TRUE(dos_is_open_file(f, "A:\\HOLIDA~2.BIN"));
    EXPECT_TRUE(dos_still_named(f));
    // Replaced under its name: no longer the file named so.
    file("new.bin", "new");
    fs::rename(host("new.bin"), host("Holiday part 2.bin"));
    EXPECT_FALSE(dos_still_named(f));
    EXPECT_EQ(dos_close(f), 0);
}

TEST_F(FileIdentity, TwoNamesOfOneFileAreTheSameFile) {
    file("X.pr1", "piece");
    fs::create_hard_link(host("X.pr1"), host("LINK.DAT"));
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"A:\\X.pr1", "A:\\x.PR1", true},     // letter case
        {"A:\\X.pr1", "A:\\LINK.DAT", true},  // a hard link
        {"A:\\X.pr1", "A:\\SUB\\..\\X.pr1", true},
        {"A:\\X.pr1", "A:\\X.pr2", false},
        {"A:\\NEW.DAT", "A:\\new.dat", true},  // neither there: created, one would be the other
        {"A:\\NEW.DAT", "A:\\NEW.DA", false},
        {"A:\\X.pr1", "Q:\\X.pr1", false},  // no such drive
    };
    dir("SUB");
    for (const Case& c : cases) {
        EXPECT_EQ(dos_same_file(c.a, c.b), c.same) << c.a << " and " << c.b;
    }
}

TEST_F(FileIdentity, ANameFindsAFileInItsDirectoryByCaseOrAliasWithoutLookingItUp) {
    file("X.pr1", "piece");
    file("Holiday part 1.pr2", "long");
    dir("SUB");
    fs::create_directory_symlink(root, host("SUB") + "/UP");
    struct Case {
        const char* path;
        const char* dir;
        std::vector<std::string> names;
        bool named;
    };
    const Case cases[] = {
        {"A:\\x.PR1", "A:\\", {"X.pr2", "X.pr1"}, true},             // letter case
        {"A:\\NEW.pr7", "A:\\", {"new.PR7"}, true},                  // not there yet
        {"A:\\NEW.pr7", "A:\\", {"NEW.pr6", "NEW.pr8"}, false},      // other pieces
        {"A:\\HOLIDA~1.PR2", "A:\\", {"HOLIDA~1.PR2"}, true},        // alias as given
        {"A:\\Holiday part 1.pr2", "A:\\", {"holida~1.pr2"}, true},  // the entry's alias
        {"A:\\Holiday part 1.pr2", "A:\\", {"HOLIDA~1.PR1"}, false},
        {"A:\\SUB\\UP\\X.pr1", "A:\\", {"X.pr1"}, true},  // the same directory
        {"A:\\SUB\\X.pr1", "A:\\", {"X.pr1"}, false},     // another one
        {"A:\\X.pr1", "Q:\\", {"X.pr1"}, false},          // no such drive
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dos_named_as(c.path, c.dir, c.names), c.named) << c.path << " in " << c.dir;
    }
}

TEST_F(FileIdentity, AStoredPathSpellsEveryNameAsItsDirectoryStoresIt) {
    file("Pieces/movie.pr1");
    file("Pieces/Twice.dat");
    file("Pieces/TWICE.DAT");
    file("Holiday part 1.pr2");
    struct Case {
        const char* path;
        std::string stored;  ///< below the drive's root; "" for none
        int error;
    };
    const Case cases[] = {
        {"A:\\PIECES\\MOVIE.PR1", "/Pieces/movie.pr1", 0},  // letter case
        {"A:\\pieces\\NEW.DAT", "/Pieces/NEW.DAT", 0},      // not there: as given
        {"A:\\HOLIDA~1.PR2", "/Holiday part 1.pr2", 0},     // an alias
        {"A:\\PIECES\\TWICE.DAT", "/Pieces/TWICE.DAT", 0},  // the exact entry first
        {"A:\\PIECES\\twice.dat", "/Pieces/TWICE.DAT", 0},  // else the first by case
        {"A:\\Pieces\\..\\pieces", "/Pieces", 0},
        {"A:\\", "", 0},
        {"Q:\\X.pr1", "", ErrPathNotFound},  // no such drive
    };
    for (const Case& c : cases) {
        const HostPath stored = dos_stored_path(c.path);
        EXPECT_EQ(stored.error, c.error) << c.path;
        EXPECT_EQ(stored.path, c.error == 0 ? root + c.stored : "") << c.path;
    }
}

TEST_F(FileIdentity, LargestFileIsTheDrivesCapAndTheProcessLimit) {
    drives({TestDrive{'A', root, -1, false, -1}, TestDrive{'B', root, -1, false, 4294967295}});
    EXPECT_EQ(dos_max_file_size(1), -1);
    EXPECT_EQ(dos_max_file_size(2), 4294967295);
    EXPECT_EQ(dos_max_file_size(4), -1) << "no drive D:";
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limited = before;
    limited.rlim_cur = 5000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const std::int64_t a = dos_max_file_size(1);
    const std::int64_t b = dos_max_file_size(2);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
    EXPECT_EQ(a, 5000);
    EXPECT_EQ(b, 5000);
}

TEST_F(FileIdentity, AnAttributeChangedForNowIsPutBackOnTheFileItWasChangedOn) {
    const std::string path = file("RO.DAT");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(dos_setfattr_for_now("A:\\RO.DAT", AttrArchive), 0);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::owner_write);
    fs::rename(path, host("MOVED.DAT"));
    EXPECT_EQ(dos_restore_fattr(), ErrFileNotFound) << "its name is gone";
    fs::rename(host("MOVED.DAT"), path);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(dos_setfattr_for_now("A:\\RO.DAT", AttrArchive), 0);
    EXPECT_EQ(dos_restore_fattr(), 0);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0444));
    EXPECT_EQ(dos_restore_fattr(), 0) << "nothing left to put back";
}

}  // namespace
