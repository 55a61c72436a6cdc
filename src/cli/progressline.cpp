#include "cli/progressline.h"

#include <string>

#include "platform/program/program.h"

namespace tandrel::cli {

using namespace tandrel::platform;

void draw_progress(std::string_view text) {
    if (!stderr_is_terminal()) {
        return;
    }
    write_stderr("\r" + std::string(text) + "\x1b[K");
}

}  // namespace tandrel::cli
