#pragma once
// A temporary directory mapped as drive A: for the disk service tests.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "readbytes.h"
#include "tempdir.h"
#include "testdrives.h"

namespace fs = std::filesystem;

class DiskTest : public ::testing::Test {
  protected:
    void SetUp() override { drives({TestDrive{'A', root, -1, false}}); }
    void TearDown() override { set_test_drives({}); }

    /// The drive table becomes `table`.
    void drives(std::vector<TestDrive> table) { set_test_drives(std::move(table)); }
    /// The host path of a name below the drive's root.
    std::string host(std::string_view relative) const { return root + "/" + std::string(relative); }
    /// Writes a file below the root (directories made as needed).
    std::string file(std::string_view relative, std::string_view bytes = "data") const {
        const std::string path = host(relative);
        fs::create_directories(fs::path(path).parent_path());
        writebytes(path, bytes);
        return path;
    }
    /// Makes a directory below the root.
    std::string dir(std::string_view relative) const {
        fs::create_directories(host(relative));
        return host(relative);
    }
    TempDir tmp;
    /// The host directory of drive A:.
    std::string root = tmp.path().string();
};
