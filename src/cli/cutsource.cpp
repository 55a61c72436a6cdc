/*
 * Opens the file to cut once and takes its size and time of last change from that handle; the
 * later check asks the same handle again, so another file put under the same name meanwhile is not
 * mistaken for the source.
 */
#include "cli/cutplan.h"
#include "cli/report.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::platform;

bool open_source(CutPlan& plan) {
    int err = open_read(plan.file, plan.source);
    if (err == 0) {
        err = file_info(*plan.source, plan.info);
    }
    if (err != 0) {
        report_error(plan.file, err);
        return false;
    }
    if (plan.info.directory) {
        report_error(plan.file, DirectoryError);
        return false;
    }
    if (!plan.info.regular) {
        report(plan.file, "not a regular file");
        return false;
    }
    // Sizes 0 and 1 stop here: a single byte cannot fill two pieces.
    if (plan.info.size < 2) {
        report(plan.file, "too small to cut: a file needs at least 2 bytes (it has " +
                              std::to_string(plan.info.size) + ")");
        return false;
    }
    plan.real_name = util::last_component(plan.file);
    return true;
}

std::string source_change(const CutPlan& plan) {
    FileInfo now;
    // A source that can no longer be looked at ends the cut too, with the error's text as the
    // reason.
    if (const int err = file_info(*plan.source, now)) {
        return error_text(err);
    }
    const FileInfo& start = plan.info;
    if (now.size != start.size) {
        return "changed while it was cut: it had " + std::to_string(start.size) +
               " bytes and has " + std::to_string(now.size) + " now; no piece is kept";
    }
    // Reached only with equal sizes, so this catches bytes overwritten in place.
    if (now.modified_ns != start.modified_ns) {
        return "changed while it was cut: it was written to meanwhile; no piece is kept";
    }
    return {};
}

}  // namespace tandrel::cli
