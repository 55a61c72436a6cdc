/*
 * Checks the byte form of a manifest, both that it survives a round trip and that unsound bytes
 * are refused with the right fault. The form is a fixed part of 72 bytes, 56 bytes for each data
 * piece, a table of 4-byte block checksums, the original name and a closing 4-byte checksum over
 * what precedes it. manifest_bytes writes it, parse_manifest reads it back, and check_manifest
 * judges a manifest in memory. Tests of a field's contents change bytes and then reseal them,
 * since otherwise the closing checksum would refuse the record and the field would go untested.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pieces/crc32c.h"
#include "pieces/manifest.h"
#include "recoverysample.h"

using namespace tandrel::pieces;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Offsets of the fields in the byte form.
constexpr std::size_t Entries = 72;

// Three pieces of 3, 2 and 1 blocks (the last one short) and two recovery pieces.
Manifest three_pieces() {
    // With blocks of 4096 bytes the longest piece sets 3 stripes, and the 3 + 2 pieces make 5
    // checksum rows.
    return recoverysample::manifest({3 * 4096, 2 * 4096, 100}, 2);
}

}  // namespace

TEST(Manifest, RoundTripsThroughItsBytes) {
    std::vector<std::int64_t> many;
    for (int j = 0; j < 99; ++j) {
        many.push_back(100000 + 1000 * j);
    }
    const struct {
        Manifest manifest;
        const char* what;
    } cases[] = {
        {recoverysample::manifest({2}, 1, ""), "one piece of 2 bytes, no name"},
        {three_pieces(), "three pieces"},
        {recoverysample::manifest({0, 5000, 0, 1}, 9, "a b.c"), "empty pieces"},
        {recoverysample::manifest(many, 9, std::string(255, 'n')), "99 pieces, the longest name"},
        {recoverysample::manifest({std::int64_t{16} << 20, 7}, 3), "4096 stripes"},
        {recoverysample::manifest({std::int64_t{1} << 40, std::int64_t{1} << 40}, 1),
         "1 TiB pieces"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(check_manifest(c.manifest), FormatFault::None) << c.what;
        const Bytes bytes = manifest_bytes(c.manifest);
        const std::size_t rows =
            c.manifest.pieces.size() + static_cast<std::size_t>(c.manifest.recovery_pieces);
        // For the three-piece sample this gives 72 + 56 * 3 + 4 * 5 * 3 + 8 + 4 = 312 bytes.
        EXPECT_EQ(bytes.size(), Entries + 56 * c.manifest.pieces.size() +
                                    4 * rows * static_cast<std::size_t>(c.manifest.stripes()) +
                                    c.manifest.original_name.size() + 4)
            << c.what;
        EXPECT_LE(bytes.size(), MaxManifestBytes) << c.what;
        Manifest read;
        ASSERT_EQ(parse_manifest(bytes, read), FormatFault::None) << c.what;
        EXPECT_EQ(read, c.manifest) << c.what;
    }
}

TEST(Manifest, FieldsLieWhereTheFormatSaysInLittleEndian) {
    const Manifest m = three_pieces();
    const Bytes bytes = manifest_bytes(m);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "MANIFEST");
    const Bytes fixed(bytes.begin() + 8, bytes.begin() + 32);
    // Read in little-endian order: version 1, field 0x011D, matrix 1, 3 data and 2 recovery
    // pieces, a reserved byte, block size 0x1000 in 8 bytes, 3 stripes in 4, name length 8 in 2,
    // and 2 reserved bytes.
    EXPECT_EQ(fixed, (Bytes{1, 0, 0x1D, 0x01, 1, 3, 2, 0, 0, 0x10, 0, 0,
                            0, 0, 0,    0,    3, 0, 0, 0, 8, 0,    0, 0}));
    EXPECT_EQ(bytes[32], 100);  // 5 * 4096 + 100 = 0x5064
    EXPECT_EQ(bytes[33], 0x50);
    EXPECT_EQ(bytes[Entries + 40], 8);           // the first piece's header
    EXPECT_EQ(bytes[Entries + 56 * 2 + 54], 1);  // the last flag of the last one
    const std::size_t table = Entries + 56 * 3;
    // The top byte is widened to unsigned before its shift, because a uint8_t is promoted to int
    // and a shift by 24 could reach the sign bit.
    EXPECT_EQ(bytes[table] | bytes[table + 1] << 8 | bytes[table + 2] << 16 |
                  static_cast<std::uint32_t>(bytes[table + 3]) << 24,
              m.checksum(0, 0));
    EXPECT_EQ(std::string(bytes.end() - 12, bytes.end() - 4), "film.mkv");
}

// The checksum covers every byte: one changed bit anywhere is found.
TEST(Manifest, RefusesAnyChangedByte) {
    const Bytes good = manifest_bytes(three_pieces());
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (const std::uint8_t flip : {0x01, 0x80}) {
            Bytes bad = good;
            bad[at] ^= flip;
            Manifest read = three_pieces();
            // This marker shows that a refused parse leaves the caller's manifest as it was, not
            // half filled.
            read.original_name = "untouched";
            ASSERT_NE(parse_manifest(bad, read), FormatFault::None) << "byte " << at;
            ASSERT_EQ(read.original_name, "untouched") << "byte " << at;
        }
    }
}

TEST(Manifest, RefusesTooFewOrTooManyBytes) {
    const Bytes good = manifest_bytes(three_pieces());
    Manifest read;
    for (std::size_t size = 0; size < good.size(); ++size) {
        ASSERT_NE(parse_manifest(std::span(good).first(size), read), FormatFault::None) << size;
    }
    Bytes longer = good;
    longer.push_back(0);
    // With the checksum matching again, what remains wrong is the one byte more than the fields
    // account for.
    recoverysample::reseal(longer);
    EXPECT_EQ(parse_manifest(longer, read), FormatFault::Inconsistent);
}

// Fields a faulty writer could have put there, with the checksum made to
// match them: the contents themselves are checked.
TEST(Manifest, RefusesUnsoundFieldsUnderAMatchingChecksum) {
    const Manifest m = three_pieces();
    const std::size_t table = Entries + 56 * 3;
    // The table holds one row of 3 checksums for each of the 5 pieces, data pieces first. Entry 5
    // is row 1, stripe 2, past the 2 blocks of the second piece; entry 7 is row 2, stripe 1, past
    // the single block of the third.
    const std::size_t name = table + 4 * 5 * 3;
    // Each row gives offset, value, width in bytes and the expected fault. Some values are legal
    // alone and clash with the rest: blocks of 8192 bytes would need 2 stripes for the longest
    // piece of 12288, not 3. Others ask for more than is there: 4 stripes need a table of 80 bytes
    // instead of 60.
    const recoverysample::Damage cases[] = {
        {0, 'N', 1, FormatFault::WrongMagic, "magic"},
        {8, 2, 2, FormatFault::UnknownVersion, "version"},
        {10, 0x011B, 2, FormatFault::BadValue, "another field"},
        {12, 0, 1, FormatFault::BadValue, "a matrix other than Cauchy"},
        {12, 2, 1, FormatFault::BadValue, "an unknown matrix"},
        {13, 0, 1, FormatFault::BadValue, "no data piece"},
        {13, 100, 1, FormatFault::BadValue, "100 data pieces"},
        {14, 0, 1, FormatFault::BadValue, "no recovery piece"},
        {14, 10, 1, FormatFault::BadValue, "10 recovery pieces"},
        {15, 1, 1, FormatFault::BadValue, "reserved byte"},
        {16, 4095, 8, FormatFault::BadValue, "block size not a power of two"},
        {16, 2048, 8, FormatFault::BadValue, "block size below 4096"},
        {16, 8192, 8, FormatFault::Inconsistent, "block size of other stripes"},
        {16, std::uint64_t{1} << 52, 8, FormatFault::BadValue, "block size too large"},
        {24, 0, 4, FormatFault::BadValue, "no stripe"},
        {24, 4097, 4, FormatFault::BadValue, "4097 stripes"},
        {24, 4, 4, FormatFault::Truncated, "more stripes than the bytes hold"},
        {28, 256, 2, FormatFault::BadValue, "a name longer than 255"},
        {28, 9, 2, FormatFault::Truncated, "a name longer than the bytes hold"},
        {30, 1, 2, FormatFault::BadValue, "reserved bytes"},
        {32, 5 * 4096 + 101, 8, FormatFault::Inconsistent, "size not the sum of the pieces"},
        {32, ~std::uint64_t{0}, 8, FormatFault::Inconsistent, "a negative size"},
        {Entries + 56 * 2, 99, 8, FormatFault::Inconsistent, "a piece length off the sum"},
        {Entries + 56, ~std::uint64_t{0}, 8, FormatFault::BadValue, "a negative piece length"},
        {Entries + 40, 9, 1, FormatFault::BadValue, "a header's length byte"},
        {Entries + 48, 'Y', 1, FormatFault::BadValue, "a header's magic"},
        {Entries + 54, 1, 1, FormatFault::Inconsistent, "the last flag on the first piece"},
        {Entries + 56 * 2 + 54, 0, 1, FormatFault::Inconsistent, "no last flag on the last"},
        {Entries + 56 * 2 + 54, 2, 1, FormatFault::Inconsistent, "a last flag of 2"},
        {Entries + 55, 1, 1, FormatFault::BadValue, "an entry's reserved byte"},
        {table + 4 * 5, 1, 4, FormatFault::Inconsistent, "a checksum past piece 2's end"},
        {table + 4 * 7, 1, 4, FormatFault::Inconsistent, "a checksum past piece 3's end"},
        {name, '/', 1, FormatFault::BadValue, "a name with a slash"},
        {name + 3, 0, 1, FormatFault::BadValue, "a name with a NUL"},
    };
    for (const auto& c : cases) {
        Bytes bad = manifest_bytes(m);
        recoverysample::put(bad, c.at, c.value, c.width);
        recoverysample::reseal(bad);
        Manifest read;
        EXPECT_EQ(parse_manifest(bad, read), c.fault) << c.what;
    }
    for (const char* dotted : {".", ".."}) {
        Manifest dots = recoverysample::manifest({5000, 10}, 1, dotted);
        // The names "." and ".." are refused in memory and again when read, because manifest_bytes
        // writes such a manifest out without refusing it.
        EXPECT_EQ(check_manifest(dots), FormatFault::BadValue) << dotted;
        Manifest read;
        EXPECT_EQ(parse_manifest(manifest_bytes(dots), read), FormatFault::BadValue) << dotted;
    }
}

// Counts at their largest in a record far too short for them: refused from
// the counts, before anything of that size is allocated.
TEST(Manifest, RefusesCountsTheBytesCannotHold) {
    // 76 bytes are the fixed part of 72 and the closing checksum, with nothing between them. The
    // counts set below would call for 72 + 56 * 99 + 4 * 108 * 4096 + 255 + 4 = 1775347 bytes.
    Bytes bytes(76, 0);
    std::memcpy(bytes.data(), "MANIFEST", 8);
    const std::uint64_t fields[][3] = {{8, 1, 2},  {10, 0x011D, 2}, {12, 1, 1},    {13, 99, 1},
                                       {14, 9, 1}, {16, 4096, 8},   {24, 4096, 4}, {28, 255, 2}};
    for (const auto& f : fields) {
        recoverysample::put(bytes, f[0], f[1], static_cast<int>(f[2]));
    }
    recoverysample::reseal(bytes);
    Manifest read;
    EXPECT_EQ(parse_manifest(bytes, read), FormatFault::Truncated);
}
