#pragma once
// Shell commands run from a test, as a user would type them.

#include <string>
#include <string_view>

struct ShellRun {
    int status;          ///< the exit status, 128 + n for a signal n, -1 if none
    std::string output;  ///< everything written to standard output
};

/// Runs `command` with /bin/sh -c; its standard output is captured (add 2>&1
/// to capture standard error too).
ShellRun shellrun(const std::string& command);

/// `text` as one word for the shell: in single quotes, quotes inside escaped.
std::string shellquote(std::string_view text);
