#pragma once
// Sound recovery series of a chosen shape, for the tests of the recovery
// records: the manifest a cut would write, and a whole recovery piece.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "pieces/manifest.h"

namespace recoverysample {

/// The manifest of data pieces of `lengths` data bytes with `recovery`
/// recovery pieces: block size by the rule, headers as a cut writes them,
/// distinct hashes, a nonzero checksum for every block that holds bytes.
tandrel::pieces::Manifest manifest(const std::vector<std::int64_t>& lengths, int recovery,
                                   const std::string& name = "film.mkv");

/// Recovery piece `number` of the series of `manifest`: its header, data of
/// the longest piece's length (patterned) and its trailer.
std::vector<std::uint8_t> piece(const tandrel::pieces::Manifest& manifest, int number);

/// A field written over in a record, and the fault a reader must find.
struct Damage {
    std::size_t at;
    std::uint64_t value;
    int width;
    tandrel::pieces::FormatFault fault;
    const char* what;
};

/// Writes `value` as `width` little-endian bytes at `at` of `bytes`.
void put(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value, int width);

/// Makes the last four bytes of the record of `size` bytes that ends at
/// `end` of `bytes` the CRC32C of its others again, as a writer that put a
/// wrong field in would have left them; the whole of `bytes` by default.
void reseal(std::vector<std::uint8_t>& bytes, std::size_t end = SIZE_MAX,
            std::size_t size = SIZE_MAX);

}  // namespace recoverysample

namespace tandrel::pieces {
/// The fault's name in test messages.
void PrintTo(FormatFault fault, std::ostream* out);
}  // namespace tandrel::pieces
