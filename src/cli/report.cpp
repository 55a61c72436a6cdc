/*
 * Gives messages one form: report and report_error both end in report_line, which adds the prefix
 * and the newline, so callers pass neither. Progress text goes out as given.
 */
#include "cli/report.h"

#include <string>

#include "platform/files/files.h"
#include "platform/program/program.h"

namespace tandrel::cli {

using namespace tandrel::platform;

void report(std::string_view file, std::string_view reason) {
    report_line(std::string(file) + ": " + std::string(reason));
}

void report_error(std::string_view file, int error) {
    report(file, error_text(error));
}

void report_line(std::string_view text) {
    write_stderr("tandrel: " + std::string(text) + "\n");
}

void draw_progress(std::string_view text) {
    stderr_status(text);
}

}  // namespace tandrel::cli
