#pragma once
// The test drive table: temporary directories standing for drive letters,
// each with an optional capacity and a read-only flag. Linked into a test
// executable, it takes the place of the platform's drive seam
// (src/platform/drives/driveseam.cpp): while a table is set, the drives are
// those of the table, a capacity makes the free space that capacity minus
// the bytes stored below the directory, a write that would go past it stores
// what fits and fails as on a full medium, and the host may not copy onto
// such a drive inside itself (every byte passes the capacity). A drive with
// a map block size imitates ext2: a file of a capacity's drive takes,
// besides its bytes, the indirect blocks that ext2 gives a file of that many
// blocks. With no table set, the table file named by the environment
// variable TANDREL_TEST_DRIVES is used when there is one, else the host's
// own drives.

#include <cstdint>
#include <string>
#include <vector>

/// A drive of the test table: a host directory standing for a drive letter.
struct TestDrive {
    char letter = 'A';
    std::string directory;           ///< host directory that is the drive's root
    std::int64_t capacity = -1;      ///< bytes the medium holds, -1 for the host's own
    bool read_only = false;          ///< write-protected medium
    std::int64_t largest_file = -1;  ///< the largest file it holds, -1 for no cap of its own
    std::int64_t map_block = -1;     ///< block size of a map kept in data blocks, -1 for none
};

/// The indirect blocks ext2 gives a file of `data` blocks, `per` block
/// numbers to a block: 12 direct, then single, double and triple indirect.
std::int64_t ext2_map_blocks(std::int64_t data, std::int64_t per);

/// The drive table becomes `drives` (C: included if listed).
void set_test_drives(std::vector<TestDrive> drives);
/// The drive table is read from this file at every drive query, one drive a
/// line: letter, TAB, directory, then optionally TAB, capacity (empty or -1:
/// the host's own), TAB, 0 or 1 for read-only and TAB, the largest file it
/// holds (empty or -1: no cap of its own) and TAB, the block size of a file
/// system that keeps a file's block map in its data blocks as ext2 does
/// (empty or -1: none, as on FAT). The letter '*' stands for a
/// mounted medium that the platform gives its letter, in the order of the
/// file, as it gives them to the host's mounted media: stable while it stays
/// in the file, freed when it leaves it.
void set_test_drive_file(std::string path);
