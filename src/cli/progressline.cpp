#include "cli/progressline.h"

#include <string>

#include "platform/clock/clock.h"
#include "platform/program/program.h"

namespace tandrel::cli {

using namespace tandrel::pieces;
using namespace tandrel::platform;

ProgressLine startline(std::int64_t total) {
    ProgressLine line;
    line.progress = startprogress(total);
    line.terminal = stderr_is_terminal();
    return line;
}

void advanceline(ProgressLine& line, std::int64_t bytes) {
    line.done += bytes;
    if (!line.terminal) {
        return;
    }
    const std::int64_t now = clock_ms();
    if (!progressdue(line.progress, now)) {
        return;
    }
    line.progress.drawnms = now;
    const std::int64_t total = line.progress.total;
    write_stderr(
        "\r" +
        progresstext(line.done < total ? line.done : total, total, now - line.progress.startms) +
        "\x1b[K");
}

void endline(ProgressLine& line) {
    if (line.terminal && line.progress.drawnms >= 0) {
        write_stderr("\r\x1b[K");
        line.progress.drawnms = -1;
    }
}

}  // namespace tandrel::cli
