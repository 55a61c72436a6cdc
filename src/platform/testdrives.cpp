#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/drivetable.h"
#include "platform/hostpath.h"
#include "platform/platform.h"

namespace {

/// The drive table tests put in place of the host's.
struct TestTable {
    bool active = false;
    std::string file;  ///< read at every query when not empty
    std::vector<Drive> drives;
};

TestTable& testtable() {
    static TestTable table;
    return table;
}

/// The directory with its links resolved, as the working directory reads;
/// a directory that is not there (no medium) as written.
std::string rootof(const std::string& directory) {
    char resolved[PATH_MAX];
    return realpath(directory.c_str(), resolved) != nullptr ? std::string(resolved)
                                                            : hostabsolute(directory);
}

Drive drivefrom(const TestDrive& test) {
    const char letter = static_cast<char>(asciiupper(std::string(1, test.letter))[0]);
    return Drive{letter, rootof(test.directory), test.capacity, test.readonly};
}

/// One line of the table file: letter, TAB, directory, TAB, capacity, TAB, 0 or 1.
bool parseline(const std::string& line, TestDrive& drive) {
    std::istringstream in(line);
    std::string letter, directory, capacity, readonly;
    if (!std::getline(in, letter, '\t') || letter.size() != 1 ||
        !std::getline(in, directory, '\t') || directory.empty()) {
        return false;
    }
    std::getline(in, capacity, '\t');
    std::getline(in, readonly, '\t');
    drive.letter = letter[0];
    drive.directory = directory;
    drive.capacity = capacity.empty() ? -1 : std::strtoll(capacity.c_str(), nullptr, 10);
    drive.readonly = !readonly.empty() && readonly[0] == '1';
    return true;
}

std::vector<Drive> readtablefile(const std::string& file) {
    std::vector<Drive> drives;
    std::ifstream in(file);
    TestDrive drive;
    for (std::string line; std::getline(in, line);) {
        if (parseline(line, drive)) {
            drives.push_back(drivefrom(drive));
        }
    }
    return drives;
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

bool testdrives(std::vector<Drive>& drives) {
    const TestTable& table = testtable();
    if (!table.active) {
        return false;
    }
    drives = table.file.empty() ? table.drives : readtablefile(table.file);
    return true;
}
