#pragma once
// The commands' work on a series with recovery pieces: verify by the
// manifest's checksum of every block, and repair.

#include "cli/cliargs.h"
#include "pieces/recoveryscan.h"
#include "pieces/recoveryseries.h"
#include "pieces/series.h"

namespace tandrel::cli {

/// Opens the recovery series of `name`; false after reporting why no
/// manifest can be read.
bool open_recovery(const pieces::SeriesName& name, pieces::RecoverySeries& series);
/// Scans the series with a progress line; false after reporting a read
/// that failed.
bool scan_with_line(pieces::RecoverySeries& series, pieces::ScanReport& scan);
/// verify of a series with recovery pieces: every piece's state and the
/// verdict, and its exit code.
int verify_recovery(const pieces::SeriesName& name);

}  // namespace tandrel::cli
