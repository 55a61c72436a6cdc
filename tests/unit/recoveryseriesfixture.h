#pragma once
// A recovery series written into a temporary directory as a cut writes one:
// data pieces of chosen lengths holding seeded bytes, their recovery pieces
// coded by the engine from the piece files, and the manifest.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pieces/manifest.h"
#include "tempdir.h"

namespace recoveryfixture {

struct SeriesOnDisk {
    TempDir dir;
    std::string base = "film";
    std::string original;               ///< the bytes the series holds
    std::vector<std::int64_t> lengths;  ///< of the data pieces
    int recovery = 0;                   ///< M
    tandrel::pieces::Manifest manifest;

    std::filesystem::path data_path(int number) const;      ///< piece 1 .. k
    std::filesystem::path recovery_path(int number) const;  ///< recovery piece 1 .. M
    /// The bytes of every piece file, data then recovery, as written.
    std::vector<std::string> files;
};

/// Writes the series; `memory` is the encoder's budget (small ones make it
/// code in slices of blocks).
void write_series(SeriesOnDisk& series, const std::vector<std::int64_t>& lengths, int recovery,
                  std::int64_t memory = 32 << 20, unsigned seed = 7);

/// The SHA-256 of `bytes` as 64 lower-case hex digits.
std::string sha256_hex(const std::string& bytes);

/// Overwrites `count` bytes at `at` of the file with zeros (or with `byte`).
void overwrite(const std::filesystem::path& file, std::int64_t at, std::int64_t count,
               char byte = 0);

/// Gives every recovery piece `base`.pa1 ... .pa9 in `dir` the manifest it
/// carries as `change` leaves it, sealed anew: a manifest sound in every
/// respect that says what `change` made it say.
void rewrite_manifests(const std::filesystem::path& dir, const std::string& base,
                       const std::function<void(tandrel::pieces::Manifest&)>& change);

/// Changes the byte at `at` of the file, and the 4 bytes after it, so that
/// the CRC32C of the block [block_at, block_at + block_length) that holds
/// them stays what it was: damage that no block checksum sees.
void damage_unseen(const std::filesystem::path& file, std::int64_t block_at,
                   std::int64_t block_length, std::int64_t at);

}  // namespace recoveryfixture
