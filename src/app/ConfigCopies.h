#pragma once
// The layers that keep their own copies of CONFIG.DAT values take them from
// the configuration's one reader after every read: the grid and its quote
// cells (the selection switch, the filters and widths of the quote cells),
// the screen layer (monitors shown, part screens, main displayer, full
// screen, focus frame, surface memory) and the history kinds' limits.

// Copies g_tConfig into the grid's process-wide settings.
void vApplyConfigToGrid();
// Copies g_tConfig into the screen layer's settings, and the four memory
// keys the screen layer reads from the file itself.
void vApplyConfigToScreens();
// Installs both as the configuration's read hook, and the history limits'
// reader over g_tConfig.
void vInstallConfigCopies();
