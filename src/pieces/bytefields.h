#pragma once
// Fixed-width little-endian fields of the recovery records, written to and
// read from bytes in order.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tandrel::pieces {

/// Appends fields to a byte vector.
class ByteWriter {
  public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    /// `value` as `width` bytes (1 to 8), the lowest first.
    void number(std::uint64_t value, int width);
    void bytes(std::span<const std::uint8_t> data);

  private:
    std::vector<std::uint8_t>& out_;
};

/// Reads fields in order; a field past the end reads as zeros and marks the
/// reader as overrun, so one check after the fields is enough.
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}
    std::uint64_t number(int width);
    std::span<const std::uint8_t> bytes(std::size_t count);
    bool overrun() const { return overrun_; }

  private:
    std::span<const std::uint8_t> data_;
    std::size_t at_ = 0;
    bool overrun_ = false;
};

}  // namespace tandrel::pieces
