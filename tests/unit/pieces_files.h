#pragma once
// Scratch drives and whole-file helpers shared by the piece tests.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "consolefeed.h"
#include "platform/platform.h"

/// A fresh host directory, removed again with the object.
struct ScratchDir {
    std::filesystem::path path;

    ScratchDir() {
        std::string name = (std::filesystem::temp_directory_path() / "pieces.XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) {
            std::abort();
        }
        path = name;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    /// The host path of a name inside the directory.
    std::filesystem::path operator/(std::string_view name) const { return path / name; }
};

/// The whole contents of a host file; empty when it cannot be read.
inline std::string readfile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Makes a host file hold exactly `bytes`.
inline void writefile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// `count` bytes that never repeat with a period of a block, so that a byte
/// taken from the wrong place shows.
inline std::string patternbytes(std::int64_t count, unsigned seed = 1) {
    std::string bytes(static_cast<std::size_t>(count), '\0');
    std::uint32_t state = 2463534242u ^ seed;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

/// Feeds ENTER to the console and sends what it shows to standard error,
/// where a death test can match it (the program ends without exit handlers).
inline void consoletostderr() {
    con_use_test_io("\n", nullptr);
    dup2(STDERR_FILENO, STDOUT_FILENO);
}
