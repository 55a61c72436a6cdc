/*
 * Packs numbers lowest byte first and unpacks them, with the bounds check kept in
 * ByteReader::bytes alone.
 */
#include "pieces/bytefields.h"

namespace tandrel::pieces {

void ByteWriter::number(std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
        out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void ByteWriter::bytes(std::span<const std::uint8_t> data) {
    out_.insert(out_.end(), data.begin(), data.end());
}

std::uint64_t ByteReader::number(int width) {
    const auto field = bytes(static_cast<std::size_t>(width));
    std::uint64_t value = 0;
    // Goes from the highest byte down: 0x34 0x12 gives 0x12, then 0x1234.
    for (std::size_t i = field.size(); i-- > 0;) {
        value = value << 8 | field[i];
    }
    return value;
}

std::span<const std::uint8_t> ByteReader::bytes(std::size_t count) {
    // at_ never passes the size, so the subtraction cannot wrap; once overrun, later fields fail
    // too, even ones that would fit.
    if (overrun_ || count > data_.size() - at_) {
        overrun_ = true;
        return {};
    }
    const auto field = data_.subspan(at_, count);
    at_ += count;
    return field;
}

}  // namespace tandrel::pieces
