#pragma once

/// The Paste choice of the main menu.
void pastemenu();
