#pragma once
// The kernel tick manager of the index, international and foreign-exchange
// kernels: their day files always lie under the program's tick folder,
// whatever folder a caller names, with the block and index-table sizes
// their rule gives. Such a kernel creates its manager in every mode and
// opens it only in modes 0 and 1.
#include "tickfile/KernelTickManager.h"

#include <memory>

namespace NTick::NKernel {

inline constexpr const char* kFixedTickFolder = ".\\TICK";
// Commodities whose ticks these kernels keep in memory once open.
constexpr int kKernelTickCacheLimit = 600;

// "唯讀" reads the tick files, "讀寫" writes them; any other access text
// leaves the manager closed.
int32_t iTickModeFromAccess(const char* pszAccess);

// The sizes a rule gives its day files: ticks per block, entries per index table.
template <uint16_t wBlockSize, uint16_t wTableCapacity>
struct T_FixedTickFileSizes {
    static constexpr uint16_t kBlockSize = wBlockSize;
    static constexpr uint16_t kTableCapacity = wTableCapacity;
};

template <typename Key, typename Tick, typename Rule>
class C_FixedFolderTickManager : public C_KernelTickManager<Key, Tick, Rule> {
public:
    using T_Base = C_KernelTickManager<Key, Tick, Rule>;

    C_FixedFolderTickManager() : T_Base(Rule::kBlockSize, Rule::kTableCapacity) {}

    // The folder argument is not used.
    bool bInitial(const std::string& /*cpTickPathName*/, int32_t iTickMode) {
        return T_Base::bInitial(kFixedTickFolder, iTickMode);
    }
    bool bInitial(int32_t iTickMode) { return T_Base::bInitial(kFixedTickFolder, iTickMode); }
};

// Creates the manager; unless the tick mode is 3 opens it and, once open,
// lets it keep kKernelTickCacheLimit commodities. A failed open traces
// pszFailure and answers false; the manager stays, closed.
template <typename Manager>
bool bCreateKernelTickManager(std::unique_ptr<Manager>& pManager, int32_t iTickMode, const char* pszFailure) {
    pManager = std::make_unique<Manager>();
    if (iTickMode == TICKMODE_NONE) return true;
    if (!pManager->bInitial(iTickMode)) {
        iBugOut(0, "%s", pszFailure);
        return false;
    }
    pManager->rStore().m_iCacheLimit = kKernelTickCacheLimit;
    return true;
}

}  // namespace NTick::NKernel
