#pragma once
// Screen 324, the screened-stock board: registers its entry with the gold
// stocks over the program's alarm kernel.
void vInstallScreenedBoard();
