#include "testdrives.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/driveseam.h"
#include "platform/hostpath.h"
#include "platform/platform.h"
#include "storedbytes.h"

namespace {

/// A drive of the table as the platform sees it, with what it does not see.
struct TableDrive {
    Drive drive;
    std::int64_t capacity = -1;
    std::int64_t largestfile = -1;
};

/// The drive table tests put in place of the host's.
struct TestTable {
    bool active = false;
    std::string file;  ///< read at every query when not empty
    std::vector<TableDrive> drives;
};

/// The table named by TANDREL_TEST_DRIVES, when it is set.
TestTable fromenvironment() {
    TestTable table;
    if (const char* file = std::getenv("TANDREL_TEST_DRIVES"); file != nullptr && *file != '\0') {
        table.active = true;
        table.file = hostabsolute(file);
    }
    return table;
}

TestTable& testtable() {
    static TestTable table = fromenvironment();
    return table;
}

/// The directory with its links resolved, as the working directory reads;
/// a directory that is not there (no medium) as written.
std::string rootof(const std::string& directory) {
    char resolved[PATH_MAX];
    return realpath(directory.c_str(), resolved) != nullptr ? std::string(resolved)
                                                            : hostabsolute(directory);
}

TableDrive drivefrom(const TestDrive& test) {
    const char letter = static_cast<char>(asciiupper(std::string(1, test.letter))[0]);
    return {Drive{letter, rootof(test.directory), test.readonly}, test.capacity, test.largestfile};
}

std::int64_t bytesfield(const std::string& field) {
    return field.empty() ? -1 : std::strtoll(field.c_str(), nullptr, 10);
}

/// One line of the table file: letter, TAB, directory, TAB, capacity, TAB,
/// 0 or 1, TAB, largest file.
bool parseline(const std::string& line, TestDrive& drive) {
    std::istringstream in(line);
    std::string letter, directory, capacity, readonly, largestfile;
    if (!std::getline(in, letter, '\t') || letter.size() != 1 ||
        !std::getline(in, directory, '\t') || directory.empty()) {
        return false;
    }
    std::getline(in, capacity, '\t');
    std::getline(in, readonly, '\t');
    std::getline(in, largestfile, '\t');
    drive.letter = letter[0];
    drive.directory = directory;
    drive.capacity = bytesfield(capacity);
    drive.readonly = !readonly.empty() && readonly[0] == '1';
    drive.largestfile = bytesfield(largestfile);
    return true;
}

/// The media of the file without a letter get theirs as the platform gives
/// mounted media their letters, stable for as long as the program runs.
void lettermedia(std::vector<TableDrive>& drives) {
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
    for (const Drive& drive : giveletters(media, letters, taken)) {
        for (const TableDrive& entry : unlettered) {
            if (entry.drive.root == drive.root) {
                drives.push_back({drive, entry.capacity, entry.largestfile});
            }
        }
    }
}

std::vector<TableDrive> readtablefile(const std::string& file) {
    std::vector<TableDrive> drives;
    std::ifstream in(file);
    TestDrive drive;
    for (std::string line; std::getline(in, line);) {
        if (parseline(line, drive)) {
            drives.push_back(drivefrom(drive));
        }
    }
    lettermedia(drives);
    return drives;
}

/// The table as it is now.
std::vector<TableDrive> tabledrives() {
    const TestTable& table = testtable();
    return table.file.empty() ? table.drives : readtablefile(table.file);
}

/// The table's own entry for `drive`: its capacity and largest file, -1 each
/// for the host's own (or no table).
TableDrive entryof(const Drive& drive) {
    if (testtable().active) {
        for (const TableDrive& entry : tabledrives()) {
            if (entry.drive.letter == drive.letter && entry.drive.root == drive.root) {
                return entry;
            }
        }
    }
    return {drive, -1, -1};
}

std::int64_t capacityof(const Drive& drive) {
    return entryof(drive).capacity;
}

}  // namespace

void set_test_drives(std::vector<TestDrive> drives) {
    TestTable& table = testtable();
    table.active = true;
    table.file.clear();
    table.drives.clear();
    for (const TestDrive& drive : drives) {
        table.drives.push_back(drivefrom(drive));
    }
}

void set_test_drive_file(std::string path) {
    TestTable& table = testtable();
    table.active = true;
    table.file = hostabsolute(path);
    table.drives.clear();
}

// The drive seam of the platform (platform/driveseam.h).

std::vector<Drive> drivetable() {
    if (!testtable().active) {
        return mounteddrives();
    }
    std::vector<Drive> drives;
    for (const TableDrive& entry : tabledrives()) {
        drives.push_back(entry.drive);
    }
    return drives;
}

DriveSpace drivespace(const Drive& drive) {
    DriveSpace space = hostspace(drive.root);
    const TableDrive entry = entryof(drive);
    if (space.size < 0) {
        return space;
    }
    if (entry.largestfile >= 0) {
        space.largestfile = entry.largestfile;
    }
    if (entry.capacity >= 0) {
        space.free = std::max<std::int64_t>(0, entry.capacity - storedbytes(drive.root));
        space.size = entry.capacity;
    }
    return space;
}

int writeat(int fd, const Drive& drive, std::int64_t offset, const char* data, std::size_t size,
            std::size_t& stored) {
    const std::int64_t capacity = capacityof(drive);
    struct stat st {};
    if (capacity < 0 || fstat(fd, &st) != 0) {
        return writeall(fd, offset, data, size, stored);
    }
    // Only what leaves the stored bytes within the capacity reaches the file.
    const std::int64_t room = std::max<std::int64_t>(0, capacity - storedbytes(drive.root));
    const std::int64_t end = static_cast<std::int64_t>(st.st_size) + room;
    const auto fits = static_cast<std::size_t>(
        std::clamp<std::int64_t>(end - offset, 0, static_cast<std::int64_t>(size)));
    const int err = writeall(fd, offset, data, fits, stored);
    return err != ErrNone ? err : stored < size ? ErrDiskWrite : ErrNone;
}
