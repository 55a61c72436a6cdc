// cut - --name NAME (--size SIZE | --fill DIR... | --disks): standard
// input, read once, cut into NAME.pr1 ... as it passes: into a directory
// by a piece size, into a list of directories each as full as its medium
// takes, or onto one disk after another. The last piece is flagged once the
// stream has ended; the checksums are worked out as it passes, the recovery
// pieces from the data pieces once it has ended.

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/cutplace.h"
#include "cli/cutplan.h"
#include "cli/diskcutmedia.h"
#include "cli/diskwording.h"
#include "cli/filldirs.h"
#include "cli/holdseries.h"
#include "cli/report.h"
#include "pieces/checksumfile.h"
#include "pieces/copyprogress.h"
#include "pieces/fillplan.h"
#include "pieces/piecesuffix.h"
#include "pieces/recoverycut.h"
#include "pieces/recoveryseries.h"
#include "pieces/streamcut.h"
#include "platform/program/program.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;
using namespace tandrel::platform;

namespace {

constexpr const char* Input = "standard input";

/// The cut of standard input under way. The plan holds every place a piece
/// may go (99 in a directory, one in each directory of --fill), trimmed to
/// the pieces made once the stream has ended.
struct StdinCut {
    explicit StdinCut(const CliArgs& a) : args(a), line(-1, draw_progress) {}
    const CliArgs& args;
    CutPlan plan;
    std::vector<std::unique_ptr<SeriesLock>> locks;
    std::vector<std::string> made;
    ProgressLine line;
    StreamCutResult result;
};

/// Pieces written into the places of the plan.
class PlannedPlaces : public StreamPlaces {
  public:
    explicit PlannedPlaces(StdinCut& cut) : cut_(cut) {}
    bool place(int number, PiecePlace& place) override {
        const PieceFile& p = cut_.plan.pieces[static_cast<std::size_t>(number - 1)];
        place.path = p.file.written;
        place.name = p.file.path;
        place.room = p.piece.length;
        place.replace = replacing(cut_.plan);
        const SignalHold hold;
        cut_.made.push_back(place.path);
        remove_on_signal(place.path);
        return true;
    }
    void done(const StreamPiece& piece) override {
        if (cut_.args.verbose) {
            report_line("made " + piece.name + ", " + std::to_string(piece.length) + " data bytes" +
                        (piece.last ? ", the last" : ""));
        }
    }

  private:
    StdinCut& cut_;
};

/// The piece `number` of the plan in `dir`, taking `room` bytes at most.
PieceFile place_in(const StdinCut& cut, const std::string& dir, int number, std::int64_t room) {
    return {PlannedPiece{number, 0, room, false},
            CutFile{util::join_path(dir, cut.plan.base + piecesuffix(number)), {}}};
}

/// The places of --size: 99 pieces in the directory.
bool plan_size(StdinCut& cut) {
    CutPlan& plan = cut.plan;
    plan.dir = cut.args.output_given ? cut.args.output : ".";
    FileInfo info;
    Space space;
    if (!directory_info(plan.dir, info)) {
        return false;
    }
    if (!measure_destination(plan.dir, space)) {
        return false;
    }
    if (space.largest_file >= 0 && cut.args.piece_size + HeaderBytes > space.largest_file) {
        report(plan.dir, "pieces of " + std::to_string(cut.args.piece_size + HeaderBytes) +
                             " bytes do not fit: its file system holds files of at most " +
                             std::to_string(space.largest_file) + " bytes");
        return false;
    }
    for (int n = 1; n <= MaxPieces; ++n) {
        plan.pieces.push_back(place_in(cut, plan.dir, n, cut.args.piece_size));
    }
    for (int r = 1; r <= cut.args.parity; ++r) {
        plan.recovery.push_back({util::join_path(plan.dir, plan.base + recovery_suffix(r)), {}});
    }
    plan.sums.path = util::join_path(plan.dir, checksum_name(plan.base));
    plan.layout = {0, cut.args.piece_size, MaxPieces};
    cut.locks.push_back(std::make_unique<SeriesLock>());
    return hold_series(plan.dir, plan.base, *cut.locks.back(), Unlockable::Refuse);
}

/// The places of --fill: one piece in each directory but the last M, as
/// large as its medium takes and no larger than the recovery pieces of the
/// last M can take; the checksum file in the first.
bool plan_fill(StdinCut& cut, std::uint64_t input_device) {
    CutPlan& plan = cut.plan;
    std::vector<FillDirectory> measured;
    if (!measure_directories(cut.args.fill, measured)) {
        return false;
    }
    FillJob job{measured, input_device, cut.args.parity, plan.base.size()};
    if (cut.args.checksum) {
        job.reserve = checksum_text_bound(plan.base, std::numeric_limits<std::int64_t>::max(),
                                          plan.base, static_cast<int>(measured.size()));
    }
    const StreamFill fill = plan_stream_fill(job);
    if (fill.refusal != FillRefusal::None) {
        report_fill_refusal(fill.refusal, fill.directory, fill.other, 0, cut.args, Input);
        return false;
    }
    const auto& dirs = cut.args.fill;
    for (std::size_t i = 0; i < fill.rooms.size(); ++i) {
        plan.pieces.push_back(place_in(cut, dirs[i], static_cast<int>(i) + 1, fill.rooms[i]));
    }
    for (std::size_t r = 0; r < fill.recovery_directories.size(); ++r) {
        plan.recovery.push_back(
            {util::join_path(dirs[fill.recovery_directories[r]],
                             plan.base + recovery_suffix(static_cast<int>(r) + 1)),
             {}});
    }
    plan.dir = dirs.front();
    plan.sums.path = util::join_path(plan.dir, checksum_name(plan.base));
    plan.layout = {0, 0, static_cast<std::int64_t>(plan.pieces.size())};
    std::vector<std::string> locked;
    for (const std::string& dir : dirs) {
        if (std::find(locked.begin(), locked.end(), dir) == locked.end()) {
            locked.push_back(dir);
            cut.locks.push_back(std::make_unique<SeriesLock>());
            if (!hold_series(dir, plan.base, *cut.locks.back(), Unlockable::Refuse)) {
                return false;
            }
        }
    }
    return true;
}

/// The plan trimmed to the pieces the stream filled; the places left empty
/// hold nothing of the new series, so what an older one left there goes.
void trim(StdinCut& cut) {
    CutPlan& plan = cut.plan;
    const std::size_t count = cut.result.pieces.size();
    std::int64_t offset = 0;
    for (std::size_t i = 0; i < count; ++i) {
        PlannedPiece& p = plan.pieces[i].piece;
        p.offset = offset;
        p.length = cut.result.pieces[i].length;
        p.last = cut.result.pieces[i].last;
        offset += p.length;
    }
    for (std::size_t i = count; i < plan.pieces.size(); ++i) {
        FileInfo info;
        if (path_info(plan.pieces[i].file.path, info) == 0) {
            plan.stale.push_back(plan.pieces[i].file.path);
        }
    }
    plan.pieces.resize(count);
    plan.layout = {offset, cut.args.piece_size, static_cast<std::int64_t>(count)};
}

/// The recovery pieces, coded from the data pieces' files.
bool write_recovery(StdinCut& cut) {
    CutPlan& plan = cut.plan;
    if (plan.recovery.empty()) {
        return true;
    }
    std::vector<FileHandle> files;
    std::vector<DataStretch> stretches;
    std::vector<PlannedPiece> planned;
    for (const PieceFile& p : plan.pieces) {
        files.emplace_back();
        if (const int err = open_read(p.file.written, files.back())) {
            report_error(p.file.path, err);
            return false;
        }
        stretches.push_back({files.back().get(), p.file.path, HeaderBytes, p.piece.length});
        planned.push_back(p.piece);
    }
    std::vector<std::string> written;
    for (const CutFile& r : plan.recovery) {
        written.push_back(r.written);
    }
    RecoveryCut recovery;
    Fault fault;
    {
        const SignalHold hold;
        fault = recovery.start(std::move(stretches), planned, written, replacing(plan), plan.base);
        for (const std::string& path : recovery.made()) {
            cut.made.push_back(path);
            remove_on_signal(path);
        }
    }
    if (fault) {
        report_error(fault.file, fault.error);
        return false;
    }
    const RecoveryCutResult result = recovery.finish(cut.result.piece_sha256, cut.result.sha256);
    if (result.end != RecoveryCutEnd::Made) {
        report_error(result.fault.file, result.fault.error);
        return false;
    }
    if (cut.args.verbose) {
        for (const CutFile& r : plan.recovery) {
            report_line("made " + r.path + ", a recovery piece");
        }
    }
    return true;
}

/// The checksum file of the pieces made.
std::string sums_text(const StdinCut& cut, std::int64_t piece_data) {
    ChecksumFile sums;
    sums.name = cut.plan.base;
    sums.size = cut.result.size;
    sums.hash = cut.result.sha256;
    sums.piece_data = piece_data;
    for (std::size_t i = 0; i < cut.result.pieces.size(); ++i) {
        sums.pieces.push_back(
            {util::last_component(cut.result.pieces[i].name), cut.result.piece_sha256[i]});
    }
    return checksum_text(sums);
}

/// What the end of the stream says, when it is not the end of the cut.
bool stream_failed(const StdinCut& cut) {
    const StreamCutResult& r = cut.result;
    switch (r.end) {
        case StreamEnd::Cut:
            return false;
        case StreamEnd::Empty:
            report(Input, "is empty: there is nothing to cut; nothing was written");
            return true;
        case StreamEnd::TooLong:
            report(Input, cut.args.fill.empty()
                              ? "is longer than " + std::to_string(MaxPieces) + " pieces of " +
                                    std::to_string(cut.args.piece_size) +
                                    " bytes: a series has at most " + std::to_string(MaxPieces) +
                                    "; the pieces made are removed"
                              : "is longer than the directories hold (" + std::to_string(r.size) +
                                    " bytes in " + std::to_string(r.pieces.size()) +
                                    " pieces): the pieces made are removed");
            return true;
        case StreamEnd::Stopped:
        case StreamEnd::Failed:
            break;
    }
    report_error(r.fault.file, r.fault.error);
    return true;
}

/// The cut into the places of the plan: the pieces as the stream passes,
/// then the recovery pieces and the checksum file, then each in its place.
bool cut_into_places(StdinCut& cut) {
    CutPlan& plan = cut.plan;
    std::int64_t replaced = 0;
    if (!check_names(cut.args, plan, replaced) || !try_names(plan)) {
        return false;
    }
    FileHandle input;
    if (const int err = open_stdin(input)) {
        report_error(Input, err);
        return false;
    }
    PlannedPlaces places(cut);
    StreamCutJob job;
    job.input = input.get();
    job.input_name = Input;
    job.places = &places;
    job.digests =
        cut.args.checksum || !plan.recovery.empty() ? StreamDigests::Yes : StreamDigests::No;
    job.progress = &cut.line;
    job.most_pieces = static_cast<int>(plan.pieces.size());
    cut.result = cut_stream(job);
    cut.line.end();
    if (stream_failed(cut)) {
        return false;
    }
    trim(cut);
    if (!write_recovery(cut)) {
        return false;
    }
    if (cut.args.checksum) {
        const std::int64_t piece_data = cut.args.fill.empty() ? cut.args.piece_size : -1;
        if (!write_cut_file(plan, plan.sums, sums_text(cut, piece_data), cut.made)) {
            return false;
        }
        if (cut.args.verbose) {
            report_line("made " + plan.sums.path);
        }
    }
    return put_in_place(plan);
}

/// Standard input's file, when it is one (a redirection): no piece may be
/// it, nor go on its medium. Nothing for a pipe or a terminal.
FileInfo input_file() {
    FileHandle input;
    FileInfo info;
    if (open_stdin(input) != 0 || file_info(*input, info) != 0 || !info.regular) {
        return {};
    }
    return info;
}

}  // namespace

int stdin_cut(const CliArgs& args) {
    if (args.disks) {
        return stdin_to_disks(args);
    }
    StdinCut cut(args);
    cut.plan.file = Input;
    cut.plan.real_name = args.name;
    cut.plan.base = args.name;
    cut.plan.info = input_file();
    const bool planned = args.fill.empty() ? plan_size(cut) : plan_fill(cut, cut.plan.info.device);
    if (planned && cut_into_places(cut)) {
        return ExitSuccess;
    }
    // A cut that failed leaves no part of its series behind, and the old
    // series as it was.
    for (const std::string& path : cut.made) {
        remove_file(path);
    }
    return ExitFailure;
}

}  // namespace tandrel::cli
