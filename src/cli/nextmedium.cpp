#include "cli/nextmedium.h"

#include <algorithm>
#include <vector>

#include "cli/report.h"

namespace tandrel::cli {

using namespace tandrel::platform;

namespace {

bool among(const std::vector<Medium>& media, const Medium& medium) {
    return std::any_of(media.begin(), media.end(), [&](const Medium& m) {
        return m.root == medium.root && m.device == medium.device;
    });
}

}  // namespace

NextMedium wait_for_medium(const std::string& prompt, const MediumCheck& check) {
    // Ctrl+C from the prompt on ends the wait, whenever it comes.
    const MountWaitHold hold;
    // The media there before the prompt: whatever is mounted once it is
    // said is new, however soon after.
    std::vector<Medium> known = removable_media();
    report_line(prompt + "; waiting for a medium to be mounted ...");
    for (;;) {
        const MountWait wait = wait_for_mount_change();
        if (wait.end == MountWaitEnd::Interrupted) {
            return {MediumEnd::Interrupted, {}, wait.signal, 0};
        }
        if (wait.end == MountWaitEnd::Failed) {
            return {MediumEnd::Failed, {}, 0, wait.error};
        }
        const std::vector<Medium> now = removable_media();
        for (const Medium& medium : now) {
            if (among(known, medium)) {
                continue;
            }
            const std::string why = check(medium);
            if (why.empty()) {
                return {MediumEnd::Mounted, medium, 0, 0};
            }
            report(medium.root, why);
        }
        known = now;
    }
}

}  // namespace tandrel::cli
