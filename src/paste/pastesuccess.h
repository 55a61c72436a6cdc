#pragma once

namespace tandrel::paste {

/// The end of a complete paste: two clicks, the success line and a wait for ENTER.
void pastesuccess();

}  // namespace tandrel::paste
