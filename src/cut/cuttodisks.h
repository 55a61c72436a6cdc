#pragma once

#include <cstdint>

#include "cut/heldsource.h"

namespace tandrel::cut {

/// Spreads the source over removable disks inserted one after the other into
/// one drive: one piece per disk in its root, each as large as the disk's
/// free space less 50 bytes.
void cuttodisks(HeldSource& source, std::int64_t sourcesize);

}  // namespace tandrel::cut
