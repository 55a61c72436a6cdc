// Standard output that cannot be written: the program ends with exit code
// 101 and says on standard error what failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runprogram.h"

namespace {

TEST(FailedOutput, EndsWith101AndSaysWhatFailedOnStandardError) {
    struct Case {
        const char* what;
        const char* redirect;
        const char* reason;
    };
    const Case cases[] = {
        {"a full device", ">/dev/full", "(No space left on device)"},
        {"a closed standard output", ">&-", "(Bad file descriptor)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Standard error goes where the test reads, standard output where it fails.
        const ProgramRun errors = runshell(
            "printf 3 | " + shellquote(TANDREL_BIN) + " 2>&1 " + c.redirect + "; echo \"exit $?\"",
            std::filesystem::temp_directory_path());
        EXPECT_EQ(errors.out, std::string("Runtime error 101 in write of standard output ") +
                                  c.reason + "\nexit 101\n");
    }
}

}  // namespace
