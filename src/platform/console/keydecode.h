#pragma once
// Turning the bytes a terminal sends into the keys of con_readkey: plain
// bytes, and the escape sequences of xterm and the Linux console as extended
// keys (a zero, then the scan code).

#include <cstddef>
#include <string_view>

namespace tandrel::platform {

/// What the first bytes of the input stand for.
struct KeyDecode {
    enum Kind {
        Key,       ///< a key: `code`, extended or not
        NeedMore,  ///< the bytes may be the start of a sequence; wait for more
        Drop,      ///< bytes that are no key (an unknown sequence, a skipped LF)
        Break,     ///< Ctrl+C
    };
    Kind kind = NeedMore;
    int code = 0;           ///< the key (0..255) or, when extended, the scan code
    bool extended = false;  ///< the key is an extended key
    std::size_t used = 0;   ///< bytes taken from the front of the input
};

/// Decodes the key at the front of `bytes` (which must not be empty).
/// `settled`: nothing more arrived in time, so a lone ESC or the start of a
/// sequence is the ESC key. `after_cr`: the previous key was a CR, so an LF
/// right after it belongs to the same line end and is dropped.
KeyDecode decode_key(std::string_view bytes, bool settled, bool after_cr);

}  // namespace tandrel::platform
