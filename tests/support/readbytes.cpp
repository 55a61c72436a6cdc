// Files written and read back for comparison.
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "readbytes.h"

std::string readbytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << file;
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string readat(const std::filesystem::path& file, std::int64_t from, std::int64_t size) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(from);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), size);
    // gcount is what the last read really got: 4 bytes asked for at offset 8 of a 10-byte file
    // give 2, and a file that did not open gives 0 and so an empty string.
    return bytes.substr(0, static_cast<std::size_t>(in.gcount()));
}

std::int64_t filesize(const std::filesystem::path& file) {
    // With an error code file_size does not throw, so a missing file becomes -1 instead of ending
    // the test.
    std::error_code err;
    const auto size = std::filesystem::file_size(file, err);
    return err ? -1 : static_cast<std::int64_t>(size);
}

void overwritebytes(const std::filesystem::path& file, std::int64_t at, std::string_view bytes) {
    // Opening with in and out together neither empties the file nor creates a missing one.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    f.close();
    if (!f) {
        ADD_FAILURE() << "cannot write over " << file;
    }
}

void writebytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check, as buffered bytes may fail to reach the file only when they are
    // flushed.
    out.close();
    if (!out) {
        ADD_FAILURE() << "cannot write " << file;
    }
}
