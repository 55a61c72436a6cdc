#pragma once
// A recovery series' checksum file and the SHA-256 of its data, worked out
// as the data passed, against what the manifest and the checksum file state,
// in the command line's words: "tandrel: FILE: reason", naming the one of
// them that disagrees with the others.

#include <span>
#include <string>
#include <vector>

#include "pieces/checksumload.h"
#include "pieces/digestcheck.h"
#include "pieces/recoveryseries.h"

namespace tandrel::cli {

/// What goes with data that does not match its SHA-256 while each of its
/// blocks matches its checksum.
inline constexpr const char* UnseenByBlocks = ", though every block matches its checksum";

/// The checksum file beside a recovery series: usable, and listing as many
/// pieces and as large an original as the manifest states. False after
/// reporting what is wrong; true also when there is none.
bool sums_fit_series(const pieces::RecoverySeries& series, const pieces::LoadedSums& sums);

/// The digests against the manifest and, when it was loaded, the checksum file.
std::vector<pieces::DigestCheck> check_series_digests(const pieces::RecoverySeries& series,
                                                      const pieces::LoadedSums& sums,
                                                      const pieces::RebuiltDigests& digests);

/// Reports each check that found something wrong (the original's only when
/// no piece was found wrong, which would say the same); false when one did.
bool report_digest_checks(const pieces::RecoverySeries& series, const pieces::LoadedSums& sums,
                          std::span<const pieces::DigestCheck> checks);

/// "the manifest of DIR/film.pa1": where the series' manifest was read.
std::string manifest_place(const pieces::RecoverySeries& series);

}  // namespace tandrel::cli
