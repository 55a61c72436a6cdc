// Number entry: the keys typed for a number, their echo and their value.
#include "dialogue/numberentry.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "dialogue/dialogue.h"
#include "platform/console/console.h"

namespace tandrel::dialogue {

using namespace tandrel::platform;

namespace {

/// The entry buffer holds at most this many characters.
constexpr std::size_t EntryLimit = 11;

/// 10 raised to k, computed as e raised to k times ln 10 (so that fractions
/// come out exactly as they always have).
double ten_power(int k) {
    return std::exp(k * std::log(10.0));
}

bool number_char(int key) {
    return key == '-' || key == '.' || (key >= '0' && key <= '9');
}

/// Reads keys up to ENTER (not echoed) and gives the characters kept.
std::string read_entry() {
    std::string entry;
    for (;;) {
        int key = con_readkey();
        if (key == KeyExtended) {
            key = con_readkey();
        }
        if (key == KeyEnter) {
            return entry;
        }
        if (key == KeyBackspace) {
            con_write("\b \b");
            if (!entry.empty()) {
                entry.pop_back();
            }
        } else if (number_char(key)) {
            con_write(std::string(1, static_cast<char>(key)));
            if (entry.size() < EntryLimit) {
                entry.push_back(static_cast<char>(key));
            } else {
                con_writeln("number too large!!!");
            }
        }
    }
}

}  // namespace

NumberText number_value(std::string_view entry) {
    NumberText number;
    bool negative = false;
    bool fraction = false;
    int fraction_digits = 0;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        const char c = entry[i];
        if (c == '.') {
            fraction = true;
        } else if (c == '-') {
            if (i == 0) {
                negative = true;
            } else {
                ++number.misplaced_minus;
            }
        } else if (c >= '0' && c <= '9') {
            const int digit = c - '0';
            if (fraction) {
                ++fraction_digits;
                number.value += digit / ten_power(fraction_digits);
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

void readnumber(double& value, bool& given) {
    for (;;) {
        const std::string entry = read_entry();
        value = 0;
        given = !entry.empty();
        if (!given) {
            break;
        }
        const NumberText number = number_value(entry);
        for (int i = 0; i < number.misplaced_minus; ++i) {
            con_writeln("wrong input, try again: ");
            beep();
        }
        if (number.misplaced_minus == 0) {
            value = number.value;
            break;
        }
    }
    con_writeln();
}

}  // namespace tandrel::dialogue
