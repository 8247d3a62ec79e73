#pragma once
// Typed codes of the program: the commodity a typed text names (the stock
// name table first, then a kernel's input code), the categories and the
// special tables. Installed once at start, before the first screen.
void vInstallKeyinServices();
