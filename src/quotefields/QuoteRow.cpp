/*
 * Ties a grid row to a commodity key and serves its display code and its ticks of the day.
 * bSetCommodity resets the row and looks up the board, and sCodeText gives no text until that
 * board is known. vCopyTicks reaches the list of the current screen through one process-wide
 * provider and keeps a copy of the ticks in the row.
 */
#include "quotefields/QuoteRow.h"

#include "foundation/BugOut.h"
#include "kernel/DIRodeReader.h"
#include "lists/KindCode.h"
#include "shell/AppAccessors.h"

#include <atomic>
#include <cstring>

namespace N_Quote {

namespace {
std::atomic<I_ScreenTickLists*> g_pTickLists{nullptr};
std::atomic<bool> g_bNoTicksTraced{false};
}  // namespace

// The release store pairs with the acquire load in pScreenTickList, so a thread that sees the
// pointer also sees the finished provider. Only the pointer is kept, so the provider must outlive
// its use here.
void vSetScreenTickLists(I_ScreenTickLists* pLists) { g_pTickLists.store(pLists, std::memory_order_release); }

I_ScreenTickList* pScreenTickList(int32_t iScreen) {
    I_ScreenTickLists* pLists = g_pTickLists.load(std::memory_order_acquire);
    return pLists ? pLists->pForScreen(iScreen) : nullptr;
}

bool bKeysDiffer(const T_StockInfoKeys& a, const T_StockInfoKeys& b) {
    return std::memcmp(a.abyKey, b.abyKey, sizeof a.abyKey) != 0;
}

bool T_QuoteRow::bSetCommodity(const T_StockInfoKeys& key) {
    m_iUpdateCount = 0;
    m_bChanged = false;
    m_mCells.clear();
    m_fRefPrice = 0;
    m_bVisible = true;
    // The key is stored even if it is refused below; bHasCommodity looks at the board alone.
    m_tKey = key;
    // A refused key leaves the row without a commodity, never with the
    // board of the key it had before.
    if (key.wCode() == 0 && key.wKind() < 256) {
        m_iMarket = -1;
        return false;
    }
    m_iMarket = rDIRodeReader().eGetRegistMode(key);
    if (m_iMarket == -1) return false;
    if (key.wKind() == 0) vSetCommodityKey(m_tIndexKey, 0x005F, 0x1000);
    else if (key.wKind() == 1) vSetCommodityKey(m_tIndexKey, 0x005F, 0x2000);
    return true;
}

void T_QuoteRow::sCodeText(std::string& sOut) const {
    sOut.clear();
    if (!bHasCommodity()) return;
    std::map<int32_t, std::string> m{{1, std::string()}};
    if (!rDIRodeReader().bGetCurString(m_iMarket, m_tKey, m)) return;
    sOut = m[1];
    if (m_iMarket == 4) {
        // Room for the "." and the terminator behind the first 10 bytes.
        char ac[24] = {};
        std::memcpy(ac, sOut.data(), std::min<size_t>(sOut.size(), 10));
        bMakeDisplayCode(ac, 11);
        sOut = ac;
    }
}

void T_QuoteRow::vCopyTicks(std::vector<T_QuoteTick>& vOut) {
    I_ScreenTickList* pList = pScreenTickList(iGetCurrentScreenIndex());
    if (!pList) {
        // exchange lets one caller through, so the message is traced once per process even with
        // several threads.
        if (!g_bNoTicksTraced.exchange(true)) iBugOut(0, "[T_QuoteRow] 無畫面成交明細表, 分鐘指標無今日資料");
    } else {
        pList->vSetCommodity(m_tKey);
        // Without new ticks the list is not copied again and the row's last copy is handed out.
        if (pList->iNewTickCount() > 0) {
            pList->vCopyTo(m_vTicks);
            pList->vClearNewTicks();
        }
    }
    vOut = m_vTicks;
}

}  // namespace N_Quote
