#pragma once

namespace tandrel::paste {

/// The Paste choice of the main menu.
void pastemenu();

}  // namespace tandrel::paste
