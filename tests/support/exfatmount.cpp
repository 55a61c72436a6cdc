/*
 * Each step is a shell command whose failure ends the constructor with its reason in `why_not_`:
 * the tools are looked for, a 32M image is formatted and attached to a loop device, and that
 * device is mounted through FUSE. The destructor takes back only the steps that were reached, in
 * reverse, the mount before the device under it.
 */
#include "exfatmount.h"

#include <unistd.h>

#include "runprogram.h"

ExfatMount::ExfatMount(const TempDir& dir) : path_(dir / "exfat") {
    if (geteuid() != 0) {
        why_not_ = "mounting an exFAT image needs root";
        return;
    }
    const ProgramRun tools = runshell(
        "command -v mkfs.exfat && command -v mount.exfat-fuse && command -v losetup", dir.path());
    if (tools.exitcode != 0) {
        why_not_ = "mkfs.exfat, mount.exfat-fuse or losetup is missing (exfatprogs, exfat-fuse)";
        return;
    }
    fs::create_directories(path_);
    const ProgramRun loop = runshell(
        "truncate -s 32M exfat.img && mkfs.exfat exfat.img >/dev/null && losetup -f --show "
        "exfat.img",
        dir.path());
    if (loop.exitcode != 0 || loop.out.empty()) {
        why_not_ = "no loop device for the exFAT image: " + loop.err;
        return;
    }
    // losetup prints the device name and a newline, which is cut off here. It is stored before the
    // mount is tried, so that the destructor detaches the device even when mounting fails.
    device_ = loop.out.substr(0, loop.out.find('\n'));
    const ProgramRun mount = runshell("mount.exfat-fuse " + shellquote(device_) + " " +
                                          shellquote(path_.string()) + " >/dev/null",
                                      dir.path());
    mounted_ = mount.exitcode == 0;
    if (!mounted_) {
        why_not_ = "mount.exfat-fuse failed: " + mount.err;
    }
}

ExfatMount::~ExfatMount() {
    if (mounted_) {
        runshell("umount " + shellquote(path_.string()), "/");
    }
    if (!device_.empty()) {
        runshell("losetup -d " + shellquote(device_), "/");
    }
}
