#pragma once

namespace tandrel::cut {

/// The option menu of the cut, asked until ENTER, "1", "2" or "3" is read;
/// the answer is '1' (ENTER included), '2' or '3', echoed with a line end.
char cutoption();

}  // namespace tandrel::cut
