#pragma once
// paste of a series with recovery pieces: the pieces the manifest names
// read block by block, each block checked, what is missing or damaged
// rebuilt from the recovery pieces.

#include <span>
#include <string>

#include "cli/pasteplan.h"
#include "pieces/copyprogress.h"
#include "pieces/series.h"

namespace tandrel::cli {

/// Plans the paste by the manifest when recovery pieces of `name` are there
/// and one carries a sound manifest (missing or damaged data pieces are then
/// no problem); false to paste without them, having said why when they are
/// there but unusable.
bool plan_recovery(const pieces::SeriesName& name, PastePlan& plan);
/// The same for a series spread over the directories `dirs`.
bool plan_recovery(std::span<const std::string> dirs, const std::string& base, PastePlan& plan);

/// Writes the original into `output`, at its offsets or, on a stream, in
/// order, naming each piece it rebuilt; false after reporting why it could
/// not be rebuilt.
bool paste_rebuilt(pieces::RecoverySeries& series, platform::File& output,
                   const std::string& output_name, bool stream, pieces::ProgressLine& line);

}  // namespace tandrel::cli
