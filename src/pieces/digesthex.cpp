/*
 * Turns a digest into hex text and back, writing lower case but reading either case.
 */
#include "pieces/digesthex.h"

namespace tandrel::pieces {
namespace {

// Gives -1 for a character that is no hex digit, which digest_from_hex tests before combining two
// values.
int digit_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::string digest_hex(const Sha256Digest& digest) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t byte : digest) {
        hex += Digits[byte >> 4];
        hex += Digits[byte & 15];
    }
    return hex;
}

bool digest_from_hex(std::string_view hex, Sha256Digest& digest) {
    if (hex.size() != 2 * digest.size()) {
        return false;
    }
    // Digits are read into a local copy, so a bad one halfway through leaves the caller's digest
    // untouched.
    Sha256Digest read{};
    for (std::size_t i = 0; i < read.size(); ++i) {
        const int high = digit_value(hex[2 * i]), low = digit_value(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        // For "af" this is 10 * 16 + 15 = 175.
        read[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    digest = read;
    return true;
}

}  // namespace tandrel::pieces
