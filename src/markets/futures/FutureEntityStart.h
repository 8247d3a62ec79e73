#pragma once
// What the futures entities (the options, the store, the spreads) share:
// the row key of a commodity key and the open/close tables' files, and at
// their start and teardown the two modes from the kernel manager's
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

// The open/close table of the sessions, the file and the older one read
// when it is missing.
constexpr const char* kFutureOpenCloseFile = "FUT_OCT2.DAT";
constexpr const char* kFutureOldOpenCloseFile = "FUT_OCT.DAT";

// A key's first four bytes (kind, code word, month) as the status table's
// 32-bit row key, and a key of such a row key (the other bytes clear).
inline uint32_t dwFutureRowKey(const T_StockInfoKeys& k) {
    return static_cast<uint32_t>(k.abyKey[0]) | static_cast<uint32_t>(k.abyKey[1]) << 8 |
           static_cast<uint32_t>(k.abyKey[2]) << 16 | static_cast<uint32_t>(k.abyKey[3]) << 24;
}
inline T_StockInfoKeys tFutureKeyOfRow(uint32_t dw) {
    T_StockInfoKeys k;
    for (int i = 0; i < 4; ++i) k.abyKey[i] = static_cast<uint8_t>(dw >> (8 * i));
    return k;
}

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

// A tick manager's lists emptied and the empty state written out; nothing
// without one.
template <class Manager>
void vEmptyTicks(const std::unique_ptr<Manager>& rp) {
    if (!rp) return;
    rp->vClear();
    rp->vFlush();
}

// The day folders of the tick path that no listed row's trade date or
// previous trade date names go (the helper does nothing below seven
// folders); fnRow gives a key's row, null without one.
void vDeleteUnlistedDayFolders(const std::string& sTickPath, const std::vector<T_StockInfoKeys>& vKeys,
                               const std::function<const uint8_t*(const T_StockInfoKeys&)>& fnRow);

}  // namespace N_ApKernel::N_Kernel
