// Any byte stream decodes into keys with progress at every step: a key or a
// dropped run always takes at least one byte and never more than it was
// given, and once nothing more can arrive no sequence is left waiting.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/console/keydecode.h"

using namespace tandrel::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    bool after_cr = false;
    while (!bytes.empty()) {
        const KeyDecode open = decode_key(bytes, false, after_cr);
        if (open.kind != KeyDecode::NeedMore && (open.used == 0 || open.used > bytes.size())) {
            std::abort();
        }
        const KeyDecode settled = decode_key(bytes, true, after_cr);
        if (settled.kind == KeyDecode::NeedMore || settled.used == 0 ||
            settled.used > bytes.size()) {
            std::abort();
        }
        if (settled.kind == KeyDecode::Key && (settled.code < 0 || settled.code > 255)) {
            std::abort();
        }
        after_cr = settled.kind == KeyDecode::Key && !settled.extended && bytes[0] == '\r';
        bytes.remove_prefix(settled.used);
    }
    return 0;
}
