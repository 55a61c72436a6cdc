#include "dialogue/numbervalue.h"

#include <cmath>
#include <cstddef>

namespace tandrel::dialogue {

namespace {

/// 10 raised to k, computed as e raised to k times ln 10 (so that fractions
/// come out exactly as they always have).
double tenpower(int k) {
    return std::exp(k * std::log(10.0));
}

}  // namespace

NumberText numbervalue(std::string_view entry) {
    NumberText number;
    bool negative = false;
    bool fraction = false;
    int fractiondigits = 0;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        const char c = entry[i];
        if (c == '.') {
            fraction = true;
        } else if (c == '-') {
            if (i == 0) {
                negative = true;
            } else {
                ++number.misplacedminus;
            }
        } else if (c >= '0' && c <= '9') {
            const int digit = c - '0';
            if (fraction) {
                ++fractiondigits;
                number.value += digit / tenpower(fractiondigits);
            } else {
                number.value = number.value * 10 + digit;
            }
        }
    }
    if (negative) {
        number.value = -number.value;
    }
    return number;
}

}  // namespace tandrel::dialogue
