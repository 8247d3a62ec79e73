#pragma once
// The sector functions of the stock lists (sector counts, codes, names and
// first rows) over the loaded stock name table, and without it over the
// master table of the old kinds.

// Installs the program's source (false: the lists' built-in one again).
void vInstallListSectorSource(bool bInstall);
