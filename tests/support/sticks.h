#pragma once
// Sticks a test mounts as a user plugs them: tmpfs media of a size of their
// own at /media/tandrel-PID-N/NAME, where the program looks for removable
// media, in a mount namespace of the test's own process (and so of the
// programs it starts), which it enters with the first set of sticks: no
// other test, and not the host, sees them. Needs root; `available` says
// whether the host allows it.
//
//   if (!Sticks::available()) GTEST_SKIP() << Sticks::SkipReason;
//   Sticks sticks;
//   const std::string a = sticks.plug("a", 1 << 20);  // mounted now
//   sticks.unplug("a");

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "tempdir.h"

class Sticks {
  public:
    static constexpr const char* SkipReason =
        "mounting sticks needs root and a mount namespace of the test's own";
    /// True when this process may mount sticks.
    static bool available();

    /// A directory of /media of its own, the namespace entered; the test
    /// fails when it cannot be.
    Sticks();
    /// Unmounts every stick still mounted and removes the directories.
    ~Sticks();
    Sticks(const Sticks&) = delete;
    Sticks& operator=(const Sticks&) = delete;

    /// Mounts a fresh stick of `bytes` at NAME and gives its mount point.
    std::string plug(const std::string& name, std::int64_t bytes);
    /// The same, a stick whose write-protect switch is on.
    std::string plug_read_only(const std::string& name, std::int64_t bytes);
    /// Unmounts the stick at NAME; what it held is gone with it, as a stick
    /// gone from the machine.
    void unplug(const std::string& name);
    /// Unmounts the stick at NAME keeping what it holds, to be plugged again
    /// with `replug`: a medium taken out and put back.
    void take_out(const std::string& name);
    void replug(const std::string& name);
    /// The mount point of NAME (mounted or not).
    std::string root(const std::string& name) const;
    /// Where what the stick NAME holds is seen, whether it is plugged or not.
    std::string store(const std::string& name) const;
    /// The directory all sticks are mounted in.
    const std::string& top() const { return top_; }

  private:
    std::string plug_with(const std::string& name, std::int64_t bytes, unsigned long flags);

    std::string top_;
    std::map<std::string, std::string> mounted_;  // name -> the store it shows
    std::map<std::string, std::string> stores_;   // name -> a directory that keeps its bytes
};

/// A test with sticks of its own and a temporary directory, skipped with
/// the reason where sticks cannot be mounted.
class StickTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!Sticks::available()) {
            GTEST_SKIP() << Sticks::SkipReason;
        }
        sticks.emplace();
    }
    std::optional<Sticks> sticks;
    TempDir tmp;
};
