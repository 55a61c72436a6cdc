// A number entry of any characters converts without fault, and an entry of
// digits alone reads as the same whole number a plain conversion gives.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dialogue/numberentry.h"

using namespace tandrel::dialogue;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view entry(reinterpret_cast<const char*>(data), size < 11 ? size : 11);
    const NumberText number = number_value(entry);
    if (number.misplaced_minus < 0 ||
        static_cast<std::size_t>(number.misplaced_minus) > entry.size()) {
        std::abort();
    }
    const bool digits =
        !entry.empty() && entry.find_first_not_of("0123456789") == std::string_view::npos;
    if (digits && (number.value != std::stod(std::string(entry)) || number.misplaced_minus != 0)) {
        std::abort();
    }
    if (std::isnan(number.value)) {
        std::abort();
    }
    return 0;
}
