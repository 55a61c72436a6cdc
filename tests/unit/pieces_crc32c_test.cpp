#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pattern.h"
#include "pieces/crc32c.h"

using namespace tandrel::pieces;

namespace {

std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

// The check value of the polynomial and the iSCSI test vectors: the usual
// form of the checksum, not ISA-L's raw register.
TEST(Crc32c, KnownValues) {
    std::vector<std::uint8_t> counting(32);
    for (std::size_t i = 0; i < counting.size(); ++i) {
        counting[i] = static_cast<std::uint8_t>(i);
    }
    const struct {
        std::vector<std::uint8_t> bytes;
        std::uint32_t crc;
    } cases[] = {
        {{}, 0},
        {{'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0xE3069283u},
        {std::vector<std::uint8_t>(32, 0x00), 0x8A9136AAu},
        {std::vector<std::uint8_t>(32, 0xFF), 0x62A8AB43u},
        {counting, 0x46DD794Eu},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(crc32c(c.bytes), c.crc) << c.bytes.size() << " bytes";
    }
}

TEST(Crc32c, ContinuesFromTheChecksumOfWhatCameBefore) {
    const std::string data = seededbytes(300, 3);
    const std::uint32_t whole = crc32c(bytes_of(data));
    for (std::size_t split = 0; split <= data.size(); ++split) {
        const auto all = bytes_of(data);
        EXPECT_EQ(crc32c(all.subspan(split), crc32c(all.first(split))), whole) << "split " << split;
    }
}

TEST(Crc32c, CombinesTwoChecksumsWithoutTheBytes) {
    const struct {
        std::size_t first, second;
    } cases[] = {{0, 0}, {0, 5}, {5, 0}, {1, 1}, {4096, 4096}, {3, 4097}, {10000, 1}};
    for (const auto& c : cases) {
        const std::string a = seededbytes(static_cast<std::int64_t>(c.first), 1);
        const std::string b = seededbytes(static_cast<std::int64_t>(c.second), 2);
        EXPECT_EQ(crc32c_combine(crc32c(bytes_of(a)), crc32c(bytes_of(b)), b.size()),
                  crc32c(bytes_of(a + b)))
            << c.first << " + " << c.second;
    }
}

// ISA-L takes the length as an int: a buffer of 4 GiB or more must still be
// checked whole. The buffer is one patterned stretch of 2 MiB mapped again
// and again, so that it takes no memory, and its checksum follows from the
// stretch's by the combination rule.
TEST(Crc32c, BufferLongerThanAnIntHolds) {
    constexpr std::size_t Stretch = std::size_t{2} << 20;
    constexpr std::size_t Stretches = 2049;  // 4 GiB and 2 MiB
    const std::string pattern = seededbytes(Stretch, 6);
    const int fd = memfd_create("crc32c", 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, pattern.data(), Stretch), static_cast<ssize_t>(Stretch));
    auto* start =
        static_cast<std::uint8_t*>(mmap(nullptr, Stretch * Stretches, PROT_NONE,
                                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0));
    ASSERT_NE(start, MAP_FAILED);
    for (std::size_t i = 0; i < Stretches; ++i) {
        ASSERT_NE(mmap(start + i * Stretch, Stretch, PROT_READ, MAP_SHARED | MAP_FIXED, fd, 0),
                  MAP_FAILED);
    }
    close(fd);
    const std::uint32_t one = crc32c(bytes_of(pattern));
    std::uint32_t expected = 0;
    for (std::size_t i = 0; i < Stretches; ++i) {
        expected = crc32c_combine(expected, one, Stretch);
    }
    EXPECT_EQ(crc32c({start, Stretch * Stretches}), expected);
    munmap(start, Stretch * Stretches);
}

TEST(Crc32c, SealedRecordEndsInTheChecksumOfItsOtherBytes) {
    std::vector<std::uint8_t> record = {'1', '2', '3',  '4',  '5',  '6', '7',
                                        '8', '9', 0x83, 0x92, 0x06, 0xE3};
    EXPECT_TRUE(crc32c_sealed(record));
    EXPECT_TRUE(crc32c_sealed(std::vector<std::uint8_t>{0, 0, 0, 0}));  // no bytes, checksum 0
    EXPECT_FALSE(crc32c_sealed(std::vector<std::uint8_t>{0, 0, 0}));
    for (std::size_t at = 0; at < record.size(); ++at) {
        record[at] ^= 0x04;
        EXPECT_FALSE(crc32c_sealed(record)) << at;
        record[at] ^= 0x04;
    }
}
