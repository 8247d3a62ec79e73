/*
 * Shows the main-force ranking of a market in two grids and prints it. iBrkHotMain asks for the
 * filter and the date range, bSetup computes and lays out the screen, and iRun handles events
 * until a code to leave with comes back. C_HOTData runs C_HOTCalc and keeps one record per stock;
 * both grids, their cell items and the printout read those same rows. After a change of range the
 * rows must be computed and sorted again before the layout draws them.
 */
#include "broker/BrkHotScreen.h"

#include "broker/BrkFilter.h"
#include "broker/BrkFrame.h"
#include "broker/BrkOneStkScreen.h"
#include "broker/BrkStkPrint.h"
#include "broker/BrkStkScreen.h"
#include "broker/BrokerGroups.h"
#include "display/DDrawScreen.h"
#include "display/DrawApi.h"
#include "display/FontSizeDialog.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/LinePrinter.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenHelpers.h"
#include "gui/GridViewEntity.h"
#include "gui/FixedPointText.h"
#include "lists/KeyInBox.h"
#include "lists/Shuttle.h"
#include "lists/StockChooser.h"
#include "lists/TypedCodeLookup.h"
#include "shell/ScreenEntries.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace N_BRKHOT {

using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::T_GridColumn;

// The order must match E_HotColumn: iHotColumnOf returns an index into this table and vGetCellInfo
// switches on it. The names are also the keys for sorting and column binding.
const char* const kHotItemNames[13] = {"順序碼", "名稱", "買超", "買均", "賣超", "賣均", "庫存",
                                       "庫存成本", "庫存金額", "鎖定率", "股本", "股數", "幣別"};

namespace {

enum E_HotColumn { HC_NUMBER, HC_NAME, HC_BUY, HC_BUY_AVG, HC_SELL, HC_SELL_AVG, HC_NET, HC_COST, HC_MONEY, HC_LOCK, HC_CAPITAL, HC_UNIT, HC_CURRENCY };

// Returns -1 for an unknown name, which vGetCellInfo answers by setting no cell.
int iHotColumnOf(const std::string& s) {
    for (int i = 0; i < 13; ++i)
        if (s == kHotItemNames[i]) return i;
    return -1;
}

// The first text is the header with its padding; the second binds the column and must equal an
// entry of kHotItemNames.
const N_BRKBRK::T_BrkColumnDef kHotHalfSet[] = {
    {"   買超", "買超", 7}, {"   賣超", "賣超", 7}, {"  庫存", "庫存", 6}, {"鎖定率(%)", "鎖定率", 9}};
// Holds the four half-screen columns and seven more, again bound by the names of kHotItemNames.
const N_BRKBRK::T_BrkColumnDef kHotFullSet[] = {
    {"   買超", "買超", 7},         {" 買均", "買均", 5},          {"   賣超", "賣超", 7},      {" 賣均", "賣均", 5},
    {"  庫存", "庫存", 6},          {"庫存成本", "庫存成本", 8},   {"庫存金額", "庫存金額", 8}, {"鎖定率(%)", "鎖定率", 9},
    {"股本(億)", "股本", 8},        {"股數", "股數", 4},           {"幣別", "幣別", 4}};

// The format must take exactly one int. The widest one used here, six blanks and a number of up to
// 11 characters, fits the 24 bytes.
std::string sHotInt(const char* pszFormat, int i) {
    char sz[24];
    std::snprintf(sz, sizeof sz, pszFormat, i);
    return sz;
}

// The two dialogs the screen opens, held as functions so that a caller can put others in their
// place through rHotEnv.
T_HotEnv tDefaultHotEnv() {
    T_HotEnv e;
    e.fnChooseFilter = [](T_BrokerFilter& t) { return N_BRKFILTER::iChooseBrkFilter(t); };
    e.fnOneStock = [](T_Shuttle& nav, int iKind) { return N_BRKONESTK::iBrkOneStkMain(nav, iKind); };
    return e;
}

}  // namespace

// Built on first use, so it does not depend on the order in which static objects are initialised.
// The reference lets callers change the functions in place.
T_HotEnv& rHotEnv() {
    static T_HotEnv s_env = tDefaultHotEnv();
    return s_env;
}

void vResetHotEnv() { rHotEnv() = tDefaultHotEnv(); }

// A ratio is held in hundredths of a percent, so 250 reads 2.50%. The limit of 30 leaves at most
// 29 bytes of text, the length the header and the printout cut to. Any kind but 0 and 1 is worded
// as a rank.
std::string sHotFilterText(const T_BrokerFilter& t) {
    char sz[32];
    if (t.nKind == 0) std::snprintf(sz, 30, "以比例過濾 %.2f%%", static_cast<double>(static_cast<float>(t.nValue) / 100.0f));
    else if (t.nKind == 1) std::snprintf(sz, 30, "以張數過濾 %d張", static_cast<int>(t.nValue));
    else std::snprintf(sz, 30, "以名次過濾 %d名", static_cast<int>(t.nValue));
    return sz;
}

// ---- the rows

C_HOTData::C_HOTData() {
    // One item per name, each pointing back at this object for its records.
    for (const char* psz : kHotItemNames) m_vItems.push_back(new C_HotItem(psz, this));
    m_fnFacts = tProgramStockFacts;
}

// The four totals are given by position: buy shares, sell shares, buy money, sell money. Swapping
// two would compile and give wrong averages.
void C_HOTData::vAddStock(const T_HOTSum& s, const std::string& sCode) {
    T_DeriveSwitches w;
    w.bReplaceNegativeCost = false;   // a negative cost stays on this screen
    vAddRecord(sCode, T_BrkStkTotals{s.dBuyStock, s.dSellStock, s.dBuyMoney, s.dSellMoney}, w);
}

// Replaces the rows with those of a new computation. A range without results leaves the table
// empty and still returns true.
bool C_HOTData::bCompute(const T_BrokerFilter& t, int32_t lBegin, int32_t lEnd, int iMarketKind) {
    (void)iMarketKind;   // the screen's stock map is of this kind already
    vClearRows();
    static const T_BrkMarketStocks kNoHotStocks;
    const T_BrkMarketStocks& rStocks = m_pStocks ? *m_pStocks : kNoHotStocks;
    C_HOTCalc calc(t, rStocks, m_tProgress);
    // The two days may come in either order, but vCompute needs the earlier one first.
    calc.vCompute(std::min(lBegin, lEnd), std::max(lBegin, lEnd));
    if (calc.m_mapResult.empty()) return true;
    vAddMarket(calc.m_mapResult, [this](const T_HOTSum& s, const std::string& sCode) { vAddStock(s, sCode); });
    return true;
}

// One place gives a column's number for both the ranking and dGetValue. pKnown tells an unknown
// column from a real 0 and may be null.
double C_HOTData::dSortValue(const T_BrkStkRecord& r, const std::string& c, bool* pKnown) {
    if (pKnown) *pKnown = true;
    if (c == "買超") return r.dBuyLots;
    if (c == "買均") return r.dBuyAverage;
    if (c == "賣超") return r.dSellLots;
    if (c == "賣均") return r.dSellAverage;
    if (c == "庫存") return r.dNetLots;
    if (c == "庫存成本") return r.dCost;
    if (c == "庫存金額") return r.dNetMoney;
    if (c == "鎖定率") return r.dLockRate;
    if (c == "股本") return r.dCapital;
    // The currency has no number of its own, so it ranks by the trading unit, like the unit
    // column.
    if (c == "股數" || c == "幣別") return r.lTradeUnit;
    if (pKnown) *pKnown = false;
    return 0;
}

// With a column dSortValue does not know, every record ranks with 0 and the log gets one line. The
// result is that of bRankBy and does not tell whether the column was known.
bool C_HOTData::bSortBy(const std::string& sColumn) {
    bool bKnown = true;
    const bool bRows = bRankBy(m_mStocks, [&](const T_BrkStkRecord& r) {
        bool b = true;
        const double d = dSortValue(r, sColumn, &b);
        bKnown = bKnown && b;
        return d;
    });
    if (!bKnown) iBugOut(0, "Error");
    return bRows;
}

// pRow is the stock code as a C string; values are looked up by it in the shared data, not in the
// row.
void C_HotItem::vGetCellInfo(void* pRow, N_GUI::N_Controls::T_CellInfo* pInfo, bool) {
    if (!pInfo || !pRow || !m_pData) return;
    const std::string sCode = static_cast<const char*>(pRow);
    const int k = iHotColumnOf(m_sName);
    auto set = [&](const std::string& s, int iColor) { vSetCell(pInfo, s, iColor); };
    // m_iCurrentRow counts from 0, so the first row shows rank 1.
    const int iRank = m_pData->m_iCurrentRow + 1;
    if (k == HC_NUMBER) {
        set(N_BRKBRK::sBrkCutBytes(std::to_string(iRank), 4), 15);
        return;
    }
    // The name cell carries the rank in front of the name and needs no record. A code without a
    // name is logged and its cell left alone.
    if (k == HC_NAME) {
        const std::string sName = m_pData->sNameOf(sCode);
        if (sName.empty()) {
            iBugOut(0, "ID%s", sCode.c_str());
            return;
        }
        char sz[96];
        // Even a ten-digit rank, a blank and 80 bytes of name fit the 96 bytes.
        std::snprintf(sz, sizeof sz, "%4d %s", iRank, N_BRKBRK::sBrkCutBytes(sName, 80).c_str());
        set(sz, 14);
        return;
    }
    const T_BrkStkRecord* r = m_pData->pRecord(sCode);
    if (!r) return;
    using N_BRKBRK::sCellText;
    using N_BRKBRK::sCompactPrice;
    switch (k) {
    case HC_BUY: set(sCellText("%.0f", r->dBuyLots), 15); break;
    case HC_SELL: set(sCellText("%.0f", r->dSellLots), 15); break;
    // An average that is not above 0 is shown as a plain 0.
    case HC_BUY_AVG: set(r->dBuyAverage > 0 ? sCompactPrice(r->dBuyAverage) : "0", 15); break;
    case HC_SELL_AVG: set(r->dSellAverage > 0 ? sCompactPrice(r->dSellAverage) : "0", 15); break;
    // The colour tells the sign: 12 for a positive net, 11 for a negative one, 15 for zero.
    case HC_NET: set(sCellText("%.0f", r->dNetLots), r->dNetLots > 0 ? 12 : r->dNetLots < 0 ? 11 : 15); break;
    case HC_COST: set(sCompactPrice(r->dCost), 15); break;
    // An amount just below zero is shown as 0; -0.4 would otherwise come out as -0.
    case HC_MONEY: set(r->dNetMoney > -1 && r->dNetMoney < 0 ? "0" : sCellText("%0.f", r->dNetMoney), 15); break;
    case HC_LOCK: set(sCellText("%4.2f", r->dLockRate), 14); break;
    // The column head is in units 10000 times as large as the stored figure: 25000 shows as 2.50.
    // Below 1 a plain 0 is shown.
    case HC_CAPITAL:
        set(r->dCapital >= 1 ? sCellText("%6.2f", static_cast<float>(r->dCapital) / 10000.0f) : "0", 14);
        break;
    case HC_UNIT: set(std::to_string(static_cast<int>(r->lTradeUnit)), 15); break;
    case HC_CURRENCY: set(N_BRKBRK::sBrkCutBytes(r->sCurrency, 19), 15); break;
    default: break;
    }
}

// A missing record and a column without a number, such as the name, both give 0.
double C_HotItem::dGetValue(void* pRow) {
    if (!pRow || !m_pData) return 0;
    const T_BrkStkRecord* r = m_pData->pRecord(static_cast<const char*>(pRow));
    return r ? C_HOTData::dSortValue(*r, m_sName) : 0;
}

C_DataLith::C_DataLith(C_HOTData* p) : C_RecordTableView(p, false) {
    // Each view has items of its own, but they read the same C_HOTData, so a new computation
    // reaches both grids.
    for (const char* psz : kHotItemNames) m_vItems.push_back(new C_HotItem(psz, p));
}
C_DataRight::C_DataRight(C_HOTData* p) : C_RecordTableView(p, true) {
    for (const char* psz : kHotItemNames) m_vItems.push_back(new C_HotItem(psz, p));
}

// ---- the printout

C_BrkHotPrn::C_BrkHotPrn(const std::vector<std::string>* pRows, const std::map<std::string, T_BrkStkRecord>* pStocks,
                         const T_BrkMarketStocks* pNames, const T_BrokerFilter& t)
    : m_pRows(pRows), m_pStocks(pStocks), m_pNames(pNames), m_tFilter(t) {}

void C_BrkHotPrn::vSetPrintInfo(int32_t iStartDay, int32_t iEndDay, int32_t iRowCount, bool bHalfScreen) {
    vSetRange("主力選股排行表", iStartDay, iEndDay, iRowCount, bHalfScreen);
}

// The printed condition has the header's two decimals, so that a ratio of
// 2.50% is not printed as 2%.
std::string C_BrkHotPrn::sHeadLine() const { return N_BRKBRK::sBrkCutBytes(sHotFilterText(m_tFilter), 29); }

void C_BrkHotPrn::vPrintColumnHeads() { vPrintHeadLine(sHeadLine()); }

// Builds a line piece by piece in the order of m_vTitles. A code without a record gives an empty
// line.
std::string C_BrkHotPrn::sRowPieces(const std::string& sCode, int iRank) const {
    if (!m_pStocks) return std::string();
    const auto it = m_pStocks->find(sCode);
    if (it == m_pStocks->end()) return std::string();
    const T_BrkStkRecord& r = it->second;
    using N_BRKBRK::sBrkNamePiece;
    using N_BRKBRK::sBrkPrintPiece;
    std::string s;
    char sz[64];
    // Pieces are chosen by the title's full text, so a title reworded in a column set, such as the
    // lock rate with its percent sign, must be changed here too.
    for (const std::string& t : m_vTitles) {
        std::string p;
        if (t == "序") p = sHotInt("%3d", iRank);
        else if (t == "股            名") p = sBrkNamePiece(m_pNames ? &m_pNames->mNames : nullptr, sCode, " ");
        else if (t == "買超") p = sBrkPrintPiece("%7.0f", r.dBuyLots);
        else if (t == "買均") p = r.dBuyAverage > 0 ? sBrkPrintPiece(" %6.2f", r.dBuyAverage) : sHotInt("    %6d", 0);
        else if (t == "賣超") p = sBrkPrintPiece("%7.0f", r.dSellLots);
        else if (t == "賣均") p = r.dSellAverage > 0 ? sBrkPrintPiece(" %6.2f", r.dSellAverage) : sHotInt("    %6d", 0);
        else if (t == "庫存") p = sBrkPrintPiece("%7.0f", r.dNetLots);
        else if (t == "庫存成本") p = r.dCost > 0 ? sBrkPrintPiece("    %6.2f", r.dCost) : sHotInt("      %6d", 0);
        else if (t == "庫存金額") p = N_BRKBRK::sBrkMoneyPiece(r.dNetMoney);
        else if (t == "鎖定率(%)") p = sBrkPrintPiece("     %7.2f", r.dLockRate);
        else if (t == "股本(億)") p = sBrkPrintPiece("     %6.2f", r.dCapital / 10000);
        else if (t == "股數") p = sHotInt("%7d", static_cast<int>(r.lTradeUnit));
        else if (t == "幣別") p = "   " + r.sCurrency;
        else {
            // An unknown title still takes ten blanks, so that the pieces after it keep their
            // distance.
            std::snprintf(sz, sizeof sz, "    %6s", " ");
            p = sz;
        }
        // Caps each piece at 19 bytes without cutting a character in two.
        s += N_BRKBRK::sBrkCutBytes(p, 19);
    }
    return s;
}

void C_BrkHotPrn::vPrint() {
    std::string sTitles;
    // The first title is followed by one blank, the others by three.
    for (size_t i = 0; i < m_vTitles.size(); ++i) sTitles += m_vTitles[i] + (i == 0 ? " " : "   ");
    // In half-screen mode the page has two tables side by side, with the titles printed over both.
    if (m_bHalfScreen) {
        vPrinterTextOut(" " + N_BRKBRK::sBrkRule(25) + "┬" + N_BRKBRK::sBrkRule(25) + "\n");
        vPrinterTextOut(" " + sTitles + " │" + " " + sTitles + " \n");
        vPrinterTextOut(" " + N_BRKBRK::sBrkRule(25) + "┼" + N_BRKBRK::sBrkRule(25) + "\n");
    } else {
        vPrinterTextOut(N_BRKBRK::sBrkRuleW54());
        vPrinterTextOut(" " + sTitles + " \n");
        vPrinterTextOut(N_BRKBRK::sBrkRuleW54());
    }
    // Without rows the count is 0, and the frame and titles are printed on their own.
    const int32_t n = m_pRows ? static_cast<int32_t>(m_pRows->size()) : 0;
    vPrintLines(n, [&](int32_t i) {
        std::string sLine = sRowPieces((*m_pRows)[static_cast<size_t>(i)], i + 1);
        // The right half runs from the bottom of the ranking up. With 5 rows the first line holds
        // ranks 1 and 5, the second 2 and 4, and by the last line each half has listed all five.
        if (m_bHalfScreen) sLine += " │" + sRowPieces((*m_pRows)[static_cast<size_t>(n - i - 1)], n - i);
        return sLine + "\n";
    });
    if (m_bHalfScreen) vPrinterTextOut(" " + N_BRKBRK::sBrkRule(25) + "┴" + N_BRKBRK::sBrkRule(25) + "\n");
    else vPrinterTextOut(N_BRKBRK::sBrkRuleW54());
}

// ---- the screen

C_BrkHotScreen::C_BrkHotScreen() : m_tLeftRows(&m_tData), m_tRightRows(&m_tData) {
    // These columns are in the full set but not in the half set, so a sort by one of them cannot
    // carry over to the half screen.
    static const char* const kFullOnly[] = {"買均", "賣均", "庫存成本", "庫存金額", "股本"};
    vUseRows(m_tData, m_tLeftRows, m_tRightRows, kHotHalfSet, kHotFullSet, kFullOnly);
    m_viDropStockFor = {212, 215};
    m_viDropRangeFor = {213};
    m_pszDefaultSort = "庫存";
    m_iShortLeadWidth = 13;
    m_iFontSize = iGetFontSize();
    // The data reads the screen's own stock map through this pointer, so the map must be loaded
    // before bCompute runs.
    m_tData.m_pStocks = &m_tStocks;
    // Taken when the screen is built; a later change of rHotEnv does not reach this screen.
    m_tData.m_tProgress = rHotEnv().tProgress;
}

// The left and centre places are set after vLayoutHeader so that they replace the ones it gives.
void C_BrkHotScreen::vHeaderTexts() {
    const int f = m_iFontSize, W = iGetScreenWidth();
    N_BRKBRK::vLayoutHeader(m_tHeader, f);
    m_tHeader.tLeft.vSetRect(0, 0, 8 * f, f);
    // Centres a box 7 characters wide: with W = 800 and f = 16 it starts at 344, is 112 wide and
    // ends at 456, equally far from the middle at 400. Without a shuttle the date stays empty.
    m_tHeader.tCenter.vSetRect(static_cast<int>(W / 2 - 3.5 * f), 0, 7 * f, f);
    const std::string sDate = m_pNav ? N_BRKBRK::sBrkDateText(m_pNav->aiSelect[0], m_pNav->aiSelect[1]) : std::string();
    N_BRKBRK::vSetHeaderTexts(m_tHeader, m_sFilterText, sDate, "主力選股排行表");
}

// Computes first, then shows the rows, then builds header, foot line and grids, and ends with a
// full layout. Without a shuttle there is no range to compute, so it returns false before touching
// anything.
bool C_BrkHotScreen::bSetup(T_Shuttle* pNav, const T_BrokerFilter& t, int iMarketKind) {
    if (!pNav) return false;
    m_tFilter = t;
    m_iMarketKind = iMarketKind;
    // The map is loaded only when still empty; iBrkHotMain has normally filled it, and a map
    // already there is kept whatever the kind.
    if (m_tStocks.vCodes.empty()) m_tStocks.vLoad(iMarketKind);
    m_pNav = pNav;
    m_tData.bCompute(t, pNav->aiSelect[0], pNav->aiSelect[1], iMarketKind);
    iBugOut(0, "[主力選股排行] %s 筆數%d", sHotFilterText(t).c_str(), static_cast<int>(m_tData.m_vRows.size()));
    vShowRows();
    N_Frame::vClearToTVModeArea();
    m_iFontSize = iGetFontSize();
    m_sFilterText = N_BRKBRK::sBrkCutBytes(sHotFilterText(t), 29);
    vHeaderTexts();
    m_tHeader.vDraw();
    vAttachHeader();
    N_BRKBRK::vLayoutFootLine(m_tFoot, m_iFontSize);
    vLoadQuoteFont();
    vPrepareGrids(40);
    vLayout();
    return true;
}

// Redraws the whole screen. The font size is read again each time, because the header, foot line
// and grids are all placed by it.
void C_BrkHotScreen::vLayout() {
    const int f = m_iFontSize = iGetFontSize(), W = iGetScreenWidth(), H = iGetScreenHeight();
    N_Frame::vClearToTVModeArea();
    vDrawRectangleColor(1, f + 1, W - 1, H - f - 1, 15);
    vHeaderTexts();
    m_tHeader.vDraw();
    N_BRKBRK::vLayoutFootLine(m_tFoot, f);
    m_tFoot.vDraw();
    auto place = [&](C_GridView& g, int x, int w, int iGap) {
        // The grid starts just under the header and stops above the foot line: with H = 600 and f
        // = 16 it runs from 18 to 581, inside the frame that ends at 583.
        g.vSetRect(x, f + 2, w, H - 2 * f - 5);
        g.m_pEntity->vSetAttribute("字型大小", m_iQuoteFont);
        g.m_pEntity->vSetAttribute("欄位間隔比例(%)", iGap);
    };
    // Set even when the right grid alone fills the screen, since place() then touches only that
    // one.
    m_oLeft.m_pEntity->vSetAttribute("字型大小", m_iQuoteFont);
    m_oLeft.m_pEntity->vSetAttribute("欄位間隔比例(%)", 40);
    // With W = 800 the left grid covers 2 to 400 and the right one 402 to 800. Columns are set
    // after the place and before the draw.
    if (m_bHalfScreen) {
        vDrawRectangleColor(1, f + 1, W / 2, H - f - 10, 15);
        place(m_oLeft, 2, (W - 2) / 2 - 1, 40);
        vSetLeftColumns();
        m_oLeft.vDraw();
        place(m_oRight, (W - 2) / 2 + 3, (W - 2) / 2 - 1, 40);
        vSetRightColumns();
        m_oRight.vDraw();
        return;
    }
    // The whole width: the right grid, when focused, at the frame's narrower gap.
    C_GridView& g = rFocused();
    place(g, 2, W - 3, &g == &m_oRight ? 20 : 40);
    vSetColumns(g);
    // The grid that fills the screen has to hold the focus, as held keys are forwarded to the
    // focused grid.
    if (!g.m_bFocus) g.vSetFocus(true);
    g.vDraw();
}

std::string C_BrkHotScreen::sMenuText() const { return N_BRKBRK::sBrkRankingMenu("個股券商排行", m_bHalfScreen != 0); }

int32_t C_BrkHotScreen::iRun() {
    return iRunRanked("庫存", "主力選股排行");
}

// Opens the broker ranking of the stock under the cursor. It returns 0 to stay on this screen; any
// other value is passed on as the code to leave with.
int32_t C_BrkHotScreen::iOneStock() {
    // Without a focused grid there is no cursor to take the stock from.
    if (!m_pNav || (!m_oLeft.m_bFocus && !m_oRight.m_bFocus)) return 0;
    const std::string sCode = sCursorStock(m_oLeft.m_bFocus ? m_oLeft : m_oRight);
    if (sCode.empty() || !bSetCurrentStock(sCode)) return 0;
    vBroadcastLink();
    bSetChartStockList();
    // The nested ranking runs on this thread with its own screen; the range
    // it may reset is this screen's only while it runs.
    const int aiKept[2] = {m_pNav->aiSelect[0], m_pNav->aiSelect[1]};
    const int n = rHotEnv().fnOneStock ? rHotEnv().fnOneStock(*m_pNav, m_iMarketKind) : 101;
    m_pNav->aiSelect[0] = aiKept[0];
    m_pNav->aiSelect[1] = aiKept[1];
    // 101 means the nested screen was closed and this one goes on; it also stands in when no
    // function is set.
    if (n != 101) return n;
    // The current stock may have changed meanwhile, so the cursor follows it before the redraw,
    // and the link is sent again.
    vPlaceCursorOn(rScreenShuttle().m_CurStock.sGetCode());
    vLayout();
    vBroadcastLink();
    return 0;
}

// Opens the minute or the day chart. Without a focused grid, or with no stock under the cursor,
// the chart gets the stock that is already current.
int32_t C_BrkHotScreen::iChart(bool bMinute) {
    C_SHUTTLE& sh = rScreenShuttle();
    if (m_oLeft.m_bFocus || m_oRight.m_bFocus) {
        const std::string sCode = sCursorStock(m_oLeft.m_bFocus ? m_oLeft : m_oRight);
        if (!sCode.empty()) bSetCurrentStock(sCode);
    }
    sh.m_iChartBrokerId = -1;
    bSetChartStockList();
    // The charts read the condition once per run: the file for the next
    // run and the program-wide one for this.
    N_BRKFILTER::bWriteBrkFilter(m_tFilter, sTaskFile("FILTERF8.DAT"));
    vSetBrokerFilter(m_tFilter);
    int n = N_BRKBRK::rBrkScreenEnv().fnScreen(bMinute ? "iTekMin5Main" : "iTekDayMain", bMinute ? 173 : 172);
    if (bLeaveAfterChart(n, true)) return n;
    // The chart covered the screen and may have moved to another stock: the cursor is placed
    // first, then everything is drawn again.
    vPlaceCursorOn(sh.m_CurStock.sGetCode());
    vLayout();
    vBroadcastLink();
    return 0;
}

// Runs after the shuttle's range has changed and reads the new days from it.
void C_BrkHotScreen::vNewRange() {
    vHeaderTexts();
    m_tData.bCompute(m_tFilter, m_pNav->aiSelect[0], m_pNav->aiSelect[1], m_iMarketKind);
    iBugOut(0, "[主力選股排行] %s 筆數%d", m_sFilterText.c_str(), static_cast<int>(m_tData.m_vRows.size()));
    // The remembered column belongs to the old rows, so it is emptied before the new ones are
    // sorted by the default column.
    m_sSortColumn.clear();
    iSortBy("庫存");
    vLayout();
}

// The printout borrows the rows, records and names by pointer, so they must not change until the
// job has run. Titles and range are set before it starts.
void C_BrkHotScreen::vPrint() {
    C_BrkHotPrn prn(&m_tData.m_vRows, &m_tData.m_mStocks, &m_tStocks, m_tFilter);
    vAddPrintTitles(prn, "股            名");
    prn.vSetPrintInfo(m_pNav ? m_pNav->aiSelect[0] : 0, m_pNav ? m_pNav->aiSelect[1] : 0, m_tData.iGetRowCount(),
                      m_bHalfScreen != 0);
    prn.vRunPrintJob();
}

// Returns 0 in every case, which keeps the event loop running.
int32_t C_BrkHotScreen::iOnOtherKey(int32_t c) {
    T_CommodityLocator t;
    switch (c) {
    case KEY_CTRL | KEY_F5: {
        const char* p = static_cast<const char*>(m_tData.pGetRow(m_oLeft.m_pEntity->iGetAttribute("游標位置")));
        // An empty table has no row at the cursor, and the key is then ignored.
        if (!p) return 0;
        bSetCurrentStock(p);
        rScreenShuttle().m_iChartBrokerId = -1;
        N_BRKBRK::rBrkScreenEnv().fnScreen("iPQScreenMain", 351);
        vLayout();
        vBroadcastLink();
        return 0;
    }
    case '/':
    case '?':
        if (iChooseOneStock(t, false) == 1) vPlaceCursorOn(t.sGetCode());
        // Redrawn whether or not a stock was chosen, because the dialog was drawn over the grids.
        vDrawGrids();
        return 0;
    default: break;
    }
    // The digit already typed is handed on as the start of the code. The cursor moves only for a
    // valid stock, but the grids are redrawn either way.
    if (c >= '0' && c <= '9') {
        if (iKeyInStockCode(m_iMarketKind, c, t, 0, 0, nullptr) > 0 && t.bIsValid()) vPlaceCursorOn(t.sGetCode());
        vDrawGrids();
    }
    return 0;
}

// ---- the entry

int iBrkHotMain(T_Shuttle& nav, int iMarketKind) {
    C_BrkHotScreen s;
    // Loaded before bSetup, which computes only over the stocks in this map.
    s.m_tStocks.vLoad(iMarketKind);
    T_BrokerFilter t{0, 0};
    // The dialog fills t in place. A result of -1, a missing dialog or a refused date range leaves
    // with 102 before anything is computed.
    if (!rHotEnv().fnChooseFilter || rHotEnv().fnChooseFilter(t) == -1) return 102;
    if (!N_BRKBRK::bAskBrokerDateRange(nav)) return 102;
    int iResult = 102;
    if (s.bSetup(&nav, t, iMarketKind)) {
        iResult = s.iRun();
        // The current stock is cleared once the screen ends, so the next screen does not start
        // from this ranking's choice.
        rScreenShuttle().m_CurStock = T_CommodityLocator{};
    }
    return iResult;
}

}  // namespace N_BRKHOT
