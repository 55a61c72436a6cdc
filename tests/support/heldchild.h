#pragma once
// A program whose first message waits until the test lets it go on: its
// standard error is a pipe that is full from the start. A command-line cut
// with -v names its first piece once that piece is written, so the test can
// act at that very moment: change the source, fill the medium, run a second
// cut beside it, end it with a signal.
//
//   HeldChild cut({TANDREL_BIN, dir, {}, {"cut", "src.bin", "--size", "1M", "-v"}});
//   ASSERT_TRUE(cut.held());
//   fs::resize_file(dir / "src.bin", 100);
//   const ProgramRun r = cut.finish();

#include <sys/types.h>

#include <chrono>

#include "runprogram.h"
#include "startchild.h"

class HeldChild {
  public:
    explicit HeldChild(ChildStart start);
    ~HeldChild();
    HeldChild(const HeldChild&) = delete;
    HeldChild& operator=(const HeldChild&) = delete;

    pid_t pid() const { return child_.pid; }
    /// Waits until the program stands at its first message; false when it
    /// ended first or does not get there in time.
    bool held(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    /// Lets it go on and runs it to its end; `err` is what it wrote to
    /// standard error, without the bytes that held it.
    ProgramRun finish();

  private:
    ChildProcess child_;
    bool finished_ = false;
};
