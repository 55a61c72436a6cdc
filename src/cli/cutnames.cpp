#include <algorithm>
#include <cerrno>

#include "cli/cutplan.h"
#include "cli/report.h"
#include "pieces/checksumfile.h"
#include "pieces/erasurecode.h"
#include "pieces/piecesuffix.h"
#include "pieces/recoveryseries.h"
#include "platform/program/program.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;
using namespace tandrel::platform;

namespace {

/// The temporary name of a file the cut writes beside the old series.
std::string temporary_name(const std::string& path) {
    return util::join_path(util::directory_of(path), "." + util::last_component(path) + ".tandrel");
}

/// What stands at `path`. A name too long for the file system holds
/// nothing; whether it can be written at all is for `try_names` to say.
NameCheck look(const std::string& path, const FileInfo& source) {
    const NameCheck check = check_name(path, source);
    if (check.state == NameState::Unknown && check.error == ENAMETOOLONG) {
        return {};
    }
    return check;
}

/// Reports why nothing may stand at `path`, when something does that the
/// cut may not touch; true when the name is free or holds a regular file.
bool usable(const std::string& path, const NameCheck& check) {
    switch (check.state) {
        case NameState::Free:
        case NameState::Taken:
            return true;
        case NameState::Unknown:
            report_error(path, check.error);
            return false;
        case NameState::TheSource:
            report(path, "is the file being cut: a piece never replaces its source");
            return false;
        case NameState::NotRegular:
            report(path, "exists and is not a regular file");
            return false;
    }
    return false;
}

/// A name the cut writes: a taken one only with -f.
bool writable(const CliArgs& args, const std::string& path, const FileInfo& source) {
    const NameCheck check = look(path, source);
    if (!usable(path, check)) {
        return false;
    }
    if (check.state == NameState::Taken && !args.force) {
        report(path, "exists already (-f overwrites it)");
        return false;
    }
    return true;
}

/// A file of an older series that the cut does not write anew: -f removes
/// it once the cut is complete, else it is refused with `why`.
bool removable(const CliArgs& args, CutPlan& plan, const std::string& path, std::string_view why) {
    const NameCheck check = look(path, plan.info);
    if (check.state == NameState::Free) {
        return true;
    }
    if (check.state == NameState::TheSource) {
        report(path, "is the file being cut, and would lie beyond the new last piece");
        return false;
    }
    if (!usable(path, check)) {
        return false;
    }
    if (!args.force) {
        report(path, why);
        return false;
    }
    plan.stale.push_back(path);
    return true;
}

/// The directories the cut writes to: its destination, or those of --fill.
std::vector<std::string> directories(const CutPlan& plan) {
    std::vector<std::string> dirs;
    if (!plan.dir.empty()) {
        dirs.push_back(plan.dir);
    }
    for (const CutFile* file : written_files(plan)) {
        const std::string dir = util::directory_of(file->path);
        if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) {
            dirs.push_back(dir);
        }
    }
    return dirs;
}

/// True when the cut writes the file `path`.
bool written(const CutPlan& plan, const std::string& path) {
    const auto files = written_files(plan);
    return std::any_of(files.begin(), files.end(),
                       [&](const CutFile* file) { return file->path == path; });
}

/// The files of the series in the cut's directories that it does not write:
/// pieces and recovery pieces of an older series (pieces after the new
/// last one would follow the new series in a directory listing and in a
/// join by pattern; the others would not match it).
bool not_written(const CliArgs& args, CutPlan& plan) {
    const std::vector<std::string> dirs = directories(plan);
    for (const std::string& dir : dirs) {
        for (int n = 1; n <= MaxPieces; ++n) {
            const std::string path = util::join_path(dir, plan.base + piecesuffix(n));
            if (!written(plan, path) &&
                !removable(args, plan, path,
                           n > static_cast<int>(plan.layout.count)
                               ? "exists already and would lie beyond the new last piece (-f "
                                 "removes it)"
                               : "exists already and would not match the new pieces (-f removes "
                                 "it)")) {
                return false;
            }
        }
    }
    for (const std::string& dir : dirs) {
        for (int r = 1; r <= MaxRecoveryPieces; ++r) {
            const std::string path = util::join_path(dir, plan.base + recovery_suffix(r));
            if (!written(plan, path) &&
                !removable(args, plan, path,
                           "exists already and would not match the new pieces (-f removes it)")) {
                return false;
            }
        }
    }
    return true;
}

/// The checksum file: written with the cut's checksums; every other one of
/// the series in its directories goes.
bool sums_names(const CliArgs& args, CutPlan& plan) {
    const std::vector<std::string> dirs = directories(plan);
    if (!args.checksum) {
        plan.sums = {};
    } else if (!writable(args, plan.sums.path, plan.info)) {
        return false;
    }
    for (const std::string& dir : dirs) {
        const std::string path = util::join_path(dir, checksum_name(plan.base));
        if (path != plan.sums.path &&
            !removable(args, plan, path,
                       "exists already and would not match the new pieces (-f removes it)")) {
            return false;
        }
    }
    plan.sums.written = plan.sums.path;
    return true;
}

/// Gives every file its temporary name, and counts what a stale temporary
/// file of an interrupted cut frees when it is replaced.
bool temporary_names(CutPlan& plan, std::int64_t& replaced) {
    for (CutFile* file : written_files(plan)) {
        file->written = temporary_name(file->path);
        const NameCheck check = look(file->written, plan.info);
        if (!usable(file->written, check)) {
            return false;
        }
        replaced += check.size;
    }
    return true;
}

/// Makes the name and removes it again at once, with the ending signals
/// held back meanwhile: a signal between the two would leave the name there.
int try_name(const std::string& path) {
    const SignalHold hold;
    FileHandle f;
    if (const int err = create_file(path, Replace::No, f)) {
        return err;
    }
    f.reset();
    return remove_file(path);
}

}  // namespace

bool check_names(const CliArgs& args, CutPlan& plan, std::int64_t& replaced) {
    plan.placing = args.force ? Placing::Temporary : Placing::Direct;
    for (PieceFile& p : plan.pieces) {
        if (!writable(args, p.file.path, plan.info)) {
            return false;
        }
        p.file.written = p.file.path;
    }
    for (CutFile& r : plan.recovery) {
        if (!writable(args, r.path, plan.info)) {
            return false;
        }
        r.written = r.path;
    }
    if (!not_written(args, plan) || !sums_names(args, plan)) {
        return false;
    }
    return plan.placing == Placing::Direct || temporary_names(plan, replaced);
}

bool try_names(const CutPlan& plan) {
    for (const CutFile* file : written_files(plan)) {
        FileInfo info;
        if (path_info(file->written, info) == 0) {
            continue;  // replaced: the file system holds the name already
        }
        const int err = try_name(file->written);
        if (err == ENAMETOOLONG || err == ENOENT || err == EINVAL || err == EILSEQ) {
            const bool temporary = file->written != file->path;
            report(file->written,
                   "the file system refuses this name (" + error_text(err) + ")" +
                       (temporary ? "; -f writes each new file under such a name until the "
                                    "cut is complete"
                                  : ""));
            return false;
        }
        if (err != 0) {
            report_error(file->written, err);
            return false;
        }
    }
    return true;
}

}  // namespace tandrel::cli
