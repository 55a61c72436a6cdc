#pragma once
// The 15-byte record at the start of every piece file, the header a cut
// writes and the check of its magic.

#include <cstdint>
#include <string_view>

namespace tandrel::pieces {

/// A length-prefixed text of fixed capacity, stored as a length byte and
/// `Capacity` character bytes.
template <std::size_t Capacity>
struct ShortText {
    std::uint8_t length = 0;
    char chars[Capacity] = {};

    /// Stores `text`, cut to the capacity; unused bytes are zero.
    void assign(std::string_view text) {
        length = static_cast<std::uint8_t>(text.size() < Capacity ? text.size() : Capacity);
        for (std::size_t i = 0; i < Capacity; ++i) {
            chars[i] = i < length ? text[i] : '\0';
        }
    }
    /// The text as stored (at most `Capacity` characters).
    std::string_view view() const { return {chars, length < Capacity ? length : Capacity}; }
};

struct PieceHeaderRecord {
    ShortText<8> Magic;
    ShortText<4> Version;
    std::uint8_t LastPiece = 0;
};
static_assert(sizeof(PieceHeaderRecord) == 15, "a piece header is 15 bytes on disk");

/// The magic text of every piece.
inline constexpr std::string_view PieceMagic = "TANDRELX";
/// The format version written into every piece header, also shown in the title.
inline constexpr std::string_view VersionText = "3.0 ";

/// Whether a piece is the last of its series.
enum class Last { No, Yes };

/// The header a cut writes into a piece: Magic "TANDRELX", Version "3.0 ",
/// LastPiece 1 for the last piece of the series and 0 for the others.
PieceHeaderRecord piece_header(Last last);
/// True when the header's Magic is exactly "TANDRELX" (length 8, case counts).
bool has_magic(const PieceHeaderRecord& header);

/// The one header value: filled in by the cuts, read into by the pastes.
extern PieceHeaderRecord PieceHeader;
/// The header length, 15, set at start-up; piece data begins at byte HeaderSize + 1.
extern std::uint8_t HeaderSize;

}  // namespace tandrel::pieces
