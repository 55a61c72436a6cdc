/*
 * Turns the header and trailer of a recovery piece into bytes and reads them back, checking each
 * part before its values are used. A reader starts from both ends: the header from the front, then
 * the footer, whose manifest length together with the file's size tells where data and manifest
 * lie. parse_recovery_piece runs these steps in that order on a piece held in memory and stops at
 * the first fault. The parsers fill their output only once their checks have passed.
 */
#include "pieces/recoverypiece.h"

#include <algorithm>
#include <string_view>

#include "pieces/bytefields.h"
#include "pieces/crc32c.h"

namespace tandrel::pieces {
namespace {

constexpr std::uint64_t Version = 1;
constexpr std::string_view FooterMark = "TRLR";

}  // namespace

std::array<std::uint8_t, RecoveryHeaderBytes> recovery_header_bytes(const RecoveryHeader& header) {
    std::vector<std::uint8_t> bytes;
    ByteWriter out(bytes);
    out.bytes(RecoveryMagic);
    out.number(Version, 2);
    out.number(static_cast<std::uint64_t>(header.number), 1);
    out.number(static_cast<std::uint64_t>(header.count), 1);
    out.number(0, 8);
    // The checksum is worked out over the 28 bytes written so far, before its own 4 are appended,
    // so it has to be the last field. Together they fill the 32-byte record exactly.
    out.number(crc32c(bytes), 4);
    std::array<std::uint8_t, RecoveryHeaderBytes> record{};
    std::ranges::copy(bytes, record.begin());
    return record;
}

FormatFault parse_recovery_header(std::span<const std::uint8_t> bytes, RecoveryHeader& header) {
    if (bytes.size() < RecoveryHeaderBytes) {
        return FormatFault::Truncated;
    }
    const auto record = bytes.first(RecoveryHeaderBytes);
    ByteReader in(record);
    if (!std::ranges::equal(in.bytes(RecoveryMagic.size()), RecoveryMagic)) {
        return FormatFault::WrongMagic;
    }
    // Looked at before the checksum, so that a header of another version is reported as such and
    // not as damaged.
    if (in.number(2) != Version) {
        return FormatFault::UnknownVersion;
    }
    if (!crc32c_sealed(record)) {
        return FormatFault::Damaged;
    }
    // The reader moves on with each call, so number and count are read in separate statements, in
    // the order they are stored.
    const auto number = static_cast<int>(in.number(1));
    const auto count = static_cast<int>(in.number(1));
    // The 8 reserved bytes are read last, after the range tests, and anything but 0 there is
    // refused.
    if (count < 1 || count > MaxRecoveryPieces || number < 1 || number > count ||
        in.number(8) != 0) {
        return FormatFault::BadValue;
    }
    header = {number, count};
    return FormatFault::None;
}

std::vector<std::uint8_t> recovery_trailer_bytes(const Manifest& manifest) {
    std::vector<std::uint8_t> bytes = manifest_bytes(manifest);
    std::vector<std::uint8_t> footer;
    ByteWriter out(footer);
    // `bytes` holds only the manifest here; the footer is built apart, so that this length and the
    // checksum below leave the right bytes out. That checksum covers the footer's first 12 bytes,
    // not the manifest.
    out.number(bytes.size(), 8);
    out.bytes({reinterpret_cast<const std::uint8_t*>(FooterMark.data()), FooterMark.size()});
    out.number(crc32c(footer), 4);
    bytes.insert(bytes.end(), footer.begin(), footer.end());
    return bytes;
}

FormatFault parse_recovery_footer(std::span<const std::uint8_t> footer, std::int64_t file_size,
                                  RecoveryExtent& extent) {
    if (footer.size() != RecoveryFooterBytes) {
        return FormatFault::Truncated;
    }
    ByteReader in(footer);
    const std::uint64_t length = in.number(8);
    if (!std::ranges::equal(in.bytes(FooterMark.size()),
                            std::span(reinterpret_cast<const std::uint8_t*>(FooterMark.data()),
                                      FooterMark.size()))) {
        return FormatFault::WrongMagic;
    }
    if (!crc32c_sealed(footer)) {
        return FormatFault::Damaged;
    }
    // Bounded while still unsigned, so that a huge value cannot turn negative in the cast below or
    // overflow the sum.
    if (length < ManifestFixedBytes + ManifestChecksumBytes || length > MaxManifestBytes) {
        return FormatFault::BadValue;
    }
    const auto manifest_length = static_cast<std::int64_t>(length);
    const std::int64_t around =
        static_cast<std::int64_t>(RecoveryHeaderBytes + RecoveryFooterBytes) + manifest_length;
    // A file of exactly this size passes, with a data length of 0.
    if (file_size < around) {
        return FormatFault::Truncated;
    }
    extent.data_offset = static_cast<std::int64_t>(RecoveryHeaderBytes);
    // The data has no length field of its own: it is what the other parts leave. A file of 11048
    // bytes with a manifest of 1000 has 10000 bytes of data, and its manifest starts at 10032.
    extent.data_length = file_size - around;
    extent.manifest_offset = extent.data_offset + extent.data_length;
    extent.manifest_length = manifest_length;
    return FormatFault::None;
}

FormatFault check_recovery_piece(const RecoveryHeader& header, const Manifest& manifest,
                                 std::int64_t data_length) {
    // The data length comes from the file's size, so this also finds a piece with bytes lost or
    // added between header and manifest.
    if (header.count != manifest.recovery_pieces || data_length != manifest.longest()) {
        return FormatFault::Inconsistent;
    }
    return FormatFault::None;
}

FormatFault parse_recovery_piece(std::span<const std::uint8_t> bytes, RecoveryPiece& piece) {
    // Everything is gathered here and moved out at the end, which keeps `piece` unchanged on a
    // fault.
    RecoveryPiece read;
    FormatFault fault = parse_recovery_header(bytes, read.header);
    if (fault != FormatFault::None) {
        return fault;
    }
    // The header check asks for only 32 bytes; in a piece of 40, the last 16 would begin at byte
    // 24, inside the header.
    if (bytes.size() < RecoveryHeaderBytes + RecoveryFooterBytes) {
        return FormatFault::Truncated;
    }
    RecoveryExtent extent;
    fault = parse_recovery_footer(bytes.last(RecoveryFooterBytes),
                                  static_cast<std::int64_t>(bytes.size()), extent);
    if (fault != FormatFault::None) {
        return fault;
    }
    fault = parse_manifest(bytes.subspan(static_cast<std::size_t>(extent.manifest_offset),
                                         static_cast<std::size_t>(extent.manifest_length)),
                           read.manifest);
    if (fault != FormatFault::None) {
        return fault;
    }
    fault = check_recovery_piece(read.header, read.manifest, extent.data_length);
    if (fault != FormatFault::None) {
        return fault;
    }
    // Only a view, so `bytes` must outlive the piece that is given back.
    read.data = bytes.subspan(static_cast<std::size_t>(extent.data_offset),
                              static_cast<std::size_t>(extent.data_length));
    piece = std::move(read);
    return FormatFault::None;
}

}  // namespace tandrel::pieces
