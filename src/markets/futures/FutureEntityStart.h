#pragma once
// What the futures entities (the options, the store, the spreads) do alike
// at their start and teardown: the two modes from the kernel manager's
// numbers, the dynamic records' file, the tick manager's start, and the
// day folders that no listed row names any more.
#include "foundation/StockInfoKeys.h"
#include "tickfile/KernelTickManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class C_DyCommodityTable;

namespace N_ApKernel::N_Kernel {

// Status mode 0 (read) or 1 (write); any other number 2 (none).
int32_t iEntityStatusMode(int32_t iMode);
// Tick mode 0 to 2; any other number, and any without a status mode
// (iStatusMode as iEntityStatusMode gives it), 3 (none).
int32_t iEntityTickMode(int32_t iStatusMode, int32_t iTickMode);

// The dynamic records' file with its trace line under the entity's tag
// ("[OPKernel]"); an exception is traced as the market's.
void vLoadDynamicTable(C_DyCommodityTable& rTable, const char* pszFile, const char* pszTag, const char* pszMarket,
                       const char* pszSource);

// A new tick manager on the path (the trace line under the short tag, "OP"),
// with the cache of 600 lists and the refill of a day found damaged; false
// when it does not start.
bool bStartTickManager(std::unique_ptr<NTick::NKernel::C_GenericKernelTickManager>& rpManager,
                       const std::string& sTickPath, int32_t iTickMode, const char* pszShortTag);

// The day folders of the tick path that no listed row's trade date or
// previous trade date names go (the helper does nothing below seven
// folders); fnRow gives a key's row, null without one.
void vDeleteUnlistedDayFolders(const std::string& sTickPath, const std::vector<T_StockInfoKeys>& vKeys,
                               const std::function<const uint8_t*(const T_StockInfoKeys&)>& fnRow);

}  // namespace N_ApKernel::N_Kernel
