#include <string>

#include "platform/platform.h"

namespace {

/// The longest line kept; further characters are neither kept nor shown.
constexpr std::size_t LineLimit = 255;

bool printable(int key) {
    return key >= 32 && key != 127;
}

}  // namespace

std::string con_readline() {
    std::string line;
    for (;;) {
        int key = con_readkey();
        if (key == KeyExtended) {
            con_readkey();  // the scan code: no editing keys here
        } else if (key == KeyEnter) {
            con_writeln();
            return line;
        } else if (key == KeyBackspace && !line.empty()) {
            line.pop_back();
            con_write("\b \b");
        } else if (printable(key) && line.size() < LineLimit) {
            line += static_cast<char>(key);
            con_write(line.substr(line.size() - 1));
        }
    }
}
