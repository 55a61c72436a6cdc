/*
 * Builds recovery records in memory, with no files behind them. A manifest is filled in first, and
 * a whole piece is then laid out from it as header, filler data and trailer. Tests can write a
 * wrong value into such bytes and seal them again, so that a reader gets past the checksum to the
 * value itself.
 */
#include "recoverysample.h"

#include <algorithm>

#include "pattern.h"
#include "pieces/crc32c.h"
#include "pieces/recoverylayout.h"
#include "pieces/recoverypiece.h"

namespace recoverysample {

using namespace tandrel::pieces;

Manifest manifest(const std::vector<std::int64_t>& lengths, int recovery, const std::string& name) {
    Manifest m;
    m.original_name = name;
    m.recovery_pieces = recovery;
    m.block_size = block_size_for(recovery_data_length(lengths));
    for (std::size_t j = 0; j < lengths.size(); ++j) {
        DataPieceEntry entry;
        entry.length = lengths[j];
        m.original_size += lengths[j];
        // The length is given explicitly: 10 bytes here, 4 of version text and 1 flag byte make
        // 15. The flag is added as a char, so a zero flag is kept and not taken for the end of a
        // string.
        const std::string header = std::string("\x08TANDRELX\x04", 10) + "3.0 " +
                                   (j + 1 == lengths.size() ? '\x01' : '\x00');
        std::copy(header.begin(), header.end(), entry.header.begin());
        entry.sha256.fill(static_cast<std::uint8_t>(j + 1));
        m.pieces.push_back(entry);
    }
    m.original_sha256.fill(0xA5);
    const std::int64_t stripes = m.stripes();
    // Checksums lie row by row, data pieces first and recovery pieces after them, so stripe i of
    // row r is entry r * stripes + i. Recovery rows are as long as the longest data piece.
    for (std::size_t row = 0; row < lengths.size() + static_cast<std::size_t>(recovery); ++row) {
        const std::int64_t length = row < lengths.size() ? lengths[row] : m.longest();
        for (std::int64_t i = 0; i < stripes; ++i) {
            const bool holds = block_length(length, m.block_size, i) > 0;
            // The low bit is forced on because 0 marks a block beyond the end of a shorter piece.
            m.checksums.push_back(
                holds ? static_cast<std::uint32_t>(0x9E3779B1u *
                                                   (row * 7919 + static_cast<std::size_t>(i) + 1)) |
                            1u
                      : 0);
        }
    }
    return m;
}

std::vector<std::uint8_t> piece(const Manifest& manifest, int number) {
    const auto header = recovery_header_bytes({number, manifest.recovery_pieces});
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    // Seeded by the number so that pieces differ; these bytes are not coded from any data pieces.
    const std::string data = seededbytes(manifest.longest(), static_cast<unsigned>(number));
    bytes.insert(bytes.end(), data.begin(), data.end());
    const auto trailer = recovery_trailer_bytes(manifest);
    bytes.insert(bytes.end(), trailer.begin(), trailer.end());
    return bytes;
}

// Overwrites bytes that must already be there: 0x0102 with width 4 becomes 02 01 00 00.
void put(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// `end` is clamped before `size`, so the defaults cover the whole vector. The record needs at
// least 4 bytes. With end 100 and size 20, the CRC of bytes 80 to 95 goes into 96 to 99.
void reseal(std::vector<std::uint8_t>& bytes, std::size_t end, std::size_t size) {
    end = std::min(end, bytes.size());
    size = std::min(size, end);
    const auto record = std::span(bytes).subspan(end - size, size);
    put(bytes, end - 4, crc32c(record.first(size - 4)), 4);
}

}  // namespace recoverysample

namespace tandrel::pieces {

void PrintTo(FormatFault fault, std::ostream* out) {
    // Indexed by the enum's value, so the names must stand in the order of its members.
    static const char* const names[] = {"None",    "Truncated", "WrongMagic",  "UnknownVersion",
                                        "Damaged", "BadValue",  "Inconsistent"};
    *out << names[static_cast<int>(fault)];
}

}  // namespace tandrel::pieces
