// Drive letters stay put while the program runs: a mounted medium keeps its
// letter when another one goes, and a letter whose medium went away is the
// first one a newly mounted medium gets, so that a disk cut that swaps the
// stick in B: writes its next piece onto the new stick, never onto another.
#include "cut_steps.h"

using namespace cutsteps;

namespace {

TEST(FaultLetters, AStickSwappedInBKeepsTheLetterAndTheOthersKeepTheirs) {
    TempDir tmp;
    tmp.patterned("SRC.DAT", 3000);
    const fs::path first = tmp.dir("STICK1");
    const fs::path second = tmp.dir("STICK2");
    const fs::path third = tmp.file("STICK3/OTHER.DAT", "the user's other files");
    const fs::path fresh = tmp.dir("NEW");
    Scenario s = Scenario::withDriveC(tmp.path());
    // Mounted in this order: A:, B:, D:.
    s.mount(first, 2000);
    s.mount(second, 2000);
    s.mount(third.parent_path(), 2000);
    startcut(s, "C:\\SRC.DAT", '1');
    diskdrive(s, 'B', "");
    s.expect("Insert new disk and push <<ENTER>>");
    s.line("");
    s.expect("B:\\SRC.pr1\nCreating header...\nCopying ");
    s.expect("Insert new disk and <<ENTER>>");
    // The stick in B: is taken out and a new one put in.
    s.unmount(second);
    s.mount(fresh, 2000);
    s.line("");
    s.expect("B:\\SRC.pr2\nCreating header...\nCopying ");
    s.expect("Successfull end of cutting...");
    endcut(s);
    EXPECT_TRUE(fs::exists(second / "SRC.pr1"));
    ASSERT_TRUE(fs::exists(fresh / "SRC.pr2"));
    EXPECT_EQ(readbytes(fresh / "SRC.pr2").substr(0, 15), header(true));
    EXPECT_TRUE(fs::is_empty(first));
    EXPECT_EQ(std::distance(fs::directory_iterator(third.parent_path()), fs::directory_iterator()),
              1);
    EXPECT_EQ(readbytes(third), "the user's other files");
}

}  // namespace
