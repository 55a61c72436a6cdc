#pragma once
// The console fed from a key text, its output collected, for one test.

#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>

#include "consolefeed.h"

class TestConsole {
  public:
    explicit TestConsole(std::string keys) { con_use_test_io(std::move(keys), &written_); }
    ~TestConsole() { con_use_test_io({}, nullptr); }
    TestConsole(const TestConsole&) = delete;
    TestConsole& operator=(const TestConsole&) = delete;

    /// What was written, bells included.
    const std::string& raw() const { return written_; }
    /// What was written, the bells of the tones taken out.
    std::string text() const {
        std::string plain = written_;
        std::erase(plain, '\a');
        return plain;
    }
    /// How many times the bell rang.
    long bells() const { return std::count(written_.begin(), written_.end(), '\a'); }

  private:
    std::string written_;
};

/// For a death test: the console reads `keys` and writes straight to
/// standard error, where the test can match what was shown before the end.
inline void screentostderr(std::string keys) {
    dup2(STDERR_FILENO, STDOUT_FILENO);
    con_use_test_io(std::move(keys), nullptr);
}
