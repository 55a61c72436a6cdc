// Whole files read back for comparison.
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "scenario.h"

std::string readbytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << file;
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
