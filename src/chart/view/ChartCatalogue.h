#pragma once
// The chart catalogue: the indicator keys, their chart ids and the names
// the settings dialog shows. Lookups run from the last row, so a later row
// of a key or an id wins.

// The chart id of a key; -1 when no row carries it.
int iCatalogueChartOfKey(int iKey);
// The name of a chart id; null when no row has it.
const char* pszCatalogueName(int iChartId);
