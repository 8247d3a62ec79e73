#pragma once
// The registration of the data-source charts with the chart factory and of
// the day document's data arrays: the program calls it once at start.

// Registers the makers of every data-source chart by chart id and the
// maker of the day document's arrays.
void vRegisterDataSourceCharts();
// The arrays of a new day document (the maker the registration installs).
class C_DAY_TEK_DOC;
void vMakeDocArrays(C_DAY_TEK_DOC& rDoc);
// At start: the breadth and institutional stores the data root lacks,
// named in one trace line each (their charts read the older breadth files,
// or zeros).
void vTraceMissingChartStores();
