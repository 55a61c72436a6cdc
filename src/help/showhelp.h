#pragma once

/// The paged help: PgDn and PgUp move between its six pages, ESC leaves.
void showhelp();
