#include "sticks.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "privatemounts.h"

namespace fs = std::filesystem;

namespace {

/// Enters the test's own mount namespace, once for the process.
bool entered() {
    static const bool done = private_mounts();
    return done;
}

/// Unmounts `point` as a user's eject does, trying again for a while while
/// the kernel calls it busy: a program that looks at the media (a stat of
/// their roots) right then holds it for a moment.
int eject(const std::string& point) {
    for (int tries = 0;; ++tries) {
        if (umount(point.c_str()) == 0) {
            return 0;
        }
        if (errno != EBUSY || tries == 200) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

bool Sticks::available() {
    return private_mounts_allowed();
}

Sticks::Sticks() {
    static int made = 0;
    EXPECT_TRUE(entered()) << SkipReason;
    top_ = "/media/tandrel-" + std::to_string(getpid()) + "-" + std::to_string(++made);
    std::error_code error;
    fs::create_directories(fs::path(top_) / ".stores", error);
    EXPECT_FALSE(error) << top_ << ": " << error.message();
}

Sticks::~Sticks() {
    for (const auto& [name, store] : mounted_) {
        umount2(root(name).c_str(), MNT_DETACH);
    }
    for (const auto& [name, store] : stores_) {
        umount2(store.c_str(), MNT_DETACH);
    }
    std::error_code error;
    fs::remove_all(top_, error);
}

std::string Sticks::root(const std::string& name) const {
    return top_ + "/" + name;
}

std::string Sticks::store(const std::string& name) const {
    return top_ + "/.stores/" + name;
}

std::string Sticks::plug(const std::string& name, std::int64_t bytes) {
    return plug_with(name, bytes, 0);
}

std::string Sticks::plug_read_only(const std::string& name, std::int64_t bytes) {
    return plug_with(name, bytes, MS_RDONLY);
}

std::string Sticks::plug_with(const std::string& name, std::int64_t bytes, unsigned long flags) {
    // The medium is a tmpfs of its own kept below .stores (no removable
    // root), shown at its mount point by a bind mount: so it can be taken
    // out and put back with what it holds and the device it has.
    const std::string store = this->store(name);
    std::error_code error;
    fs::create_directories(store, error);
    fs::create_directories(root(name), error);
    const std::string size = "size=" + std::to_string(bytes);
    EXPECT_EQ(mount("tandrel-stick", store.c_str(), "tmpfs", flags, size.c_str()), 0) << store;
    stores_[name] = store;
    replug(name);
    return root(name);
}

void Sticks::replug(const std::string& name) {
    EXPECT_EQ(mount(stores_[name].c_str(), root(name).c_str(), nullptr, MS_BIND, nullptr), 0)
        << root(name);
    mounted_[name] = stores_[name];
}

void Sticks::take_out(const std::string& name) {
    EXPECT_EQ(eject(root(name)), 0) << root(name) << ": " << std::strerror(errno);
    mounted_.erase(name);
}

void Sticks::unplug(const std::string& name) {
    if (mounted_.count(name) != 0) {
        take_out(name);
    }
    EXPECT_EQ(eject(stores_[name]), 0) << stores_[name] << ": " << std::strerror(errno);
    stores_.erase(name);
}
