#include <string>

#include "platform/console/console.h"
#include "platform/console/consolestate.h"
#include "platform/console/utf8.h"

namespace tandrel::platform {

namespace {

/// The longest line kept; further characters are neither kept nor shown.
constexpr std::size_t LineLimit = 255;

bool printable(int key) {
    return key >= 32 && key != 127;
}

/// Backspace: the last character goes, all of its bytes, and the columns it
/// took on the screen are wiped.
void erase_last(std::string& line) {
    const std::size_t start = utf8_last(line);
    const int columns = char_columns(std::string_view(line).substr(start));
    line.erase(start);
    console_backspace(columns);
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
            erase_last(line);
        } else if (printable(key) && line.size() < LineLimit) {
            line += static_cast<char>(key);
            con_write(line.substr(line.size() - 1));
        }
    }
}

}  // namespace tandrel::platform
