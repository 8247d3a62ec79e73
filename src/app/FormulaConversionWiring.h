#pragma once
// The first-generation formulas and conditions of every window converted
// into formula sets at each construction (only what changed since the last
// run), so that the formula sets are there before a screen lists them.

// Registers the construction hook.
void vInstallFormulaConversion();
// One run as the hook does it: the messages go to the trace, not to a box
// (no screen is waiting on a key at construction). The number of set files saved.
int iConvertFormulasAtStart();
