#include "cli/report.h"

#include <string>

#include "platform/platform.h"

namespace tandrel::cli {

using namespace tandrel::platform;

void report(std::string_view file, std::string_view reason) {
    reportline(std::string(file) + ": " + std::string(reason));
}

void reporterror(std::string_view file, int error) {
    report(file, host_errortext(error));
}

void reportline(std::string_view text) {
    host_writeerr("tandrel: " + std::string(text) + "\n");
}

}  // namespace tandrel::cli
