// Any console output fed into the screen record keeps the cursor on the
// screen, sends on every byte it was given (with line ends put in) but those
// of a character not yet ended, and
// draws again as text that fits its 80 by 25 cells.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/console/screenbuffer.h"
#include "platform/console/utf8.h"

using namespace tandrel::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ScreenBuffer screen;
    // In two halves, so that a sequence or a character may be cut between writes.
    const std::string sent = screen_feed(screen, bytes.substr(0, size / 2)) +
                             screen_feed(screen, bytes.substr(size / 2));
    if (screen.column < 1 || screen.column > ScreenBuffer::Columns || screen.row < 1 ||
        screen.row > ScreenBuffer::Rows) {
        std::abort();
    }
    // Only the bytes of a character not yet ended are held back.
    if (sent.size() + screen.character.size() < bytes.size() || screen.character.size() > 3) {
        std::abort();
    }
    std::size_t lines = 0;
    const std::string text = screen_text(screen);
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         end = text.find('\n', start)) {
        if (text_columns(std::string_view(text).substr(start, end - start)) >
            ScreenBuffer::Columns) {
            std::abort();
        }
        start = end + 1;
        ++lines;
    }
    if (lines > static_cast<std::size_t>(ScreenBuffer::Rows) || screen_paint(screen).empty()) {
        std::abort();
    }
    return 0;
}
