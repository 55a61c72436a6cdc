// A FIFO where the command line expects a file (the file to cut, a piece of
// the series) is refused at once as not a regular file: opening it never
// waits for a writer that will not come.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "cli_support.h"

using namespace clitest;

namespace {

TEST(CliFifo, IsRefusedAtOnceWhereAFileIsExpected) {
    TempDir tmp;
    ASSERT_EQ(::mkfifo((tmp.path() / "source").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((tmp.path() / "film.pr1").c_str(), 0644), 0);
    const struct {
        std::vector<std::string> args;
        const char* first;  ///< the first line on standard error
    } cases[] = {
        {{"cut", "source", "--pieces", "2"}, "tandrel: source: not a regular file\n"},
        {{"list", "film.pr1"}, "tandrel: film.pr1: not a regular file\n"},
        {{"verify", "film.pr1"}, "tandrel: film.pr1: not a regular file\n"},
        {{"paste", "film.pr1", "-o", "film"}, "tandrel: film.pr1: not a regular file\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = runtandrel(c.args, tmp.path());
        EXPECT_EQ(r.exitcode, 1) << c.args[0];
        EXPECT_TRUE(r.err.starts_with(c.first)) << c.args[0] << ": " << r.err;
    }
    EXPECT_EQ(names(tmp.path()), (std::vector<std::string>{"film.pr1", "source"}));
}

}  // namespace
