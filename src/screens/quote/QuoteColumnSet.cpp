/*
 * Helper functions that quote blocks call to rebuild columns, lay out the tab strip, load rows and
 * clean menu text. They hold no block state of their own and work on the block or row source
 * passed in. The one thing kept between calls is the set of kernel names already traced, guarded
 * by a mutex.
 */
#include "screens/quote/QuoteColumnSet.h"

#include "foundation/BugOut.h"
#include "gui/GridViewEntity.h"
#include "quotefields/QuoteFieldRegistry.h"
#include "screens/quote/QuoteBase.h"
#include "screens/quote/QuoteStockSource.h"
#include "shell/ScreenCodes.h"

#include <mutex>
#include <set>

namespace N_Quote {

void vRebuildOfferedColumns(C_Quote_Data& rows, const T_ColumnSpec* p, size_t n) {
    // The row source owns its column items through raw pointers, so they are deleted before the
    // vector is emptied.
    for (auto* pItem : rows.m_vItems) delete pItem;
    rows.m_vItems.clear();
    for (size_t i = 0; i < n; ++i) {
        if (C_Quote_Field::bRegistryDestroyed()) return;
        rows.vAddItem(p[i].pszName, p[i].iWidth);
    }
}

void vReplaceGridColumns(C_Quote_Base& b, const T_ColumnSpec* p, size_t n) {
    std::vector<N_GUI::N_Controls::T_GridColumn>* pColumns = b.m_oGrid.pGetColumns();
    pColumns->clear();
    for (size_t i = 0; i < n; ++i) {
        N_GUI::N_Controls::T_GridColumn c;
        c.vSet(p[i].pszName, p[i].pszName, p[i].iWidth, p[i].iStyle);
        pColumns->push_back(c);
    }
    // The grid entity is told to lay out again, as the column vector was changed behind it.
    if (b.m_oGrid.m_pEntity) b.m_oGrid.m_pEntity->bNeedLayout = 1;
}

void vQuoteTabBounds(C_Quote_Base& b, N_GUI::N_Controls::T_Rect4& tTabRect, int32_t x, int32_t y, int32_t w,
                     int32_t h) {
    b.N_GUI::C_Control::vSetRect(x, y, w, h);
    if (b.m_bQuoteTabsEnabled && b.m_bQuoteTabsShown) {
        // With y 0 and h 400 the strip starts at 368 and the grid, inset by 2 on each side, is 364
        // high and ends 2 above it.
        tTabRect = {x, y + h - 32, w, 32};
        b.m_oTabs.vSetRect(x, y + h - 32, w, 32);
        b.m_oGrid.vSetRect(x + 2, y + 2, w - 4, h - 32 - 4);
    } else {
        b.m_oGrid.vSetRect(x + 2, y + 2, w - 4, h - 4);
    }
}

int32_t iToggleQuoteTabsOf(C_Quote_Base& b) {
    b.m_bQuoteTabsShown = b.m_bQuoteTabsShown ? 0 : 1;
    return SCREEN_QUOTE_MAIN;
}

void vNextQuoteTabOf(C_Quote_Base& b) {
    if (!b.m_bQuoteTabsShown || b.m_oTabs.m_vTabs.empty()) return;
    const int32_t n = static_cast<int32_t>(b.m_oTabs.m_vTabs.size());
    // A tab of -1 counts as the first, so the next is tab 1. With four tabs, tab 3 wraps to 0.
    b.m_oTabs.vSelectPage(((b.m_iQuoteTab < 0 ? 0 : b.m_iQuoteTab) + 1) % n);
}

void vLoadRows(C_Quote_Base& b, const std::vector<T_StockInfoKeys>& v) {
    // Marks are set after the rows are loaded; the reverse order would not keep them across a
    // reload.
    b.m_oRows.vInitial(v);
    const T_QuoteBlockConfig c = tQuoteBlockConfig();
    b.m_oRows.vSetMarkSwitches(c.bHigherHint, c.bLowerHint);
}

bool bKernelKeysOrTrace(const char* pszBlock, const char* pszKernel, std::vector<T_StockInfoKeys>& v) {
    if (rQuoteStockSource().bKernelKeys(pszKernel, v)) return true;
    // Screen threads share the once-per-kernel trace.
    static std::mutex mx;
    static std::set<std::string> traced;
    std::lock_guard<std::mutex> lock(mx);
    if (traced.insert(pszKernel).second) iBugOut(0, "[%s] 找不到核心[%s]，報價無商品", pszBlock, pszKernel);
    return false;
}

std::string sMenuSafeText(const std::string& s, size_t uMax) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // Both bytes of a pair are copied unexamined, as a Big5 second byte can lie in the ASCII
        // range. With uMax 5, two pairs fill 4 bytes and a third pair ends the text there.
        if (c >= 0x81 && c <= 0xFE && i + 1 < s.size()) {
            if (out.size() + 2 > uMax) break;
            out += s[i];
            out += s[++i];
            continue;
        }
        if (c == '\'' || c == '<' || c == '>' || c == '&' || c < 0x20) continue;
        if (out.size() + 1 > uMax) break;
        out += s[i];
    }
    return out;
}

}  // namespace N_Quote
