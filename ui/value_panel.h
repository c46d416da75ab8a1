// The value panel: row 20 of the main screen, the seven views of the
// current code.
#pragma once

#include "console/console.h"
#include "ui/session.h"

namespace codavert {

// The main screen's row that shows the current code's views, where the
// entry fields open too.
inline constexpr int kValuePanelRow = 20;

// Rewrites row 20 with the seven views of the current code, and the row
// below the screen with its Unicode line; hides the cursor.
void ShowValuePanel(Console& con, const Session& s);

}  // namespace codavert
