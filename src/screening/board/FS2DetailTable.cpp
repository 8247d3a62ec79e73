/*
 * Shows the tick list of the bound commodity in a five-column grid under a page label and a
 * total-volume label. The grid asks C_DetailDataProcess for a row, which notes the row number in
 * the shared C_FS2CommodityData and returns that object; the column items then read the tick at
 * that number. Keys go to the grid first, after which C_FS2DetailTable corrects the start position
 * and the page label. m_iPageCount, kept by vUpdatePageLabel, lets vRefresh tell whether the user
 * was on the last page and should follow new ticks.
 */
#include "screening/board/FS2DetailTable.h"

#include "screening/board/FS2CommodityData.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "gui/GridViewEntity.h"
#include "gui/GuiEvent.h"
#include "kernel/TickData.h"

#include <cstdio>

namespace N_FS2MixQuo {

using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::GRID_NO_COLOR;
using N_GUI::N_Controls::T_CellInfo;

namespace {

constexpr int32_t kDetailEndKey = KEY_CTRL | KEY_END;
constexpr int32_t kDetailHomeKey = KEY_CTRL | KEY_HOME;

// The fields of one tick row, read under the tick lock; all 0 when the row
// does not exist.
struct T_DetailTick {
    int32_t iTime = 0, iBid = 0, iAsk = 0, iTrade = 0, iVolume = 0;
};

// Copies the values out so that formatting happens after the lock is released. The range is tested
// again here because pGetRow checked it under an earlier lock and the count may have changed
// since.
T_DetailTick tReadDetailTick(C_FS2CommodityData& d) {
    T_DetailTick t;
    N_ApKernel::C_Tick& k = d.m_oTick;
    k.vLock();
    if (k.bIsOpen() && d.m_iCurrentRow >= 0 && d.m_iCurrentRow < k.iGetCount()) {
        const N_ApKernel::C_TickRow r = k.oGetRow(d.m_iCurrentRow);
        // A field the tick structure does not have, index -1, reads as 0, which the cells treat as
        // no value.
        auto read = [&](int e) { return d.m_aiTick[e] < 0 ? 0 : r.iGetInt32ByIndex(d.m_aiTick[e]); };
        t.iTime = read(C_FS2CommodityData::kTickTime);
        t.iBid = read(C_FS2CommodityData::kTickBid);
        t.iAsk = read(C_FS2CommodityData::kTickAsk);
        t.iTrade = read(C_FS2CommodityData::kTickTrade);
        t.iVolume = read(C_FS2CommodityData::kTickVolume);
    }
    k.vUnlock();
    return t;
}

// The base of the five columns: the grid's update highlighting is off, so
// none of them reports a change.
class C_DetailItem : public C_GridView::I_Item {
public:
    explicit C_DetailItem(const char* pszName) : I_Item(pszName) {}
    bool bIsChanged(void*, int32_t) override { return false; }
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        if (!pRow || !pInfo) return;
        // The row pointer is the commodity data itself, with m_iCurrentRow saying which tick is
        // meant. It must therefore come from pGetRow of this table's data source.
        C_FS2CommodityData& d = *static_cast<C_FS2CommodityData*>(pRow);
        vCell(d, tReadDetailTick(d), *pInfo);
    }
    virtual void vCell(const C_FS2CommodityData& d, const T_DetailTick& t, T_CellInfo& c) = 0;
};

void vDetailPriceCell(const C_FS2CommodityData& d, int32_t iPrice, T_CellInfo& c) {
    // Text and colours are reset first because cells are reused and vPriceCell leaves the text
    // alone for price 0; otherwise an old price could stay visible.
    c.strData.clear();
    c.iTextColor = c.iTextColorKind = c.iBackColor = c.iBackColorKind = 0;
    if (iPrice == 0) return;
    d.vPriceCell(iPrice, c.strData, c.iTextColor, c.iBackColor);
}

void vDetailQuoteCell(const C_FS2CommodityData& d, int32_t iPrice, T_CellInfo& c) {
    // Has to come before the price formatting: 999999 would otherwise be shown as a number and
    // could count as at or above limit-up.
    if (iPrice == kMarketOrderPrice) {
        c.strData = "市價";
        c.iTextColor = 11;
        c.iTextColorKind = 0;
        c.iBackColor = 0;
        c.iBackColorKind = GRID_NO_COLOR;
        return;
    }
    vDetailPriceCell(d, iPrice, c);
}

}  // namespace

class C_DetailDataProcess::C_TimeItem : public C_DetailItem {
public:
    C_TimeItem() : C_DetailItem("時間") {}
    void vCell(const C_FS2CommodityData& d, const T_DetailTick& t, T_CellInfo& c) override {
        // Placeholder for a tick without a time, in colour 14. A real time replaces both the text
        // and the colour, which vTimeCell sets to 15.
        c.strData = "00:00:00";
        c.iTextColor = 14;
        c.iTextColorKind = c.iBackColor = c.iBackColorKind = 0;
        if (t.iTime != 0) d.vTimeCell(t.iTime, c.strData, c.iTextColor, c.iBackColor);
    }
};

class C_DetailDataProcess::C_BuyItem : public C_DetailItem {
public:
    C_BuyItem() : C_DetailItem("委買價") {}
    void vCell(const C_FS2CommodityData& d, const T_DetailTick& t, T_CellInfo& c) override {
        vDetailQuoteCell(d, t.iBid, c);
    }
};

class C_DetailDataProcess::C_SellItem : public C_DetailItem {
public:
    C_SellItem() : C_DetailItem("委賣價") {}
    void vCell(const C_FS2CommodityData& d, const T_DetailTick& t, T_CellInfo& c) override {
        vDetailQuoteCell(d, t.iAsk, c);
    }
};

class C_DetailDataProcess::C_TradeItem : public C_DetailItem {
public:
    C_TradeItem() : C_DetailItem("成交價") {}
    void vCell(const C_FS2CommodityData& d, const T_DetailTick& t, T_CellInfo& c) override {
        vDetailPriceCell(d, t.iTrade, c);
    }
};

class C_DetailDataProcess::C_VolumeItem : public C_DetailItem {
public:
    C_VolumeItem() : C_DetailItem("成交量") {}
    void vCell(const C_FS2CommodityData& d, const T_DetailTick& t, T_CellInfo& c) override {
        c.strData.clear();
        c.iTextColor = c.iTextColorKind = c.iBackColor = c.iBackColorKind = 0;
        if (t.iVolume == 0) return;
        char sz[16];
        std::snprintf(sz, sizeof sz, "%d", t.iVolume);
        c.strData = sz;
        if (d.bIsFuturesStyle()) {
            // Futures-style volume is coloured by the bid: with a bid of 100, a trade at 101 is 12
            // and one at 100 is 11. With neither bid nor ask there is nothing to compare, so it
            // stays white.
            if (t.iBid != 0 || t.iAsk != 0) c.iTextColor = t.iTrade > t.iBid ? 12 : 11;
            else c.iTextColor = 15;
        } else {
            // Others are compared with the middle of bid and ask, summed in 64 bits so that two
            // large prices cannot overflow. Bid 99 and ask 102 give 201 / 2 = 100, and a trade at
            // 100 already counts as the upper side.
            const int64_t llMid = (static_cast<int64_t>(t.iBid) + t.iAsk) / 2;
            c.iTextColor = t.iTrade >= llMid ? 12 : 11;
        }
    }
};

C_DetailDataProcess::C_DetailDataProcess() {
    // The names these items carry are the binding names in the table's kCols; the two must stay
    // the same text.
    m_vItems = {new C_TimeItem, new C_BuyItem, new C_SellItem, new C_TradeItem, new C_VolumeItem};
}

// The base frees the items.
C_DetailDataProcess::~C_DetailDataProcess() = default;

void* C_DetailDataProcess::pGetRow(int32_t iIndex) {
    if (!m_pData || !m_pData->bIsValid() || iIndex < 0 || iIndex >= iGetRowCount()) return nullptr;
    // There is one current row for the whole table: the next call moves it, and a pointer obtained
    // earlier then stands for the new row too. A row has to be used before another is asked for.
    m_pData->m_iCurrentRow = iIndex;
    return m_pData;
}

int32_t C_DetailDataProcess::iGetRowCount() {
    int32_t n = 0;
    // A handle without data is not locked at all; the count stays 0.
    if (m_pData && m_pData->bIsValid() && m_pData->m_oTick.pGetData()) {
        N_ApKernel::C_Tick& k = m_pData->m_oTick;
        k.vLock();
        if (k.bIsOpen()) n = k.iGetCount();
        k.vUnlock();
    }
    if (n < 0) n = 0;
    m_iLastRowCount = n;
    return n;
}

int32_t C_FS2DetailTable::iTableFontSize(int32_t iScreenFont) {
    return iScreenFont <= 20 ? 16 : iScreenFont <= 24 ? 20 : iScreenFont <= 32 ? 24 : 32;
}

C_FS2DetailTable::C_FS2DetailTable() : m_pGrid(std::make_unique<C_GridView>()) {
    m_tPageLabel.m_iHAlign = N_GUI::N_Controls::ALIGN_RIGHT;
    m_tTotalLabel.m_iHAlign = N_GUI::N_Controls::ALIGN_LEFT;
    for (N_GUI::N_Controls::C_Lable* p : {&m_tPageLabel, &m_tTotalLabel}) {
        p->vSetTextColor(15);
        p->vSetBkColor(0);
    }
    m_tPageLabel.vSetText("1/1");
    m_tTotalLabel.vSetText("總量：0");
    N_GUI::N_Controls::C_GridViewEntity& g = *m_pGrid->m_pEntity;
    g.vSetOption("關閉更新反白");
    g.vSetOption("游標頁移動");
    g.vSetOption("關閉游標");
    g.vSetAttribute("字型大小", iTableFontSize(iGetFontSize()));
    g.vSetAttribute("欄位間隔比例(%)", 0);
    g.vSetAttribute("區塊數量", 1);
    // The grid keeps the address of m_tRows, a member of this table, which is why the destructor
    // takes it back.
    g.vSetDataSource(&m_tRows);
    struct T_Col {
        const char *pszHeader, *pszBinding;
        int32_t iWidth, iAlign;
    };
    static const T_Col kCols[] = {{" 時  間 ", "時間", 8, 0},
                                  {" 買 進", "委買價", 6, 1},
                                  {" 賣 出", "委賣價", 6, 1},
                                  {" 成 交", "成交價", 6, 1},
                                  {"    量", "成交量", 6, 1}};
    std::vector<N_GUI::N_Controls::T_GridColumn>& v = *m_pGrid->pGetColumns();
    v.clear();
    for (const T_Col& c : kCols) {
        N_GUI::N_Controls::T_GridColumn col;
        col.vSet(c.pszHeader, c.pszBinding, c.iWidth, c.iAlign);
        v.push_back(col);
    }
    g.bNeedLayout = 1;
}

// Detaches the source before the members are destroyed, so the grid cannot reach m_tRows while it
// is going away.
C_FS2DetailTable::~C_FS2DetailTable() { m_pGrid->m_pEntity->vSetDataSource(nullptr); }

void C_FS2DetailTable::vSetRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    // Read again at each placement, since the screen font may differ from the one at construction;
    // the labels and the grid must use the same size for the offsets below to fit.
    const int32_t f = iTableFontSize(iGetFontSize());
    m_tPageLabel.vSetFontSize(f);
    m_tTotalLabel.vSetFontSize(f);
    m_pGrid->m_pEntity->vSetAttribute("字型大小", f);
    m_iX = x;
    m_iY = y;
    m_iWidth = w;
    m_iHeight = h;
    m_iGridX = x + 2;
    m_iGridY = y + f + 2;
    m_iGridWidth = w - 4;
    // With a font of 16 and a height of 300, the frame starts 18 below the top and is 280 high,
    // which leaves two pixels at the bottom.
    m_iGridHeight = h - f - 4;
    // Both labels share one line: at a width of 200 each gets 98 pixels, the total from x + 2 and
    // the page from x + 100.
    const int32_t iHalf = (w - 3) / 2;
    m_tTotalLabel.vSetRect(x + 2, y + 2, iHalf, f);
    m_tPageLabel.vSetRect(x + 2 + iHalf, y + 2, iHalf, f);
    // Two pixels further in than the frame, leaving room for the double line vDraw puts there.
    m_pGrid->vSetRect(m_iGridX + 2, m_iGridY + 2, m_iGridWidth - 4, m_iGridHeight - 4);
    m_pGrid->m_pEntity->bNeedLayout = 1;
}

int32_t C_FS2DetailTable::iRowsPerPage() const {
    const int32_t n = m_pGrid->m_pEntity->iGetAttribute("資料顯示數量");
    // At least 1, because the paging code divides by this value.
    return n < 1 ? 1 : n;
}

int32_t C_FS2DetailTable::iFirstShown() const { return m_pGrid->m_pEntity->iGetAttribute("資料顯示起始位置"); }

void C_FS2DetailTable::vDraw() {
    const int32_t x2 = m_iGridX + m_iGridWidth - 1, y2 = m_iGridY + m_iGridHeight - 1;
    vDrawRectangleColor(m_iGridX, m_iGridY, x2, y2, 11);
    vDrawRectangleColor(m_iGridX + 1, m_iGridY + 1, x2 - 1, y2 - 1, 11);
    m_pGrid->vDraw();
    N_GUI::T_GuiEvent e;
    e.iKind = N_GUI::GUI_EVENT_KEY;
    // A full draw ends on the last page, so the newest ticks show whatever page was open before.
    // The key goes through vOnKey to get its correction for a start past the last row.
    e.iCode = kDetailEndKey;
    vOnKey(&e);
    vUpdatePageLabel();
    vUpdateTotalLabel();
}

void C_FS2DetailTable::vSendGridKey(int32_t iCode) {
    N_GUI::T_GuiEvent e;
    e.iKind = N_GUI::GUI_EVENT_KEY;
    e.iCode = iCode;
    vOnKey(&e);
}

void C_FS2DetailTable::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    if (!pEvent) return;
    const int32_t k = pEvent->iCode;
    if (k == MOUSE_WHEEL_UP || k == MOUSE_WHEEL_DOWN) {
        // The wheel is put back in the input queue as a page key instead of being handled here;
        // the paging happens when that key arrives.
        bPostKey(k == MOUSE_WHEEL_UP ? KEY_PGUP : KEY_PGDN, 0);
        return;
    }
    m_pGrid->vOnKey(pEvent);
    if (k == kDetailEndKey || k == KEY_PGDN) {
        N_GUI::N_Controls::C_GridViewEntity& g = *m_pGrid->m_pEntity;
        const int32_t iStart = iFirstShown(), n = m_tRows.iGetRowCount();
        // Past the last row: back by one page (never before the first row).
        if (n > 0 && iStart >= n) {
            const int32_t iBack = iStart - iRowsPerPage();
            g.vSetAttribute("資料顯示起始位置", iBack < 0 ? 0 : iBack);
            m_pGrid->vDraw();
        }
    }
    if (k == KEY_PGUP || k == KEY_PGDN || k == kDetailEndKey || k == kDetailHomeKey) vUpdatePageLabel();
}

void C_FS2DetailTable::vRefresh() {
    C_FS2CommodityData* d = m_tRows.m_pData;
    // Leaves without drawing unless the tick data reports a change, so calling this often costs
    // little.
    if (!d || !d->bIsValid() || !d->m_oTick.pGetData() || !d->m_oTick.pGetData()->bHasChanged()) return;
    const int32_t n = iRowsPerPage(), r = m_tRows.iGetRowCount(), s = iFirstShown();
    // Follows new ticks only if the last page known so far is on view; a user reading an earlier
    // page stays there. With 20 per page and one page shown, 45 rows give 45 / 20 - 1 + 1 = 2
    // page-downs, reaching page 3.
    if (s / n + 1 == m_iPageCount && r / n >= m_iPageCount)
        for (int32_t i = r / n - m_iPageCount + 1; i > 0; --i) vSendGridKey(KEY_PGDN);
    m_pGrid->vDraw();
    vUpdateTotalLabel();
    vUpdatePageLabel();
}

void C_FS2DetailTable::vUpdatePageLabel() {
    const int32_t n = iRowsPerPage(), r = m_tRows.iGetRowCount(), s = iFirstShown();
    // Rounds up: 45 rows at 20 per page give 3 pages, 40 give 2. No rows give 0, so the label has
    // its own "1/1" case below.
    m_iPageCount = r / n + 1 - (r % n == 0 ? 1 : 0);
    char sz[32];
    if (r == 0) std::snprintf(sz, sizeof sz, "%d/%d", 1, 1);
    else std::snprintf(sz, sizeof sz, "%d/%d", s / n + 1, m_iPageCount);
    m_tPageLabel.vSetText(sz);
    m_tPageLabel.vDraw();
}

void C_FS2DetailTable::vUpdateTotalLabel() {
    C_FS2CommodityData* d = m_tRows.m_pData;
    char sz[48];
    // Shows 0 while no valid commodity is bound, so the total of the previous one does not linger.
    std::snprintf(sz, sizeof sz, "總量：%d", d && d->bIsValid() ? d->iStatus(C_FS2CommodityData::kTotalVolume) : 0);
    m_tTotalLabel.vSetText(sz);
    m_tTotalLabel.vDraw();
}

}  // namespace N_FS2MixQuo
