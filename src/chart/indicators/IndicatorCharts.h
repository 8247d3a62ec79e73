#pragma once
// The registration of this library's chart classes with the chart factory:
// the program calls it once at start, and each chart id maps to its class.

// Registers the makers of every indicator chart by chart id.
void vRegisterIndicatorCharts();
