/*
 * Runs the dealer ranking on top of the broker ranking frame, replacing only what differs.
 * iBrkDealerMain first gets a date range into the shuttle, then builds the screen, sets it up and
 * runs it until it yields the next screen code. The constructor hands the frame a dealer data
 * object with two row sources that point to it, and m_rDealer is a typed view of that same object.
 * Keys and mouse events not handled here fall through to the frame.
 */
#include "broker/BrkDealerScreen.h"

#include "broker/BrkFrame.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "foundation/BugOut.h"
#include "frame/PopMenuWindow.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "lists/StockChooser.h"
#include "shell/ScreenEntries.h"

namespace N_BRKDEALER {

using N_GUI::N_Controls::C_GridView;

namespace {

// The dealer's full-screen columns; the half-screen set is the frame's.
const N_BRKBRK::T_BrkColumnDef kDealerFullSet[] = {{"  買張", "買張", 6}, {"  賣張", "賣張", 6},
                                                   {"  差額", "差額", 6}, {"鎖定率(%)", "鎖定率", 9},
                                                   {"股本(億)", "股本", 8}, {"股數", "股數", 4},
                                                   {"幣別", "幣別", 4}};

// The old items are deleted before the list is cleared, since clearing a list of raw pointers
// frees nothing.
void vUseDealerItems(std::vector<C_GridView::I_Item*>& v, C_BrkDEALERData* p) {
    for (auto* i : v) delete i;
    v.clear();
    vAddBrkDealerItems(v, p);
}

// Both sources keep working after the moves: moving a unique_ptr passes on ownership, but the data
// object stays at its address.
N_BRKBRK::C_BrkStkScreen::T_BrkRows tDealerRows() {
    auto p = std::make_unique<C_BrkDEALERData>();
    auto l = std::make_unique<C_DataLith>(p.get());
    auto r = std::make_unique<C_DataRight>(p.get());
    return {std::move(p), std::move(l), std::move(r)};
}

}  // namespace

// The base constructor runs first, so the items it put into m_vItems are the ones replaced.
C_DataLith::C_DataLith(C_BrkDEALERData* p) : N_BRKBRK::C_DataLith(p) { vUseDealerItems(m_vItems, p); }
C_DataRight::C_DataRight(C_BrkDEALERData* p) : N_BRKBRK::C_DataRight(p) { vUseDealerItems(m_vItems, p); }

C_BrkDLRPrn::C_BrkDLRPrn(const std::vector<std::string>* pRows,
                         const std::map<std::string, T_BrkStkRecord>* pStocks,
                         const std::map<std::string, std::string>* pNames)
    : C_BrkStkPrn(pRows, pStocks, pNames) {
    m_pszNetFormat = "%7.0f";
    m_iRightRule = 26;
}

// The cast to C_BrkDEALERData holds because tDealerRows creates exactly that type; passing other
// rows to the frame would break it.
C_BrkDealerScreen::C_BrkDealerScreen()
    : C_BrkStkScreen(tDealerRows()), m_rDealer(static_cast<C_BrkDEALERData&>(m_tData)) {
    m_tFullSet = kDealerFullSet;
    m_bChartListOnEnter = true;
    m_bPostOtherChart = true;
}

// Expects aiSelect to hold the range already, start first. The pick text is the id, a blank and
// the name, "999 自營商".
bool C_BrkDealerScreen::bSetup(T_Shuttle* pNav, int iMarketKind) {
    if (!pNav) return false;
    const std::string sPick = std::string(kDealerBrokerId) + " " + kDealerName;
    return C_BrkStkScreen::bSetup(pNav, sPick, pNav->aiSelect[0], pNav->aiSelect[1], iMarketKind);
}

bool C_BrkDealerScreen::bAskDateRange(T_Shuttle& nav) { return bAskDealerDateRange(nav); }

void C_BrkDealerScreen::vCompute(const char* pszStart, const char* pszEnd) {
    m_rDealer.bCompute(pszStart, pszEnd, m_iMarketKind);
    int iTraded = 0;
    // A stock counts as traded when either side is not zero, so equal buying and selling still
    // counts. The number goes to the log only.
    for (const auto& p : m_rDealer.m_mStocks) iTraded += p.second.dBuyLots != 0 || p.second.dSellLots != 0;
    iBugOut(0, "[自營商選股排行] %s~%s 筆數%d 有進出%d", pszStart, pszEnd, static_cast<int>(m_rDealer.m_vRows.size()),
            iTraded);
}

std::unique_ptr<N_BRKBRK::C_BrkStkPrn> C_BrkDealerScreen::pNewPrinter() {
    return std::make_unique<C_BrkDLRPrn>(&m_rDealer.m_vRows, &m_rDealer.m_mStocks, &m_tStocks.mNames);
}

// The name column is not sorted here; it only sets m_bResort.
void C_BrkDealerScreen::iSortBy(const std::string& sColumn) {
    if (sColumn == "名稱") {
        m_bResort = 1;
        return;
    }
    // Has to be read before the frame sorts, because that call may change both the flag and the
    // column it compares.
    const bool bRepeated = m_tData.m_bSorted == 1 && sColumn == m_sSortColumn;
    C_BrkStkScreen::iSortBy(sColumn);
    if (bRepeated) return;
    // Both grids in half-screen mode, the focused one in full-screen mode.
    rFocused().vDraw();
    if (m_bHalfScreen) rOther().vDraw();
}

// Gives the title column to start from. In half-screen mode the grids' attributes are left alone
// and a column outside 1 to 3 gives 0. In full-screen mode both grids are set to the result: 2
// stays 2, while 5 becomes 0 in both.
int C_BrkDealerScreen::iSwapTitleStart(C_GridView& rFocusedGrid, C_GridView& rOtherGrid) {
    const int a = rFocusedGrid.m_pEntity->iGetAttribute("標題起始欄位");
    // The dealer's first four columns stand alike in both sets.
    if (m_bHalfScreen) return a >= 1 && a <= 3 ? a : 0;
    const int t = a >= 0 && a <= 3 ? a : 0;
    rFocusedGrid.m_pEntity->vSetAttribute("標題起始欄位", t);
    rOtherGrid.m_pEntity->vSetAttribute("標題起始欄位", t);
    return t;
}

std::string C_BrkDealerScreen::sMenuText() const {
    using N_BRKBRK::oBrkMenuRow;
    static const N_Frame::T_HelpMenuRow kHead[] = {
        N_Frame::oHelpRows(N_BRKBRK::kBrkStatsMenu),
        oBrkMenuRow("ENTER", "個股券商技術分析"),
        oBrkMenuRow("F8", "日線技術分析"),
        oBrkMenuRow("F9", "分線技術分析"),
        oBrkMenuRow("C_F5", "分價量表"),
        oBrkMenuRow("C_P", "資料列印"),
        oBrkMenuRow("!", "日期重新設定"),
    };
    return N_BRKBRK::sBrkMenuText(kHead, m_bHalfScreen != 0);
}

std::string C_BrkDealerScreen::sMouseMenuText() {
    static const N_Frame::T_HelpMenuRow kRows[] = {N_BRKBRK::oBrkMenuRow("ESC", "返回"),
                                                   N_BRKBRK::oBrkMenuRow("F1", "功能查詢鍵")};
    return N_Frame::sHelpMenuText(kRows, false);
}

// The paging keys go straight to vForward. For "/" and "?" the shuttle and the cursor change only
// if the chooser returns 1 with a valid stock; otherwise both stay as they are.
int32_t C_BrkDealerScreen::iOnKey(int32_t c) {
    switch (c) {
    case KEY_PGUP:
    case KEY_PGDN:
    case KEY_SHIFT | KEY_UP:
    case KEY_SHIFT | KEY_DOWN:
    case KEY_CTRL | KEY_END:
    case KEY_CTRL | KEY_HOME: vForward(c); return 0;
    case '/':
    case '?': {
        T_CommodityLocator t;
        if (iChooseOneStock(t, false) == 1 && t.bIsValid()) {
            rScreenShuttle().iSetCurStockKey(t);
            vPlaceCursorOn(t.sGetCode());
        }
        return 0;
    }
    default: return C_BrkStkScreen::iOnKey(c);
    }
}

// A menu choice is posted as a key, so it takes the same way as a typed one. Double clicks on the
// header or foot line are swallowed: with a font size of 24 and a height of 600, only y from 25 to
// 575 reaches the frame.
int32_t C_BrkDealerScreen::iOnMouse(int32_t c, int32_t x, int32_t y) {
    if (c == MOUSE_RBUTTON_DOWN) {
        N_PopMenu::T_PopMenuCall call(sMouseMenuText());
        if (call.bRun(1, 0, nullptr) && call.m_iKeyCode != 0) bPostKey(call.m_iKeyCode, 0);
        return 0;
    }
    // Between the header row and the foot line only.
    if (c == MOUSE_LBUTTON_DBLCLK && (y <= m_iFontSize || y >= iGetScreenHeight() - m_iFontSize)) return 0;
    return C_BrkStkScreen::iOnMouse(c, x, y);
}

// The range is asked for before the screen is built, so cancelling needs no screen at all. A
// failed setup gives the same code 102.
int iBrkDealerMain(T_Shuttle& nav, int iMarketKind) {
    if (!bAskDealerDateRange(nav)) return 102;
    C_BrkDealerScreen s;
    if (!s.bSetup(&nav, iMarketKind)) return 102;
    const int n = s.iRun();
    iBugOut(0, "[自營商選股排行] 離開 %d", n);
    return n;
}

}  // namespace N_BRKDEALER
