/*
 * Hands progress text unchanged to the platform's status line on standard error.
 */
#include "cli/progressline.h"

#include "platform/program/program.h"

namespace tandrel::cli {

void draw_progress(std::string_view text) {
    platform::stderr_status(text);
}

}  // namespace tandrel::cli
