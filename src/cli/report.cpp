#include "cli/report.h"

#include <string>

#include "platform/files/files.h"
#include "platform/program/program.h"

namespace tandrel::cli {

using namespace tandrel::platform;

void report(std::string_view file, std::string_view reason) {
    reportline(std::string(file) + ": " + std::string(reason));
}

void reporterror(std::string_view file, int error) {
    report(file, error_text(error));
}

void reportline(std::string_view text) {
    write_stderr("tandrel: " + std::string(text) + "\n");
}

}  // namespace tandrel::cli
