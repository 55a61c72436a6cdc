// cut FILE --fill DIR...: one piece in each directory, in the order given,
// each as large as its medium takes; the recovery pieces in the directories
// after the data, the checksum file in the first directory. Refused
// before anything is written when they do not hold the file, or when one
// is on the source's medium or two share one.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/cutplan.h"
#include "cli/filldirs.h"
#include "cli/holdseries.h"
#include "cli/report.h"
#include "pieces/checksumfile.h"
#include "pieces/fillplan.h"
#include "pieces/piecesuffix.h"
#include "pieces/recoveryseries.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;
using namespace tandrel::platform;

namespace {

/// The plan's pieces, each with its file in its directory; the checksum
/// file in the first directory.
void name_files(const CliArgs& args, const FillPlan& fill, CutPlan& plan) {
    const auto& dirs = args.fill;
    std::int64_t uniform = fill.data.size() > 1 ? fill.data.front().length : 0;
    for (const FilledPiece& p : fill.data) {
        const std::string path =
            util::join_path(dirs[p.directory], plan.base + piecesuffix(p.number));
        plan.pieces.push_back(
            {PlannedPiece{p.number, p.offset, p.length, p.last}, CutFile{path, {}}});
        if (!p.last && p.length != uniform) {
            uniform = 0;
        }
    }
    for (const FilledPiece& r : fill.recovery) {
        plan.recovery.push_back(
            {util::join_path(dirs[r.directory], plan.base + recovery_suffix(r.number)), {}});
    }
    plan.layout = {plan.info.size, uniform, static_cast<std::int64_t>(fill.data.size())};
    plan.dir = dirs.front();
    plan.sums.path = util::join_path(plan.dir, checksum_name(plan.base));
}

/// The lock of the series in every directory the cut writes to.
bool lock_all(const CutPlan& plan, std::vector<std::unique_ptr<SeriesLock>>& locks) {
    std::vector<std::string> locked;
    for (const CutFile* file : written_files(plan)) {
        const std::string dir = util::directory_of(file->path);
        if (std::find(locked.begin(), locked.end(), dir) != locked.end()) {
            continue;
        }
        locked.push_back(dir);
        locks.push_back(std::make_unique<SeriesLock>());
        if (!hold_series(dir, plan.base, *locks.back(), Unlockable::Refuse)) {
            return false;
        }
    }
    return true;
}

bool plan_fill_cut(const CliArgs& args, CutPlan& plan,
                   std::vector<std::unique_ptr<SeriesLock>>& locks) {
    plan.file = args.file;
    if (!open_source(plan)) {
        return false;
    }
    plan.base = piece_base(plan.real_name);
    std::vector<FillDirectory> measured;
    if (!measure_directories(args.fill, measured)) {
        return false;
    }
    FillJob job{measured, plan.info.device, args.parity, plan.real_name.size()};
    if (args.checksum) {
        // The checksum file goes in the first directory, beside its piece.
        job.reserve = checksum_text_bound(plan.real_name, plan.info.size, plan.base,
                                          static_cast<int>(measured.size()));
    }
    const FillPlan fill = pieces::plan_fill(plan.info.size, job);
    if (fill.refusal != FillRefusal::None) {
        report_fill_refusal(fill.refusal, fill.directory, fill.other, fill.missing, args,
                            plan.file);
        return false;
    }
    name_files(args, fill, plan);
    std::int64_t replaced = 0;
    return lock_all(plan, locks) && check_names(args, plan, replaced) && try_names(plan);
}

}  // namespace

int fill_cut(const CliArgs& args) {
    CutPlan plan;
    std::vector<std::unique_ptr<SeriesLock>> locks;
    if (!plan_fill_cut(args, plan, locks)) {
        return ExitFailure;
    }
    return run_cut(args, plan);
}

}  // namespace tandrel::cli
