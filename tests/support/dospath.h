#pragma once
// Host paths in the form the program shows and takes on the real drive table.

#include <filesystem>
#include <string>

/// The DOS form of a host path on the real drive table: "C:" and backslashes
/// ("/tmp/tdAb12Cd/FILE.TXT" is "C:\tmp\tdAb12Cd\FILE.TXT", "/" is "C:\").
/// A relative path is taken from the test's own current directory. No 8.3
/// aliases are made: give 8.3 names to what the program must name.
std::string dospath(const std::filesystem::path& host);
