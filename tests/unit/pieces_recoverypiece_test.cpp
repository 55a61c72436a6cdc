/*
 * Checks the byte format of a recovery piece: a 32-byte header, the recovery data, the manifest
 * and a 16-byte footer. Sound pieces are built from a sample manifest and parsed back; the other
 * tests damage or cut such a piece and look at the fault the parser returns. Damage is tried both
 * with the checksums left stale and with them made anew, since only the second way reaches the
 * checks on the fields themselves.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pieces/pieceheader.h"
#include "pieces/recoverypiece.h"
#include "recoverysample.h"

using namespace tandrel::pieces;

namespace {

using Bytes = std::vector<std::uint8_t>;

Manifest sample() {
    return recoverysample::manifest({10000, 9000, 5}, 3);
}

}  // namespace

TEST(RecoveryPiece, RoundTripsHeaderDataAndManifest) {
    const Manifest m = sample();
    for (int number = 1; number <= 3; ++number) {
        const Bytes bytes = recoverysample::piece(m, number);
        // The data is 10000 bytes for each of the three recovery pieces, the length of the longest
        // data piece.
        ASSERT_EQ(bytes.size(), 32 + 10000 + manifest_bytes(m).size() + 16);
        RecoveryPiece piece;
        ASSERT_EQ(parse_recovery_piece(bytes, piece), FormatFault::None) << number;
        EXPECT_EQ(piece.header, (RecoveryHeader{number, 3}));
        EXPECT_EQ(piece.manifest, m);
        // The parsed data is a view into bytes, not a copy, so the buffer must outlive the piece.
        EXPECT_EQ(piece.data.data(), bytes.data() + 32);
        EXPECT_EQ(piece.data.size(), 10000u);
    }
}

TEST(RecoveryPiece, HeaderAndFooterBytes) {
    const auto header = recovery_header_bytes({2, 3});
    EXPECT_EQ(
        Bytes(header.begin(), header.begin() + 16),
        (Bytes{0x89, 'T', 'A', 'N', 'D', 'R', 'E', 'L', 'R', 'E', 'C', 0x0D, 0x0A, 0x1A, 0x0A, 0}));
    // The version takes two bytes, low byte first, then come the number 2, the count 3 and eight
    // reserved zeros. The four bytes from 28 on are not compared here.
    EXPECT_EQ(Bytes(header.begin() + 16, header.begin() + 28),
              (Bytes{1, 0, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0}));
    const Manifest m = sample();
    const Bytes trailer = recovery_trailer_bytes(m);
    const std::uint64_t length = manifest_bytes(m).size();
    // The trailer is the manifest followed by the footer, so its last 16 bytes are the footer.
    const Bytes footer(trailer.end() - 16, trailer.end());
    // The manifest's length is stored low byte first; the three bytes read here are enough for
    // lengths below 16 MiB.
    EXPECT_EQ(footer[0] | footer[1] << 8 | footer[2] << 16, length);
    EXPECT_EQ(std::string(footer.begin() + 8, footer.begin() + 12), "TRLR");
}

// The dialogue's and the command line's reader of data pieces look at the
// first 15 bytes: a recovery piece's never pass for a data piece's, and a
// data piece is no recovery piece.
TEST(RecoveryPiece, NeverTakenForADataPieceNorTheOtherWayRound) {
    const auto header = recovery_header_bytes({1, 1});
    EXPECT_NE(header[0], 8);
    // PieceHeader is a global that other code reads, so its value is put back below. The check
    // between is an EXPECT because a failing ASSERT would return before that.
    const PieceHeaderRecord saved = PieceHeader;
    std::memcpy(&PieceHeader, header.data(), sizeof PieceHeader);
    EXPECT_FALSE(has_magic(PieceHeader));
    PieceHeader = saved;

    // 10 + 4 + 1 bytes of header and 40 of data make 55, more than a recovery header's 32, so the
    // refusal is for the magic and not for the length.
    const std::string data_piece =
        std::string("\x08TANDRELX\x04", 10) + "3.0 " + '\x01' + std::string(40, 'd');
    RecoveryHeader read;
    EXPECT_EQ(
        parse_recovery_header(
            {reinterpret_cast<const std::uint8_t*>(data_piece.data()), data_piece.size()}, read),
        FormatFault::WrongMagic);
}

TEST(RecoveryPiece, RefusesAnyChangedByteOfHeaderOrFooter) {
    const Bytes good = recoverysample::piece(sample(), 1);
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < 32; ++i) {
        places.push_back(i);
        // Halving i makes the 32 rounds cover the footer's 16 bytes, each twice, while i itself
        // covers the header's 32.
        places.push_back(good.size() - 1 - i / 2);
    }
    for (const std::size_t at : places) {
        Bytes bad = good;
        // Flips one bit, so the byte is sure to differ from the good one.
        bad[at] ^= 0x10;
        RecoveryPiece piece;
        EXPECT_NE(parse_recovery_piece(bad, piece), FormatFault::None) << "byte " << at;
    }
}

TEST(RecoveryPiece, RefusesAPieceCutShortOrLengthened) {
    // A small series, because each shorter length from 0 up is parsed in turn.
    const Bytes good = recoverysample::piece(recoverysample::manifest({300, 200}, 1), 1);
    RecoveryPiece piece;
    for (std::size_t size = 0; size < good.size(); ++size) {
        ASSERT_NE(parse_recovery_piece(std::span(good).first(size), piece), FormatFault::None)
            << size;
    }
    // One byte more or less of data: the footer still finds the manifest,
    // but the data no longer has the longest piece's length.
    for (const int change : {-1, 1}) {
        Bytes other = good;
        if (change < 0) {
            // Offset 40 lies within the data, which runs from 32 to 331. The data becomes 299
            // bytes here and 301 in the other branch, against the manifest's 300.
            other.erase(other.begin() + 40);
        } else {
            other.insert(other.begin() + 40, 0);
        }
        EXPECT_EQ(parse_recovery_piece(other, piece), FormatFault::Inconsistent) << change;
    }
}

// Fields a faulty writer could have put there, each under a matching checksum.
TEST(RecoveryPiece, RefusesUnsoundHeaderAndFooterFields) {
    const Bytes good = recoverysample::piece(sample(), 2);
    const std::size_t footer = good.size() - 16;
    // Each entry gives the offset, value and width to write, and the fault expected. The piece is
    // number 2 of 3, so number 4 and count 10 fail on the header alone, while count 4 is a sound
    // header that only the manifest contradicts.
    const recoverysample::Damage header_cases[] = {
        {0, 8, 1, FormatFault::WrongMagic, "a data piece's first byte"},
        {16, 2, 2, FormatFault::UnknownVersion, "version"},
        {18, 0, 1, FormatFault::BadValue, "number 0"},
        {18, 4, 1, FormatFault::BadValue, "number beyond the count"},
        {19, 10, 1, FormatFault::BadValue, "10 recovery pieces"},
        {19, 0, 1, FormatFault::BadValue, "no recovery pieces"},
        {19, 4, 1, FormatFault::Inconsistent, "a count other than the manifest's"},
        {20, 1, 1, FormatFault::BadValue, "reserved bytes"},
    };
    // The length field starts the footer. A 1 in its fourth byte adds 16 MiB, which is refused as
    // a value; 0x10 in its third makes at least 1 MiB, more than this piece holds.
    const recoverysample::Damage footer_cases[] = {
        {footer + 8, 'X', 1, FormatFault::WrongMagic, "footer mark"},
        {footer + 0, 1, 1, FormatFault::WrongMagic, "manifest length off"},
        {footer + 3, 1, 1, FormatFault::BadValue, "manifest longer than any"},
        {footer + 2, 0x10, 1, FormatFault::Truncated, "manifest longer than the piece"},
    };
    const struct {
        std::span<const recoverysample::Damage> cases;
        // The offset just past the record and the record's size, which reseal needs to find it.
        std::size_t end, size;
    } records[] = {{header_cases, 32, 32}, {footer_cases, good.size(), 16}};
    for (const auto& record : records) {
        for (const auto& c : record.cases) {
            Bytes bad = good;
            recoverysample::put(bad, c.at, c.value, c.width);
            // Must follow put: with a stale checksum the piece would be refused before the changed
            // field was judged.
            recoverysample::reseal(bad, record.end, record.size);
            RecoveryPiece piece;
            EXPECT_EQ(parse_recovery_piece(bad, piece), c.fault) << c.what;
        }
    }
}
