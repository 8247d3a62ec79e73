#pragma once
// The process-wide list of user-line stores: a box that gets a chart opens
// the store of its chart class, commodity and display name in its view (a
// store another box of the view holds is shared and counted), and releases
// it when the chart goes; the last release deletes it, and the store then
// writes what changed. One lock guards the list for every screen's thread.
#include "chart/framework/TekLineManager.h"

#include <functional>
#include <memory>
#include <string>

class C_TEK_CHART_MANAGER;
class C_TEKCHART;

// Makes the store of a chart; the program's maker reads and writes the
// window's LINE.INI. None installed: no box gets a store (traced once).
using F_MakeLineStore = std::function<std::unique_ptr<C_LINEMAN_NODE>(
    C_TEK_CHART_MANAGER* pManager, const std::string& sClassName, const C_Commodity& oCommodity,
    const std::string& sChartName, const C_TEK_DOC* pDoc)>;
void vSetLineStoreMaker(F_MakeLineStore fn);
bool bLineStoreMakerSet();

// Null when no maker is installed or the maker fails (the lock is released
// on every path).
C_LINEMAN_NODE* openLineManager(C_TEK_CHART_MANAGER* pManager, C_TEKCHART* pChart);
// A store not in the list is ignored.
void closeLineManager(C_LINEMAN_NODE* pStore);
// The release of a box's store when its chart is detached.
inline void vReleaseLineManager(C_LINEMAN_NODE* pStore) { closeLineManager(pStore); }
// The number of stores in the list (the tests look).
size_t uLineStoreCount();
