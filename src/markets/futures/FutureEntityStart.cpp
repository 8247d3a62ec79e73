/*
 * Carries out the steps the futures entities share when they start and clean up: settling the
 * modes, loading the dynamic records, starting the tick manager and removing old day folders. The
 * functions keep no state of their own and work on what the caller passes in, except that the
 * folder cleanup also reads the global trade date.
 */
#include "markets/futures/FutureEntityStart.h"

#include "decode/SecondsCount.h"
#include "decode/TradeDate.h"
#include "foundation/BugOut.h"
#include "kernel/DyCommodityTable.h"
#include "kernel/FutureRow.h"
#include "markets/futures/ContractDayRefill.h"
#include "tickfile/OldTickFolders.h"

#include <set>

namespace N_ApKernel::N_Kernel {

int32_t iEntityStatusMode(int32_t iMode) { return iMode == 0 || iMode == 1 ? iMode : 2; }

// The status mode decides first: status 2 with tick 0 gives none, status 1 with tick 2 gives 2,
// and status 0 with tick 7 gives none.
int32_t iEntityTickMode(int32_t iStatusMode, int32_t iTickMode) {
    if (iStatusMode == 2) return NTick::NKernel::TICKMODE_NONE;
    return iTickMode >= 0 && iTickMode <= 2 ? iTickMode : NTick::NKernel::TICKMODE_NONE;
}

void vLoadDynamicTable(C_DyCommodityTable& t, const char* pszFile, const char* pszTag, const char* pszMarket,
                       const char* pszSource) {
    // A failed load and an exception both end in a trace line only, so the caller gets no sign of
    // them and carries on with the table.
    try {
        if (t.bLoadFile(pszFile))
            iBugOut(0, "%s Load CurrentStatus OK All[%d]AliveSymbol[%d]", pszTag, t.iSize(), t.iCountValid());
        else
            iBugOut(0, "%s Load CurrentStatus fail [%s]", pszTag, pszFile);
    } catch (...) {
        iBugOut(0, "[Kernel Exception][%s][%s][%d]", pszMarket, pszSource, __LINE__);
    }
}

bool bStartTickManager(std::unique_ptr<NTick::NKernel::C_GenericKernelTickManager>& rp, const std::string& sTickPath,
                       int32_t iTickMode, const char* pszShortTag) {
    // Replaces a manager rp already held. When the start fails, rp still holds the new manager, so
    // callers must go by the result and not by a null test.
    rp = std::make_unique<NTick::NKernel::C_GenericKernelTickManager>();
    iBugOut(0, "%s bInitial m_opTickManager[%s]", pszShortTag, sTickPath.c_str());
    if (!rp->bInitial(sTickPath, iTickMode)) return false;
    rp->rStore().m_iCacheLimit = 600;
    vRefillContractDays(*rp);
    return true;
}

void vDeleteUnlistedDayFolders(const std::string& sTickPath, const std::vector<T_StockInfoKeys>& vKeys,
                               const std::function<const uint8_t*(const T_StockInfoKeys&)>& fnRow) {
    std::set<int32_t> setKeep;
    for (const T_StockInfoKeys& k : vKeys) {
        const uint8_t* r = fnRow(k);
        if (!r) continue;
        // The two dates are tested separately, so a row with only one of them still protects that
        // day.
        if (N_FutureRow::bHasPrevDate(r)) setKeep.insert(N_FutureRow::iPrevDate(r));
        if (N_FutureRow::bHasTradeDate(r)) setKeep.insert(N_FutureRow::iTradeDate(r));
    }
    T_PacketDate d{};
    T_PacketTime t{};
    vSecondsToDateTime(g_lTradeDate.load(), d, t);
    // The current trade day goes along as month * 100 + day, without the year: December 5 gives
    // 1205.
    NTick::NKernel::iDeleteOldTickFolders(sTickPath, setKeep, d.byMonth * 100 + d.byDay);
}

}  // namespace N_ApKernel::N_Kernel
