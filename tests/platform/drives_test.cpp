// The drive table: mounted media, the test table file, free space.
#include "platform/drives/drives.h"
#include "disktest.h"
#include "platform/dos/dos.h"
#include "platform/drives/drivetable.h"
#include "platform/program/program.h"

using namespace tandrel::platform;

namespace {

TEST(MountDrives, RemovableMountPointsTakeTheLettersInOrder) {
    const std::string mounts =
        "/dev/vda / ext4 rw,relatime 0 0\n"
        "proc /proc proc rw,nosuid 0 0\n"
        "/dev/sdb1 /media/usb vfat rw,nosuid 0 0\n"
        "/dev/sdc1 /media/ann/MY\\040STICK vfat ro,nosuid 0 0\n"
        "tmpfs /run/media tmpfs rw 0 0\n"
        "/dev/sdd1 /run/media/bob/CARD exfat rw 0 0\n"
        "/dev/sdf1 /mnt/a/b ext4 rw 0 0\n"
        "/dev/sdg1 /media/usb vfat rw 0 0\n"
        "/dev/sde1 /mnt/backup ext4 rw 0 0\n"
        "/dev/sdh1 /home/media ext4 rw 0 0\n";
    DriveLetters letters;
    const auto table = mount_drives(mounts, letters);
    std::vector<std::tuple<char, std::string, bool>> seen;
    for (const Drive& d : table) {
        seen.emplace_back(d.letter, d.root, d.read_only);
    }
    const std::vector<std::tuple<char, std::string, bool>> expected = {
        {'C', "/", false},
        {'A', "/media/usb", false},
        {'B', "/media/ann/MY STICK", true},
        {'D', "/run/media/bob/CARD", false},
        {'E', "/mnt/backup", false},
    };
    EXPECT_EQ(seen, expected);
}

/// The letters of a mount table of the given removable mount points, after
/// the tables before it (with the same `letters`): "A=/media/a B=/media/b".
std::string lettersof(const std::vector<std::string>& points, DriveLetters& letters) {
    std::string mounts = "/dev/vda / ext4 rw 0 0\n";
    for (const std::string& point : points) {
        mounts += "/dev/sdx " + point + " vfat rw 0 0\n";
    }
    std::string seen;
    for (const Drive& d : mount_drives(mounts, letters)) {
        if (d.letter != 'C') {
            seen += (seen.empty() ? "" : " ") + std::string(1, d.letter) + "=" + d.root;
        }
    }
    return seen;
}

TEST(MountDrives, AMountedMediumKeepsItsLetterAndAFreedLetterIsTakenFirst) {
    struct Step {
        std::vector<std::string> mounted;  ///< in the order of the mount table
        std::string letters;
    };
    const Step steps[] = {
        {{"/media/a", "/media/b", "/media/d"}, "A=/media/a B=/media/b D=/media/d"},
        // B: goes away: D: stays D:.
        {{"/media/a", "/media/d"}, "A=/media/a D=/media/d"},
        // A new stick takes the freed B:, though it comes last in the table.
        {{"/media/a", "/media/d", "/media/new"}, "A=/media/a D=/media/d B=/media/new"},
        // Swapped in one go (unmounted and mounted between two looks): the
        // new medium takes the letter the old one left.
        {{"/media/other", "/media/d", "/media/new"}, "A=/media/other D=/media/d B=/media/new"},
        // Two letters free at once: the lowest first, then the next free one.
        {{"/media/new"}, "B=/media/new"},
        {{"/media/x", "/media/new", "/media/y", "/media/z"},
         "A=/media/x B=/media/new D=/media/y E=/media/z"},
        // The same mount point mounted again keeps its letter.
        {{"/media/x", "/media/new", "/media/y", "/media/z"},
         "A=/media/x B=/media/new D=/media/y E=/media/z"},
    };
    DriveLetters letters;
    for (const Step& step : steps) {
        EXPECT_EQ(lettersof(step.mounted, letters), step.letters);
    }
}

TEST(MountDrives, LettersEndAtZ) {
    std::vector<std::string> points;
    for (int n = 0; n < 30; ++n) {
        points.push_back("/media/m" + std::to_string(n));
    }
    DriveLetters letters;
    const std::string seen = lettersof(points, letters);
    EXPECT_NE(seen.find("Z=/media/m24"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("/media/m25"), std::string::npos) << seen;
    // Once one goes, the first medium left out finds the letter free.
    points.erase(points.begin());
    EXPECT_NE(lettersof(points, letters).find("A=/media/m25"), std::string::npos);
}

class DriveTest : public DiskTest {
  protected:
    void table(const std::string& lines) { writebytes(host("drives.tab"), lines); }
};

TEST_F(DriveTest, TableFileIsReadAtEveryQuery) {
    file("one/a.dat", std::string(1000, 'a'));
    file("one/sub/b.dat", std::string(200, 'b'));
    dir("two");
    table("A\t" + host("one") + "\t5000\t0\nB\t" + host("two") + "\t-1\t1\n");
    set_test_drive_file(host("drives.tab"));
    EXPECT_EQ(dos_diskfree(1), 3800);
    EXPECT_EQ(dos_disksize(1), 5000);
    EXPECT_GT(dos_diskfree(2), 0);
    EXPECT_GT(dos_disksize(2), 0);
    EXPECT_EQ(dos_diskfree(3), -1) << "C: is not in the table";
    EXPECT_EQ(dos_diskfree(27), -1);
    DosFile f;
    EXPECT_EQ(dos_create(f, "B:\\x", 1), ErrWriteProtected);

    table("B\t" + host("two") + "\t-1\t0\n");  // disk A taken out, B unprotected
    EXPECT_EQ(dos_diskfree(1), -1);
    ASSERT_EQ(dos_create(f, "B:\\x", 1), 0);
    EXPECT_EQ(dos_close(f), 0);

    fs::remove_all(host("two"));  // the drive is there, its medium is not
    EXPECT_EQ(dos_diskfree(2), -1);
    std::uint8_t attr = 0;
    EXPECT_EQ(dos_getfattr("B:\\", attr), ErrDriveNotReady);

    fs::remove(host("drives.tab"));
    EXPECT_EQ(dos_disksize(2), -1);
}

TEST_F(DriveTest, AFileLiesOnTheDriveOfTheLongestRootHoldingIt) {
    file("src.dat");
    file("stick/film.mkv");
    file("stick/deep/x.dat");
    dir("other");
    fs::create_symlink(host("stick"), host("other/link"));
    drives({{'C', root, -1, false}, {'A', host("stick"), 1000, false}});
    const struct {
        const char* what;
        std::string path;
        int drive;
    } cases[] = {
        {"a file of C:", host("src.dat"), 3},
        {"a file in A:'s root, which lies inside C:", host("stick/film.mkv"), 1},
        {"deeper on A:", host("stick/deep/x.dat"), 1},
        {"A:'s root itself", host("stick"), 1},
        {"through a link on C: to A:", host("other/link/film.mkv"), 1},
        {"a name not there yet", host("stick/new.dat"), 1},
        {"outside every drive", "/", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dos_drive_holding(c.path), c.drive) << c.what;
    }
}

TEST_F(DriveTest, CurrentDriveHoldsTheWorkingDirectory) {
    file("one/deep/er/x.dat", std::string(300, 'x'));
    drives({{'C', root, -1, false}, {'D', host("one"), 1000, false}});
    const std::string saved = fs::current_path();
    ASSERT_EQ(chdir(host("one/deep").c_str()), 0);
    EXPECT_EQ(dos_diskfree(0), 700);
    EXPECT_EQ(dos_getdir(0), "D:\\deep");
    EXPECT_EQ(dos_getdir(3), "C:\\");
    ASSERT_EQ(chdir(root.c_str()), 0);
    EXPECT_EQ(dos_getdir(0), "C:\\");
    EXPECT_EQ(dos_disksize(0), dos_disksize(3));
    ASSERT_EQ(chdir(saved.c_str()), 0);
}

}  // namespace
