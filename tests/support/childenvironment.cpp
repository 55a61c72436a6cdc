// The environment of a child program: the test's own, with the terminal type
// fixed and the drive table given only to the test executable.
#include "childenvironment.h"

#include <string_view>

extern char** environ;

std::vector<std::string> childenvironment(const std::string& drivetable) {
    std::vector<std::string> env;
    for (char** var = environ; *var != nullptr; ++var) {
        const std::string_view text = *var;
        if (!text.starts_with("TERM=") && !text.starts_with("TANDREL_TEST_DRIVES=")) {
            env.emplace_back(text);
        }
    }
    env.emplace_back("TERM=xterm");
    if (!drivetable.empty()) {
        env.push_back("TANDREL_TEST_DRIVES=" + drivetable);
    }
    return env;
}
