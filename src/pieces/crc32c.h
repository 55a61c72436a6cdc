#pragma once
// CRC32C (Castagnoli, polynomial 0x1EDC6F41, reflected): the checksum of every
// block of a recovery series and of the records that describe it.

#include <cstdint>
#include <span>

namespace tandrel::pieces {

/// The CRC32C of `bytes` in its usual form (register preset to all ones, the
/// result inverted), so "123456789" gives 0xE3069283 and no bytes give 0.
/// Passing the checksum of what came before as `previous` continues it:
/// crc32c(b, crc32c(a)) is the checksum of a followed by b.
std::uint32_t crc32c(std::span<const std::uint8_t> bytes, std::uint32_t previous = 0);

/// True when `record` ends in 4 bytes that are, lowest first, the CRC32C of
/// the bytes before them: how every record of a recovery piece is sealed.
bool crc32c_sealed(std::span<const std::uint8_t> record);

/// The checksum of a followed by b from the checksum of each and the length
/// of b, without the bytes.
std::uint32_t crc32c_combine(std::uint32_t first, std::uint32_t second,
                             std::uint64_t second_length);

}  // namespace tandrel::pieces
