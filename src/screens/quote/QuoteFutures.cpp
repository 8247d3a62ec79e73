/*
 * Shows index or stock futures and keeps the contract list in step with the kernels. The mode
 * passes between the quote tab and the navigator's m_iFutMode, and bReloadIfChanged collects the
 * contracts for that mode and loads them as rows. A timer calls bCheckFutures, which compares the
 * near/far value and the contract count with the ones remembered. The kernels are reached through
 * a replaceable source, so the block itself does not depend on the program's link.
 */
#include "screens/quote/QuoteFutures.h"

#include "foundation/BugOut.h"
#include "kernel/CommoditySet.h"
#include "kernel/CurValueReader.h"
#include "kernel/DIRodeReader.h"
#include "lists/Shuttle.h"
#include "screens/quote/QuoteColumnSet.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/ScreenCodes.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace N_Quote {

namespace {

const T_ColumnSpec kQuoteFuturesDefaults[] = {{"代碼", 6, 0}, {"買進", 5}, {"賣出", 5}, {"成交", 5}, {"漲跌", 8},   {"漲幅", 6},
                                  {"開盤", 5},    {"最高", 5}, {"最低", 5}, {"未平倉", 6}, {"參考", 6}, {"總量", 6}};

class C_ProgramFutures : public I_QuoteFuturesSource {
public:
    bool bHasLink() override { return pKernelRecordLink() != nullptr; }
    void vCollect(std::vector<T_StockInfoKeys>& v, bool bNearFar, int32_t iMode) override {
        v.clear();
        // The exchange runs only when collecting fails, and it returns true from the second
        // failure on, so the missing kernels are traced once although the timer asks again and
        // again.
        if (!bCollectCommodities(v, bNearFar, iMode) && !m_bTraced.exchange(true))
            iBugOut(0, "[C_Quote_Futures] 找不到期貨核心[台指][摩根]，報價無商品");
    }
    int32_t iNearFarValue() override {
        I_KernelRecordLink* p = pKernelRecordLink();
        return p ? p->iGetFuturesValue() : 0;
    }

private:
    std::atomic<bool> m_bTraced{false};
};

C_ProgramFutures g_tQuoteFuturesProgram;
I_QuoteFuturesSource* g_pFutures = nullptr;

}  // namespace

// An installed source is only borrowed: the pointer is not deleted here, so it must outlive its
// use or be reset to null.
I_QuoteFuturesSource& rQuoteFuturesSource() { return g_pFutures ? *g_pFutures : g_tQuoteFuturesProgram; }
void vSetQuoteFuturesSource(I_QuoteFuturesSource* p) { g_pFutures = p; }

C_Quote_Futures::C_Quote_Futures() {
    m_tTabRect = {};
    I_QuoteFuturesSource& src = rQuoteFuturesSource();
    // The starting value is remembered so that the first timer check does not take it for a
    // change.
    m_iKernelNearFar = src.bHasLink() ? src.iNearFarValue() : 0;
    m_iNameWidth = m_iDefaultNameWidth = 10;
    m_bQuoteTabsEnabled = 1;
    m_iQuoteTab = 4;
    m_sTitle = "Future";
}

C_Quote_Futures::C_Quote_Futures(int32_t iKind) : C_Quote_Futures() {
    m_bGridFlag = 1;
    m_iQuoteTab = iKind;
    // Any kind other than 5 gets the index futures title.
    m_sTitle = iKind == 5 ? "個股期" : "台指期";
}

void C_Quote_Futures::vSetBounds(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    vQuoteTabBounds(*this, m_tTabRect, x, y, iWidth, iHeight);
}

void C_Quote_Futures::vSetupGrid() {
    C_Quote_Base::vSetupGrid();
    vSetTimer(vOnCheckTimer, 8000);
}

void C_Quote_Futures::vOnCheckTimer(N_GUI::C_Control* pControl, N_GUI::T_GuiEvent*) {
    static_cast<C_Quote_Futures*>(pControl)->bCheckFutures();
}

void C_Quote_Futures::vInitialQuoteData() {
    // A known tab decides the navigator's mode; with tab -1 it is the other way round, and the
    // navigator's mode picks the tab and title. Without a navigator the tab falls back to 4.
    if (m_iQuoteTab != -1) {
        if (m_pShuttle) m_pShuttle->m_iFutMode = m_iQuoteTab == 5 ? 1 : 0;
    } else if (m_pShuttle && m_pShuttle->m_iFutMode == 1) {
        m_iQuoteTab = 5;
        m_sTitle = "個股期";
    } else {
        m_iQuoteTab = 4;
        m_sTitle = "台  指";
    }
    bReloadIfChanged(true);
}

bool C_Quote_Futures::bReloadIfChanged(bool bForce) {
    I_QuoteFuturesSource& src = rQuoteFuturesSource();
    // Without a kernel link even a forced reload does nothing, and the rows stay as they are.
    if (!src.bHasLink()) return false;
    const bool bStock = m_pShuttle && m_pShuttle->m_iFutMode == 1;
    std::vector<T_StockInfoKeys> v;
    src.vCollect(v, m_pRecord && m_pRecord->bIndexNearFarFlag, bStock ? 1 : 0);
    const int32_t n = static_cast<int32_t>(v.size());
    // The rows held are compared as well as the remembered count, so a row source that no longer
    // has n rows is filled again even when the number of contracts is the same.
    if (n == m_iContractCount && m_oRows.iGetRowCount() == n && !bForce) return false;
    iBugOut(0, "[C_Quote_Futures]期貨數量異動[%d][%d]，ReLoad", m_iContractCount, n);
    m_iContractCount = n;
    if (bStock) vOrderStockFutures(v);
    vLoadRows(*this, v);
    return true;
}

void C_Quote_Futures::vOrderStockFutures(std::vector<T_StockInfoKeys>& v) {
    // The map does the sorting: its key is the name text followed by a month suffix, compared byte
    // by byte.
    std::map<std::string, T_StockInfoKeys> m;
    for (const T_StockInfoKeys& k : v) {
        std::map<int32_t, std::string> texts{{2, std::string()}};
        std::string s;
        // If the name cannot be read the text stays empty and the contract is placed by its suffix
        // alone.
        if (rDIRodeReader().bGetCurString(6, k, texts)) {
            auto it = texts.find(2);
            if (it != texts.end()) s = it->second;
        }
        const uint8_t by = k.abyKey[0];
        // The first key byte gives the suffix: 255 is near, 254 far, and other values are written
        // in hex. For one name, 3 gives "3" and 12 gives "c", so the order is "3", "9近", "c".
        if (by == 255) s += "9近";
        else if (by == 254) s += "9遠";
        else {
            // Two hex digits and the terminator are the most a byte can need.
            char sz[4];
            std::snprintf(sz, sizeof sz, "%x", by);
            s += sz;
        }
        m.emplace(s, k);
    }
    v.clear();
    for (const auto& [s, k] : m) v.push_back(k);
}

bool C_Quote_Futures::bCheckFutures() {
    I_QuoteFuturesSource& src = rQuoteFuturesSource();
    if (!src.bHasLink()) return false;
    const int32_t iValue = src.iNearFarValue();
    bool bReloaded = false;
    if (iValue != m_iKernelNearFar) {
        iBugOut(0, "[C_Quote_Futures]期貨近遠月Flag異動[%d][%d]，ReLoad", m_iKernelNearFar, iValue);
        // Stored before the reload, so that the next tick compares with the new value and does not
        // reload once more.
        m_iKernelNearFar = iValue;
        vInitialQuoteData();
        vDraw();
        bReloaded = true;
    }
    // Run even after a near/far reload; that reload has already updated the count, so an unchanged
    // number of contracts is not loaded twice.
    if (bReloadIfChanged(false)) {
        vDraw();
        bReloaded = true;
    }
    return bReloaded;
}

void C_Quote_Futures::vBuildFieldItems() {
    // Built on each call because the name column's width comes from a member, 10 as the
    // constructor sets it.
    const T_ColumnSpec kOffered[] = {{"名稱", m_iDefaultNameWidth}, {"代碼", 6}, {"買進", 5}, {"賣出", 5},
                                     {"成交", 5}, {"漲跌", 8},   {"漲幅", 6}, {"總量", 6},   {"現量", 6},
                                     {"開盤", 5}, {"最高", 5},   {"最低", 5}, {"參考", 6},   {"振幅", 5},
                                     {"價差", 6}, {"未平倉", 6}, {"狀態", 10}};
    vRebuildOfferedColumns(m_oRows, kOffered);
}

void C_Quote_Futures::vSetDefaultColumns() {
    vSetNameColumn();
    vReplaceGridColumns(*this, kQuoteFuturesDefaults);
}

int32_t C_Quote_Futures::iToggleNearFar() {
    // Only the record changes here; the contracts follow when bReloadIfChanged next passes the
    // flag to the collector.
    if (m_pRecord) m_pRecord->bIndexNearFarFlag = m_pRecord->bIndexNearFarFlag ? 0 : 1;
    return SCREEN_QUOTE_MAIN;
}

void C_Quote_Futures::vEditNote(int32_t n) {
    if (n != 1) C_Quote_Base::vEditNote(n);
}

int32_t C_Quote_Futures::iToggleQuoteTabs() { return iToggleQuoteTabsOf(*this); }
void C_Quote_Futures::vNextQuoteTab() { vNextQuoteTabOf(*this); }

void C_Quote_Futures::vAlternateColumns() {
    vSetNameColumn();
    vSwapVolumeColumns();
}

}  // namespace N_Quote
