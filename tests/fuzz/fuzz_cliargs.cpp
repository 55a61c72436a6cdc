// Size and count arguments of any bytes parse without fault; what parses is
// in range, and a plain number of digits reads as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cliargs.h"
#include "cli/parsesize.h"

using namespace tandrel::cli;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::int64_t bytes = 0;
    // `bytes` is only looked at after a successful parse, so a text that parses to zero or less is
    // the failure here.
    if (parse_size(text, bytes) && bytes < 1) {
        std::abort();
    }
    // At most 18 digits, so the largest value, 999999999999999999, fits in 64 bits and stoll
    // cannot throw out of range.
    const bool digits = !text.empty() && text.size() < 19 &&
                        text.find_first_not_of("0123456789") == std::string_view::npos;
    // Zero ("0", "000") is left out, because the check above forbids it to parse.
    if (digits && std::stoll(std::string(text)) > 0 &&
        (!parse_size(text, bytes) || bytes != std::stoll(std::string(text)))) {
        std::abort();
    }
    int count = 0;
    if (parse_count(text, count) && (count < 2 || count > 99)) {
        std::abort();
    }
    // A size and a count exclude each other: after --size the count must still be 0.
    const ParsedArgs by_size = parse_args({"tandrel", "cut", "f", "--size", text});
    if (by_size.error.empty() && (by_size.args.piece_size < 1 || by_size.args.count != 0)) {
        std::abort();
    }
    const ParsedArgs pieces = parse_args({"tandrel", "cut", "f", "--pieces", text});
    if (pieces.error.empty() && (pieces.args.count < 2 || pieces.args.count > 99)) {
        std::abort();
    }
    return 0;
}
