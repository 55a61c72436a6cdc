#include "pieces/crc32c.h"

#include <isa-l/crc.h>

#include <algorithm>
#include <climits>

namespace tandrel::pieces {
namespace {

// The reflected polynomial, as the bits of a register shifted to the right.
constexpr std::uint32_t Reflected = 0x82F63B78u;

// a * b modulo the polynomial, both reflected (bit 31 is x^0).
std::uint32_t multiply(std::uint32_t a, std::uint32_t b) {
    std::uint32_t product = 0;
    for (std::uint32_t bit = 0x80000000u; bit != 0; bit >>= 1) {
        if (a & bit) {
            product ^= b;
        }
        b = (b & 1) ? (b >> 1) ^ Reflected : b >> 1;
    }
    return product;
}

// x^(8 * bytes) modulo the polynomial, by squaring.
std::uint32_t shift_of(std::uint64_t bytes) {
    std::uint32_t result = 0x80000000u;  // x^0
    std::uint32_t power = 0x00800000u;   // x^8: one byte
    for (; bytes != 0; bytes >>= 1) {
        if (bytes & 1) {
            result = multiply(result, power);
        }
        power = multiply(power, power);
    }
    return result;
}

}  // namespace

std::uint32_t crc32c(std::span<const std::uint8_t> bytes, std::uint32_t previous) {
    // ISA-L's routine keeps the register as it is given; the usual form
    // inverts it on the way in and out. Its length is an int: long buffers
    // go through in slices.
    constexpr std::size_t Slice = std::size_t{1} << 30;
    static_assert(Slice <= INT_MAX);
    std::uint32_t crc = ~previous;
    while (!bytes.empty()) {
        const std::size_t count = std::min(bytes.size(), Slice);
        crc = crc32_iscsi(const_cast<std::uint8_t*>(bytes.data()), static_cast<int>(count), crc);
        bytes = bytes.subspan(count);
    }
    return ~crc;
}

bool crc32c_sealed(std::span<const std::uint8_t> record) {
    if (record.size() < 4) {
        return false;
    }
    const auto seal = record.last(4);
    const std::uint32_t stored =
        seal[0] | seal[1] << 8 | seal[2] << 16 | static_cast<std::uint32_t>(seal[3]) << 24;
    return crc32c(record.first(record.size() - 4)) == stored;
}

std::uint32_t crc32c_combine(std::uint32_t first, std::uint32_t second,
                             std::uint64_t second_length) {
    return multiply(shift_of(second_length), first) ^ second;
}

}  // namespace tandrel::pieces
