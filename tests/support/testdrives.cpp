#include "testdrives.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/dos/namematch.h"
#include "platform/drives/absolutepath.h"
#include "platform/drives/driveseam.h"
#include "platform/program/program.h"
#include "storedbytes.h"

using namespace tandrel::platform;

namespace {

/// A drive of the table as the platform sees it, with what it does not see.
struct TableDrive {
    Drive drive;
    std::int64_t capacity = -1;
    std::int64_t largest_file = -1;
    std::int64_t map_block = -1;
};

/// The drive table tests put in place of the host's.
struct TestTable {
    bool active = false;
    std::string file;  ///< read at every query when not empty
    std::vector<TableDrive> drives;
};

/// The table named by TANDREL_TEST_DRIVES, when it is set.
TestTable from_environment() {
    TestTable table;
    if (const char* file = std::getenv("TANDREL_TEST_DRIVES"); file != nullptr && *file != '\0') {
        table.active = true;
        table.file = host_absolute(file);
    }
    return table;
}

TestTable& test_table() {
    static TestTable table = from_environment();
    return table;
}

/// The directory with its links resolved, as the working directory reads;
/// a directory that is not there (no medium) as written.
std::string root_of(const std::string& directory) {
    char resolved[PATH_MAX];
    return realpath(directory.c_str(), resolved) != nullptr ? std::string(resolved)
                                                            : host_absolute(directory);
}

TableDrive drive_from(const TestDrive& test) {
    const char letter = static_cast<char>(ascii_upper(std::string(1, test.letter))[0]);
    return {Drive{letter, root_of(test.directory), test.read_only}, test.capacity,
            test.largest_file, test.map_block};
}

std::int64_t bytes_field(const std::string& field) {
    return field.empty() ? -1 : std::strtoll(field.c_str(), nullptr, 10);
}

/// One line of the table file: letter, TAB, directory, TAB, capacity, TAB,
/// 0 or 1, TAB, largest file, TAB, map block size.
bool parse_line(const std::string& line, TestDrive& drive) {
    std::istringstream in(line);
    std::string letter, directory, capacity, readonly, largest_file, map_block;
    if (!std::getline(in, letter, '\t') || letter.size() != 1 ||
        !std::getline(in, directory, '\t') || directory.empty()) {
        return false;
    }
    std::getline(in, capacity, '\t');
    std::getline(in, readonly, '\t');
    std::getline(in, largest_file, '\t');
    std::getline(in, map_block, '\t');
    drive.letter = letter[0];
    drive.directory = directory;
    drive.capacity = bytes_field(capacity);
    drive.read_only = !readonly.empty() && readonly[0] == '1';
    drive.largest_file = bytes_field(largest_file);
    drive.map_block = bytes_field(map_block);
    return true;
}

/// The media of the file without a letter get theirs as the platform gives
/// mounted media their letters, stable for as long as the program runs.
void letter_media(std::vector<TableDrive>& drives) {
    static DriveLetters letters;
    std::string taken;
    std::vector<Drive> media;
    std::vector<TableDrive> unlettered;
    for (const TableDrive& entry : drives) {
        if (entry.drive.letter == '*') {
            media.push_back(entry.drive);
            unlettered.push_back(entry);
        } else {
            taken += entry.drive.letter;
        }
    }
    std::erase_if(drives, [](const TableDrive& entry) { return entry.drive.letter == '*'; });
    for (const Drive& drive : give_letters(media, letters, taken)) {
        for (const TableDrive& entry : unlettered) {
            if (entry.drive.root == drive.root) {
                drives.push_back({drive, entry.capacity, entry.largest_file, entry.map_block});
            }
        }
    }
}

std::vector<TableDrive> read_table_file(const std::string& file) {
    std::vector<TableDrive> drives;
    std::ifstream in(file);
    TestDrive drive;
    for (std::string line; std::getline(in, line);) {
        if (parse_line(line, drive)) {
            drives.push_back(drive_from(drive));
        }
    }
    letter_media(drives);
    return drives;
}

/// The table as it is now.
std::vector<TableDrive> table_drives() {
    const TestTable& table = test_table();
    return table.file.empty() ? table.drives : read_table_file(table.file);
}

/// The table's own entry for `drive`: its capacity, largest file and map
/// block size, -1 each for the host's own (or no table).
TableDrive entry_of(const Drive& drive) {
    if (test_table().active) {
        for (const TableDrive& entry : table_drives()) {
            if (entry.drive.letter == drive.letter && entry.drive.root == drive.root) {
                return entry;
            }
        }
    }
    return {drive, -1, -1, -1};
}

std::int64_t ceil_div(std::int64_t a, std::int64_t b) {
    return (a + b - 1) / b;
}

/// The bytes a file of `size` bytes takes on `entry`'s medium: its bytes and,
/// with a map block size, its indirect blocks.
std::int64_t taken_bytes(const TableDrive& entry, std::int64_t size) {
    if (entry.map_block <= 0) {
        return size;
    }
    return size +
           entry.map_block * ext2_map_blocks(ceil_div(size, entry.map_block), entry.map_block / 4);
}

}  // namespace

std::int64_t ext2_map_blocks(std::int64_t data, std::int64_t per) {
    std::int64_t rest = data - 12;
    if (rest <= 0) {
        return 0;
    }
    std::int64_t blocks = 1;
    rest -= per;
    if (rest <= 0) {
        return blocks;
    }
    blocks += 1 + ceil_div(std::min(rest, per * per), per);
    rest -= per * per;
    if (rest <= 0) {
        return blocks;
    }
    return blocks + 1 + ceil_div(rest, per * per) + ceil_div(rest, per);
}

void set_test_drives(std::vector<TestDrive> drives) {
    TestTable& table = test_table();
    table.active = true;
    table.file.clear();
    table.drives.clear();
    for (const TestDrive& drive : drives) {
        table.drives.push_back(drive_from(drive));
    }
}

void set_test_drive_file(std::string path) {
    TestTable& table = test_table();
    table.active = true;
    table.file = host_absolute(path);
    table.drives.clear();
}

// The drive seam of the platform (platform/drives/driveseam.h).

namespace tandrel::platform {

std::vector<Drive> drive_table() {
    if (!test_table().active) {
        return mounted_drives();
    }
    std::vector<Drive> drives;
    for (const TableDrive& entry : table_drives()) {
        drives.push_back(entry.drive);
    }
    return drives;
}

DriveSpace drive_space(const Drive& drive) {
    DriveSpace space = host_space(drive.root);
    const TableDrive entry = entry_of(drive);
    if (space.size < 0) {
        return space;
    }
    if (entry.largest_file >= 0) {
        space.largest_file = entry.largest_file;
    }
    if (test_table().active) {
        // A drive of the table maps its files as its own column says, not as
        // the host's file system under its directory does.
        space.map_block = entry.map_block;
    }
    if (entry.capacity >= 0) {
        space.free = std::max<std::int64_t>(0, entry.capacity - stored_bytes(drive.root));
        space.size = entry.capacity;
    }
    return space;
}

int drive_write(int fd, const Drive& drive, std::int64_t offset, const char* data, std::size_t size,
                std::size_t& stored) {
    const TableDrive entry = entry_of(drive);
    struct stat st {};
    if (entry.capacity < 0 || fstat(fd, &st) != 0) {
        return write_all(fd, offset, data, size, stored);
    }
    // Only what leaves the stored bytes, and the file's map, within the
    // capacity reaches the file.
    const auto now = static_cast<std::int64_t>(st.st_size);
    const std::int64_t room = std::max<std::int64_t>(0, entry.capacity - stored_bytes(drive.root));
    const auto takes = [&](std::int64_t count) {
        return taken_bytes(entry, std::max(now, offset + count)) - now <= room;
    };
    std::int64_t low = 0;
    std::int64_t high = static_cast<std::int64_t>(size);
    while (low < high) {
        const std::int64_t mid = low + (high - low + 1) / 2;
        if (takes(mid)) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    const auto fits = static_cast<std::size_t>(low);
    const int err = write_all(fd, offset, data, fits, stored);
    return err != 0 ? err : stored < size ? ENOSPC : 0;
}

bool direct_copy(const Drive& drive) {
    // A copy inside the host would pass by the capacity.
    return entry_of(drive).capacity < 0;
}

}  // namespace tandrel::platform
