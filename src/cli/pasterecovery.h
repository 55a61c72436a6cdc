#pragma once
// paste of a series with recovery pieces: the pieces the manifest names
// read block by block, each block checked, what is missing or damaged
// rebuilt from the recovery pieces, and what was written hashed beside it
// and checked against the manifest and the checksum file.

#include <span>
#include <string>

#include "cli/pasteplan.h"
#include "pieces/copyprogress.h"
#include "pieces/recoveryrebuild.h"
#include "pieces/series.h"

namespace tandrel::cli {

/// Plans the paste by the manifest when recovery pieces of `name` are there
/// and one carries a sound manifest (missing or damaged data pieces are then
/// no problem); false to paste without them, having said why when they are
/// there but unusable.
bool plan_recovery(const pieces::SeriesName& name, PastePlan& plan);
/// The same for a series spread over the directories `dirs`.
bool plan_recovery(std::span<const std::string> dirs, const std::string& base, PastePlan& plan);

/// Whether each piece is named as it is read.
enum class Verbose { No, Yes };

/// Writes the original into `output`, a file or a stream as `kind` says,
/// from its first byte to its last, and checks what it wrote against the SHA-256 digests
/// the manifest and the checksum file `sums` state; then names each piece
/// it rebuilt (and with Verbose::Yes each it read). False after reporting
/// why the output is not the original: a file is then to be removed.
bool paste_rebuilt(pieces::RecoverySeries& series, const pieces::LoadedSums& sums,
                   platform::File& output, const std::string& output_name, pieces::OutputKind kind,
                   Verbose verbose, pieces::ProgressLine& line);

}  // namespace tandrel::cli
