#pragma once
// The grid and its quote cells keep their own copies of some CONFIG.DAT
// values (the selection switch, the filters and widths of the quote cells);
// they take them from the configuration after every read.

// Copies g_tConfig into the grid's process-wide settings.
void vApplyConfigToGrid();
// Installs vApplyConfigToGrid as the configuration's read hook.
void vInstallGridConfigHook();
