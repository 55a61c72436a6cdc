#pragma once
// The files of a cut reaching their names: written under their own names,
// or under temporary ones beside the old series (-f) that take the old
// files' places only once the whole cut is complete.

#include <string>
#include <vector>

#include "cli/cutplan.h"
#include "platform/files/files.h"

namespace tandrel::cli {

/// How a file of the cut is made: a temporary name may hold what an
/// interrupted cut left there.
platform::Replace replacing(const CutPlan& plan);
/// Makes the file `file` of the cut (under its written name) holding `text`;
/// it is noted in `made` and among the files a signal removes. False after
/// reporting.
bool write_cut_file(const CutPlan& plan, const CutFile& file, const std::string& text,
                    std::vector<std::string>& made);
/// Gives each new file its name and removes the older series' rest, with
/// the signals that end the program held back, so that the series in each
/// directory is the old one or the new one, never a part of each. False
/// after reporting.
bool put_in_place(const CutPlan& plan);

}  // namespace tandrel::cli
