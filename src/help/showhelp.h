#pragma once

namespace tandrel::help {

/// The paged help: PgDn and PgUp move between its six pages, ESC leaves.
void showhelp();

}  // namespace tandrel::help
