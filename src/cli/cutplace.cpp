/*
 * Writes a cut's text files and, once the series is complete, renames temporary files over the old
 * ones. Creation may replace an existing file only under temporary placing, where an interrupted
 * cut can have left one. The renaming must come after every file is written and closed.
 */
#include "cli/cutplace.h"

#include <utility>

#include "cli/report.h"
#include "platform/program/program.h"

namespace tandrel::cli {

using namespace tandrel::platform;

Replace replacing(const CutPlan& plan) {
    return plan.placing == Placing::Temporary ? Replace::Yes : Replace::No;
}

bool write_cut_file(const CutPlan& plan, const CutFile& file, const std::string& text,
                    std::vector<std::string>& made) {
    FileHandle f;
    int err = 0;
    {
        // Held until the path is registered, so a signal cannot leave the new file behind.
        const SignalHold hold;
        err = create_file(file.written, replacing(plan), f);
        if (f) {
            made.push_back(file.written);
            remove_on_signal(file.written);
        }
    }
    if (err == 0) {
        err = append(*f, text.data(), static_cast<std::int64_t>(text.size()));
    }
    if (err == 0) {
        err = close_file(f);
    }
    if (err != 0) {
        report(file.path, error_text(err));
        return false;
    }
    return true;
}

bool put_in_place(const CutPlan& plan) {
    const SignalHold hold;
    const std::vector<const CutFile*> files = written_files(plan);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i]->written == files[i]->path) {
            continue;
        }
        if (const int err = rename_file(files[i]->written, files[i]->path)) {
            // The temporaries from i on go; after a failure at i = 2, files 0 and 1 already bear
            // their final names.
            for (std::size_t rest = i; rest < files.size(); ++rest) {
                remove_file(files[rest]->written);
            }
            report(files[i]->path, "cannot take the place of the old file: " + error_text(err) +
                                       "; the series is now part old, part new");
            return false;
        }
    }
    // The new files now have to survive a signal; stale ones go only after every rename succeeded.
    keep_on_signal();
    for (const std::string& path : plan.stale) {
        if (const int err = remove_file(path)) {
            report(path,
                   "the new series is in place, but this file of the old one cannot be removed: " +
                       error_text(err));
            return false;
        }
    }
    return true;
}

}  // namespace tandrel::cli
