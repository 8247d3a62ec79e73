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

using N_GUI::T_GuiEvent;
using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::C_GridViewEntity;
using N_GUI::N_Controls::C_Lable;
using N_GUI::N_Controls::T_GridColumn;

const char* const kHotItemNames[13] = {"順序碼", "名稱", "買超", "買均", "賣超", "賣均", "庫存",
                                       "庫存成本", "庫存金額", "鎖定率", "股本", "股數", "幣別"};

namespace {

enum E_HotColumn { HC_NUMBER, HC_NAME, HC_BUY, HC_BUY_AVG, HC_SELL, HC_SELL_AVG, HC_NET, HC_COST, HC_MONEY, HC_LOCK, HC_CAPITAL, HC_UNIT, HC_CURRENCY };

int iHotColumnOf(const std::string& s) {
    for (int i = 0; i < 13; ++i)
        if (s == kHotItemNames[i]) return i;
    return -1;
}

const N_BRKBRK::T_BrkColumnDef kHotHalfSet[] = {
    {"   買超", "買超", 7}, {"   賣超", "賣超", 7}, {"  庫存", "庫存", 6}, {"鎖定率(%)", "鎖定率", 9}};
const N_BRKBRK::T_BrkColumnDef kHotFullSet[] = {
    {"   買超", "買超", 7},         {" 買均", "買均", 5},          {"   賣超", "賣超", 7},      {" 賣均", "賣均", 5},
    {"  庫存", "庫存", 6},          {"庫存成本", "庫存成本", 8},   {"庫存金額", "庫存金額", 8}, {"鎖定率(%)", "鎖定率", 9},
    {"股本(億)", "股本", 8},        {"股數", "股數", 4},           {"幣別", "幣別", 4}};

int iHotPosition(const std::string& s, bool bHalf) {
    using V = std::span<const N_BRKBRK::T_BrkColumnDef>;
    return N_BRKBRK::iBrkColumnPosition(s, bHalf ? V(kHotHalfSet) : V(kHotFullSet));
}

std::string sHotInt(const char* pszFormat, int i) {
    char sz[24];
    std::snprintf(sz, sizeof sz, pszFormat, i);
    return sz;
}

T_HotEnv tDefaultHotEnv() {
    T_HotEnv e;
    e.fnChooseFilter = [](T_BrokerFilter& t) { return N_BRKFILTER::iChooseBrkFilter(t); };
    e.fnOneStock = [](T_Shuttle& nav, int iKind) { return N_BRKONESTK::iBrkOneStkMain(nav, iKind); };
    return e;
}

}  // namespace

T_HotEnv& rHotEnv() {
    static T_HotEnv s_env = tDefaultHotEnv();
    return s_env;
}

void vResetHotEnv() { rHotEnv() = tDefaultHotEnv(); }

std::string sHotFilterText(const T_BrokerFilter& t) {
    char sz[32];
    if (t.nKind == 0) std::snprintf(sz, 30, "以比例過濾 %.2f%%", static_cast<double>(static_cast<float>(t.nValue) / 100.0f));
    else if (t.nKind == 1) std::snprintf(sz, 30, "以張數過濾 %d張", static_cast<int>(t.nValue));
    else std::snprintf(sz, 30, "以名次過濾 %d名", static_cast<int>(t.nValue));
    return sz;
}

// ---- the rows

C_HOTData::C_HOTData() {
    for (const char* psz : kHotItemNames) m_vItems.push_back(new C_HotItem(psz, this));
    m_fnFacts = tProgramStockFacts;
}

void* C_HOTData::pGetRow(int32_t iIndex) {
    m_iCurrentRow = iIndex;
    if (iIndex < 0 || iIndex >= iGetRowCount()) return nullptr;
    return const_cast<char*>(m_vRows[static_cast<size_t>(iIndex)].c_str());
}

const T_BrkStkRecord* C_HOTData::pRecord(const std::string& sCode) const {
    const auto it = m_mStocks.find(sCode);
    return it == m_mStocks.end() ? nullptr : &it->second;
}

std::string C_HOTData::sNameOf(const std::string& sCode) const {
    if (!m_pStocks) return std::string();
    const auto it = m_pStocks->mNames.find(sCode);
    return it == m_pStocks->mNames.end() ? std::string() : it->second;
}

void C_HOTData::vAddStock(const T_HOTSum& s, const std::string& sCode) {
    T_BrkStkRecord r;
    T_DeriveSwitches w;
    w.bReplaceNegativeCost = false;   // a negative cost stays on this screen
    vDeriveRecord(T_BrkStkTotals{s.dBuyStock, s.dSellStock, s.dBuyMoney, s.dSellMoney},
                  m_fnFacts ? m_fnFacts(sCode) : T_BrkStockFacts{}, w, r);
    m_vRows.push_back(sCode);
    m_mStocks[sCode] = r;
}

bool C_HOTData::bCompute(const T_BrokerFilter& t, int32_t lBegin, int32_t lEnd, int iMarketKind) {
    (void)iMarketKind;   // the screen's stock map is of this kind already
    m_vRows.clear();
    m_mStocks.clear();
    m_bSorted = 0;
    static const T_BrkMarketStocks kNoHotStocks;
    const T_BrkMarketStocks& rStocks = m_pStocks ? *m_pStocks : kNoHotStocks;
    C_HOTCalc calc(t, rStocks, m_tProgress);
    calc.vCompute(std::min(lBegin, lEnd), std::max(lBegin, lEnd));
    if (calc.m_mapResult.empty()) return true;
    for (const std::string& sCode : rStocks.vCodes) {
        const auto it = calc.m_mapResult.find(sCode);
        vAddStock(it == calc.m_mapResult.end() ? T_HOTSum{} : it->second, sCode);
    }
    return true;
}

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
    if (c == "股數" || c == "幣別") return r.lTradeUnit;
    if (pKnown) *pKnown = false;
    return 0;
}

bool C_HOTData::bSortBy(const std::string& sColumn) {
    std::vector<std::pair<std::string, double>> v;
    v.reserve(m_mStocks.size());
    bool bKnown = true;
    for (const auto& [sCode, r] : m_mStocks) v.emplace_back(sCode, dSortValue(r, sColumn, &bKnown));
    if (!bKnown) iBugOut(0, "Error");
    if (v.empty()) return false;
    std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return iCompareDescending(a.second, b.second) < 0; });
    m_vRows.clear();
    for (auto& p : v) m_vRows.push_back(std::move(p.first));
    m_bSorted = 1;
    return true;
}

void C_HotItem::vGetCellInfo(void* pRow, N_GUI::N_Controls::T_CellInfo* pInfo, bool) {
    if (!pInfo || !pRow || !m_pData) return;
    const std::string sCode = static_cast<const char*>(pRow);
    const int k = iHotColumnOf(m_sName);
    auto set = [&](const std::string& s, int iColor) {
        pInfo->strData = s;
        pInfo->iTextColor = iColor;
        pInfo->iTextColorKind = 0;
        pInfo->iBackColor = 0;
        pInfo->iBackColorKind = 0;
    };
    const int iRank = m_pData->m_iCurrentRow + 1;
    if (k == HC_NUMBER) {
        set(N_BRKBRK::sBrkCutBytes(std::to_string(iRank), 4), 15);
        return;
    }
    if (k == HC_NAME) {
        const std::string sName = m_pData->sNameOf(sCode);
        if (sName.empty()) {
            iBugOut(0, "ID%s", sCode.c_str());
            return;
        }
        char sz[96];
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
    case HC_BUY_AVG: set(r->dBuyAverage > 0 ? sCompactPrice(r->dBuyAverage) : "0", 15); break;
    case HC_SELL_AVG: set(r->dSellAverage > 0 ? sCompactPrice(r->dSellAverage) : "0", 15); break;
    case HC_NET: set(sCellText("%.0f", r->dNetLots), r->dNetLots > 0 ? 12 : r->dNetLots < 0 ? 11 : 15); break;
    case HC_COST: set(sCompactPrice(r->dCost), 15); break;
    case HC_MONEY: set(r->dNetMoney > -1 && r->dNetMoney < 0 ? "0" : sCellText("%0.f", r->dNetMoney), 15); break;
    case HC_LOCK: set(sCellText("%4.2f", r->dLockRate), 14); break;
    case HC_CAPITAL:
        set(r->dCapital >= 1 ? sCellText("%6.2f", static_cast<float>(r->dCapital) / 10000.0f) : "0", 14);
        break;
    case HC_UNIT: set(std::to_string(static_cast<int>(r->lTradeUnit)), 15); break;
    case HC_CURRENCY: set(N_BRKBRK::sBrkCutBytes(r->sCurrency, 19), 15); break;
    default: break;
    }
}

double C_HotItem::dGetValue(void* pRow) {
    if (!pRow || !m_pData) return 0;
    const T_BrkStkRecord* r = m_pData->pRecord(static_cast<const char*>(pRow));
    return r ? C_HOTData::dSortValue(*r, m_sName) : 0;
}

std::string C_HotItem::sGetText(void* pRow) {
    N_GUI::N_Controls::T_CellInfo info;
    vGetCellInfo(pRow, &info, false);
    return info.strData;
}

C_DataLith::C_DataLith(C_HOTData* p) : m_pData(p) {
    for (const char* psz : kHotItemNames) m_vItems.push_back(new C_HotItem(psz, p));
}
C_DataRight::C_DataRight(C_HOTData* p) : m_pData(p) {
    for (const char* psz : kHotItemNames) m_vItems.push_back(new C_HotItem(psz, p));
}

// ---- the printout

C_BrkHotPrn::C_BrkHotPrn(const std::vector<std::string>* pRows, const std::map<std::string, T_BrkStkRecord>* pStocks,
                         const T_BrkMarketStocks* pNames, const T_BrokerFilter& t)
    : m_pRows(pRows), m_pStocks(pStocks), m_pNames(pNames), m_tFilter(t) {}

void C_BrkHotPrn::vSetPrintInfo(int32_t iStartDay, int32_t iEndDay, int32_t iRowCount, bool bHalfScreen) {
    m_pszTitle = "主力選股排行表";
    m_iSingleDay = 0;
    m_iStartDay = iStartDay;
    m_iEndDay = iEndDay;
    m_iRecordCount = iRowCount;
    m_iFirstPrint = 0;
    m_iLastPrint = iRowCount;
    m_bHalfScreen = bHalfScreen;
}

// The printed condition has the header's two decimals, so that a ratio of
// 2.50% is not printed as 2%.
std::string C_BrkHotPrn::sHeadLine() const { return N_BRKBRK::sBrkCutBytes(sHotFilterText(m_tFilter), 29); }

void C_BrkHotPrn::vPrintColumnHeads() {
    vPrinterTextOut("  ");
    vPrinterTextOut(sHeadLine());
    vPrinterTextOut("\n");
}

std::string C_BrkHotPrn::sRowPieces(const std::string& sCode, int iRank) const {
    if (!m_pStocks) return std::string();
    const auto it = m_pStocks->find(sCode);
    if (it == m_pStocks->end()) return std::string();
    const T_BrkStkRecord& r = it->second;
    using N_BRKBRK::sBrkPrintPiece;
    std::string s;
    char sz[64];
    for (const std::string& t : m_vTitles) {
        std::string p;
        if (t == "序") p = sHotInt("%3d", iRank);
        else if (t == "股            名") {
            std::string sName = " ";
            if (m_pNames) {
                const auto n = m_pNames->mNames.find(sCode);
                if (n != m_pNames->mNames.end() && !n->second.empty()) sName = n->second;
            }
            std::snprintf(sz, sizeof sz, " %-16s", sName.c_str());
            p = sz;
        } else if (t == "買超") p = sBrkPrintPiece("%7.0f", r.dBuyLots);
        else if (t == "買均") p = r.dBuyAverage > 0 ? sBrkPrintPiece(" %6.2f", r.dBuyAverage) : sHotInt("    %6d", 0);
        else if (t == "賣超") p = sBrkPrintPiece("%7.0f", r.dSellLots);
        else if (t == "賣均") p = r.dSellAverage > 0 ? sBrkPrintPiece(" %6.2f", r.dSellAverage) : sHotInt("    %6d", 0);
        else if (t == "庫存") p = sBrkPrintPiece("%7.0f", r.dNetLots);
        else if (t == "庫存成本") p = r.dCost > 0 ? sBrkPrintPiece("    %6.2f", r.dCost) : sHotInt("      %6d", 0);
        else if (t == "庫存金額") {
            if (r.dNetMoney != 0) {
                p = sBrkPrintPiece("  %7.0f", r.dNetMoney);
                if (p != "過大") p += "萬";
            } else {
                p = sBrkPrintPiece("    %7.0f", r.dNetMoney);
            }
        } else if (t == "鎖定率(%)") p = sBrkPrintPiece("     %7.2f", r.dLockRate);
        else if (t == "股本(億)") p = sBrkPrintPiece("     %6.2f", r.dCapital / 10000);
        else if (t == "股數") p = sHotInt("%7d", static_cast<int>(r.lTradeUnit));
        else if (t == "幣別") p = "   " + r.sCurrency;
        else {
            std::snprintf(sz, sizeof sz, "    %6s", " ");
            p = sz;
        }
        s += N_BRKBRK::sBrkCutBytes(p, 19);
    }
    return s;
}

void C_BrkHotPrn::vPrint() {
    std::string sTitles;
    for (size_t i = 0; i < m_vTitles.size(); ++i) sTitles += m_vTitles[i] + (i == 0 ? " " : "   ");
    if (m_bHalfScreen) {
        vPrinterTextOut(" " + N_BRKBRK::sBrkRule(25) + "┬" + N_BRKBRK::sBrkRule(25) + "\n");
        vPrinterTextOut(" " + sTitles + " │" + " " + sTitles + " \n");
        vPrinterTextOut(" " + N_BRKBRK::sBrkRule(25) + "┼" + N_BRKBRK::sBrkRule(25) + "\n");
    } else {
        vPrinterTextOut(N_BRKBRK::sBrkRuleW54());
        vPrinterTextOut(" " + sTitles + " \n");
        vPrinterTextOut(N_BRKBRK::sBrkRuleW54());
    }
    const int32_t n = m_pRows ? static_cast<int32_t>(m_pRows->size()) : 0;
    const int32_t iLast = std::min(m_iLastPrint, n);
    for (int32_t i = std::max(m_iFirstPrint, 0); i < iLast; ++i) {
        std::string sLine = sRowPieces((*m_pRows)[static_cast<size_t>(i)], i + 1);
        if (m_bHalfScreen) sLine += " │" + sRowPieces((*m_pRows)[static_cast<size_t>(n - i - 1)], n - i);
        vPrinterTextOut(sLine + "\n");
        if (bStopRequested()) break;
    }
    if (m_bHalfScreen) vPrinterTextOut(" " + N_BRKBRK::sBrkRule(25) + "┴" + N_BRKBRK::sBrkRule(25) + "\n");
    else vPrinterTextOut(N_BRKBRK::sBrkRuleW54());
}

// ---- the screen

C_BrkHotScreen::C_BrkHotScreen() : m_tLeftRows(&m_tData), m_tRightRows(&m_tData) {
    m_iFontSize = iGetFontSize();
    m_tData.m_pStocks = &m_tStocks;
    m_tData.m_tProgress = rHotEnv().tProgress;
}

C_BrkHotScreen::~C_BrkHotScreen() {
    for (C_GridView* g : {&m_oLeft, &m_oRight}) {
        g->m_pEntity->vSetNotifyHandler(0, nullptr, nullptr);
        g->m_pEntity->vSetDataSource(nullptr);
        m_oApp.vRemoveControl(g);
    }
    m_oApp.vRemoveControl(&m_tHeader.tRight);
}

void C_BrkHotScreen::vHeaderTexts() {
    const int f = m_iFontSize, W = iGetScreenWidth();
    N_BRKBRK::vLayoutHeader(m_tHeader, f);
    m_tHeader.tLeft.vSetRect(0, 0, 8 * f, f);
    m_tHeader.tCenter.vSetRect(static_cast<int>(W / 2 - 3.5 * f), 0, 7 * f, f);
    const std::string sDate = m_pNav ? N_BRKBRK::sBrkDateText(m_pNav->aiSelect[0], m_pNav->aiSelect[1]) : std::string();
    N_BRKBRK::vSetHeaderTexts(m_tHeader, m_sFilterText, sDate, "主力選股排行表");
}

bool C_BrkHotScreen::bSetup(T_Shuttle* pNav, const T_BrokerFilter& t, int iMarketKind) {
    if (!pNav) return false;
    m_tFilter = t;
    m_iMarketKind = iMarketKind;
    if (m_tStocks.vCodes.empty()) m_tStocks.vLoad(iMarketKind);
    m_pNav = pNav;
    m_tData.bCompute(t, pNav->aiSelect[0], pNav->aiSelect[1], iMarketKind);
    iBugOut(0, "[主力選股排行] %s 筆數%d", sHotFilterText(t).c_str(), static_cast<int>(m_tData.m_vRows.size()));
    m_oLeft.m_pEntity->vSetDataSource(&m_tLeftRows);
    m_oRight.m_pEntity->vSetDataSource(&m_tRightRows);
    N_Frame::vClearToTVModeArea();
    m_iFontSize = iGetFontSize();
    m_sFilterText = N_BRKBRK::sBrkCutBytes(sHotFilterText(t), 29);
    vHeaderTexts();
    m_tHeader.vDraw();
    m_oApp.vAddControl(&m_tHeader.tRight);
    N_BRKBRK::vLayoutFootLine(m_tFoot, m_iFontSize);
    if (!N_BRKBRK::bLoadBrkQuoteFormat(m_iQuoteFont) || m_iQuoteFont <= 0) m_iQuoteFont = m_iQuoteFont > 0 ? m_iQuoteFont : 24;
    for (C_GridView* g : {&m_oLeft, &m_oRight}) {
        C_GridViewEntity* e = g->m_pEntity.get();
        e->vSetAttribute("字型大小", m_iQuoteFont);
        e->vSetAttribute("欄位間隔比例(%)", 40);
        e->vSetNotifyHandler(0, this, &N_BRKBRK::vBrkSortThunk<C_BrkHotScreen>);
        for (const char* o : {"顯示標題游標", "游標資料移動", "欄位游標循環", "游標頁循環"}) e->vSetOption(o);
        g->vSetFocusHandler(g, &N_BRKBRK::vBrkGridFocusThunk);
    }
    m_oRight.m_pEntity->vSetOption("關閉游標");
    m_tHeader.tRight.vSetEventHandler(N_GUI::GUI_CODE_HOVER, &m_tHeader.tRight, &N_BRKBRK::vBrkHoverThunk);
    vLayout();
    return true;
}

void C_BrkHotScreen::vSetColumns(C_GridView& g) {
    g.pGetColumns()->clear();
    T_GridColumn lead;
    if (iResolutionClass(iGetScreenWidth(), iGetScreenHeight()) <= 4) lead.vSet("     股  名", "名稱", 13, 0);
    else lead.vSet("     股            名", "名稱", 22, 0);
    g.vSetLeaderColumn(lead);
    g.m_pEntity->m_tState.bUseLeaderColumn = 1;
    std::vector<T_GridColumn>& v = *g.pGetColumns();
    if (m_bHalfScreen)
        for (const N_BRKBRK::T_BrkColumnDef& d : kHotHalfSet) v.emplace_back().vSet(d.pszHeader, d.pszBinding, d.iWidth, 1);
    else
        for (const N_BRKBRK::T_BrkColumnDef& d : kHotFullSet) v.emplace_back().vSet(d.pszHeader, d.pszBinding, d.iWidth, 1);
    g.m_pEntity->bNeedLayout = 1;
}

void C_BrkHotScreen::vLayout() {
    const int f = m_iFontSize = iGetFontSize(), W = iGetScreenWidth(), H = iGetScreenHeight();
    N_Frame::vClearToTVModeArea();
    vDrawRectangleColor(1, f + 1, W - 1, H - f - 1, 15);
    vHeaderTexts();
    m_tHeader.vDraw();
    N_BRKBRK::vLayoutFootLine(m_tFoot, f);
    m_tFoot.vDraw();
    m_oLeft.m_pEntity->vSetAttribute("字型大小", m_iQuoteFont);
    m_oLeft.m_pEntity->vSetAttribute("欄位間隔比例(%)", 40);
    auto place = [&](C_GridView& g, int x, int w) {
        g.vSetRect(x, f + 2, w, H - 2 * f - 5);
        g.m_pEntity->vSetAttribute("字型大小", m_iQuoteFont);
        g.m_pEntity->vSetAttribute("欄位間隔比例(%)", 40);
    };
    if (m_bHalfScreen) {
        vDrawRectangleColor(1, f + 1, W / 2, H - f - 10, 15);
        place(m_oLeft, 2, (W - 2) / 2 - 1);
        vSetLeftColumns();
        m_oLeft.vDraw();
        place(m_oRight, (W - 2) / 2 + 3, (W - 2) / 2 - 1);
        vSetRightColumns();
        m_oRight.vDraw();
        return;
    }
    C_GridView& g = rFocused();
    place(g, 2, W - 3);
    if (&g == &m_oRight) vSetRightColumns();
    else vSetLeftColumns();
    if (!g.m_bFocus) g.vSetFocus(true);
    g.vDraw();
}

void C_BrkHotScreen::vDrawGrids() {
    rFocused().vDraw();
    if (m_bHalfScreen) rOther().vDraw();
}

void C_BrkHotScreen::iSortBy(const std::string& sColumn) {
    m_bResort = 1;
    if (m_tData.m_bSorted == 1 && sColumn == m_sSortColumn) {
        m_tData.m_bSorted = 0;
        return;
    }
    if (m_tData.bSortBy(sColumn)) m_sSortColumn = sColumn;
    if (m_bHalfScreen) {
        m_oLeft.vDraw();
        m_oRight.vDraw();
    } else {
        rFocused().vDraw();
    }
}

void C_BrkHotScreen::vSyncTitleCursor() {
    const int a = rFocused().m_pEntity->iGetAttribute("標題起始欄位");
    const int b = iHotPosition(m_sSortColumn, m_bHalfScreen != 0);
    int p = b - a;
    if (p <= 0 && b != 0) p += m_bHalfScreen ? 4 : 11;
    m_oLeft.m_pEntity->vSetAttribute("標題游標位置", p);
    m_oRight.m_pEntity->vSetAttribute("標題游標位置", p);
}

std::string C_BrkHotScreen::sCursorStock(C_GridView& g) {
    const int32_t i = g.m_pEntity->iGetAttribute("游標位置");
    C_GridView::I_Data* d = &g == &m_oRight ? static_cast<C_GridView::I_Data*>(&m_tRightRows) : &m_tLeftRows;
    const char* p = static_cast<const char*>(d->pGetRow(i));
    return p ? std::string(p) : std::string();
}

bool C_BrkHotScreen::bSetCurrentStock(const std::string& sCode) {
    T_CommodityLocator t;
    if (sCode.empty() || lFindCommodityByCode(sCode.c_str(), static_cast<int32_t>(sCode.size()), t) < 0 ||
        !t.bIsValid())
        return false;
    rScreenShuttle().iSetCurStockKey(t);
    return true;
}

void C_BrkHotScreen::vPlaceCursorOn(const std::string& sCode) {
    const auto it = std::find(m_tData.m_vRows.begin(), m_tData.m_vRows.end(), sCode);
    if (it == m_tData.m_vRows.end()) return;
    int32_t i = static_cast<int32_t>(it - m_tData.m_vRows.begin());
    if (bRightFocused()) i = m_tData.iGetRowCount() - i - 1;
    m_oLeft.m_pEntity->vSetAttribute("游標位置", i);
    if (m_bHalfScreen) m_oRight.m_pEntity->vSetAttribute("游標位置", i);
}

void C_BrkHotScreen::vForward(int32_t c) {
    rFocused().vSendKey(c);
    if (m_bHalfScreen) rOther().vSendKey(c);
}

std::string C_BrkHotScreen::sMenuText() const {
    auto item = N_BRKBRK::sBrkMenuItem;
    std::string s = "<Menu>" + item("ESC", "返回") + "<Item SubMenu='券商進出統計表'\tHotKey=''>" +
                    item("A", "個股商選股排行") + item("B", "主力選股排行") + item("C", "自營商選股排行") +
                    item("D", "券商選股排行") + "</Item>" + "    <Item Set='分隔線'></Item>" +
                    item("ENTER", "個股券商排行") + item("F8", "日線技術分析") + item("F9", "分線技術分析") +
                    item("C_F5", "分價量表") + item("C_P", "資料列印") + item("!", "日期重新設定") +
                    N_BRKBRK::sBrkMenuTail(m_bHalfScreen != 0);
    return s;
}

int32_t C_BrkHotScreen::iRun() {
    m_oApp.vAddControl(&m_oLeft);
    if (m_bHalfScreen) m_oApp.vAddControl(&m_oRight);
    (bRightFocused() ? m_oRight : m_oLeft).vSetFocus(true);
    vDrawGrids();
    iSortBy("庫存");
    for (int i = 0; i < 3; ++i) {
        m_oLeft.vSendKey(KEY_CTRL | KEY_RIGHT);
        m_oRight.vSendKey(KEY_CTRL | KEY_RIGHT);
    }
    vDrawGrids();
    const int32_t iResult = N_BRKBRK::iRunBrkEvents(
        m_oApp, [this](int32_t c) { return iOnKey(c); },
        [this](int32_t c, int32_t x, int32_t y) { return iOnMouse(c, x, y); });
    bSetBrkQuoteFontSize(m_iFontSize);
    iBugOut(0, "[主力選股排行] 離開 %d", static_cast<int>(iResult));
    return iResult;
}

int32_t C_BrkHotScreen::iToggleHalfScreen() {
    C_GridView& f = rFocused();
    C_GridView& o = rOther();
    o.m_pEntity->vSetAttribute("資料顯示起始位置", f.m_pEntity->iGetAttribute("資料顯示起始位置"));
    o.m_pEntity->vSetAttribute("游標位置", f.m_pEntity->iGetAttribute("游標位置"));
    const int a = f.m_pEntity->iGetAttribute("標題起始欄位");
    int t = 0;
    if (m_bHalfScreen) {
        t = a == 1 ? 2 : a == 2 ? 4 : a == 3 ? 7 : 0;
        m_bHalfScreen = 0;
        m_oApp.vRemoveControl(&o);
    } else {
        t = a == 2 ? 1 : a == 4 ? 2 : a == 7 ? 3 : 0;
        f.m_pEntity->vSetAttribute("標題起始欄位", t);
        o.m_pEntity->vSetAttribute("標題起始欄位", t);
        m_bHalfScreen = 1;
        m_oApp.vAddControl(&o);   // it keeps its cursor option
    }
    if (m_bResort) {
        static const char* const kFullOnly[] = {"買均", "賣均", "庫存成本", "庫存金額", "股本"};
        const std::string sKept = N_BRKBRK::sBrkTakeResortColumn(m_sSortColumn, m_bHalfScreen != 0, kFullOnly, "庫存");
        iSortBy(sKept);
        m_sSortColumn = sKept;
    }
    vSyncTitleCursor();
    vLayout();
    if (!m_bHalfScreen) {
        f.m_pEntity->vSetAttribute("標題起始欄位", t);
        vSyncTitleCursor();
        vLayout();
    }
    return 0;
}

int32_t C_BrkHotScreen::iOneStock() {
    if (!m_pNav || (!m_oLeft.m_bFocus && !m_oRight.m_bFocus)) return 0;
    const std::string sCode = sCursorStock(m_oLeft.m_bFocus ? m_oLeft : m_oRight);
    if (sCode.empty() || !bSetCurrentStock(sCode)) return 0;
    // The nested ranking runs on this thread with its own screen; the range
    // it may reset is this screen's only while it runs.
    const int aiKept[2] = {m_pNav->aiSelect[0], m_pNav->aiSelect[1]};
    const int n = rHotEnv().fnOneStock ? rHotEnv().fnOneStock(*m_pNav, m_iMarketKind) : 101;
    m_pNav->aiSelect[0] = aiKept[0];
    m_pNav->aiSelect[1] = aiKept[1];
    if (n != 101) return n;
    vPlaceCursorOn(rScreenShuttle().m_CurStock.sGetCode());
    vLayout();
    return 0;
}

int32_t C_BrkHotScreen::iChart(bool bMinute) {
    C_SHUTTLE& sh = rScreenShuttle();
    if (m_oLeft.m_bFocus || m_oRight.m_bFocus) {
        const std::string sCode = sCursorStock(m_oLeft.m_bFocus ? m_oLeft : m_oRight);
        if (!sCode.empty()) bSetCurrentStock(sCode);
    }
    sh.m_iChartBrokerId = -1;
    // The charts read the condition once per run: the file for the next
    // run and the program-wide one for this.
    N_BRKFILTER::bWriteBrkFilter(m_tFilter, sTaskFile("FILTERF8.DAT"));
    vSetBrokerFilter(m_tFilter);
    int n = N_BRKBRK::rBrkScreenEnv().fnScreen(bMinute ? "iTekMin5Main" : "iTekDayMain", bMinute ? 173 : 172);
    for (;;) {
        if (n == 172 || n == 173) {
            bPostKey(n == 172 ? KEY_F8 : KEY_F9, 0);
            return 0;
        }
        if (N_BRKBRK::bBrkLeavesScreen(n)) return n;
        if (n == 351 || n == 174) {
            n = N_BRKBRK::rBrkScreenEnv().fnScreen(n == 351 ? "iPQScreenMain" : "iMultiTekMain", n);
            m_pNav->iNextCode = n;
            continue;
        }
        break;
    }
    vPlaceCursorOn(sh.m_CurStock.sGetCode());
    vLayout();
    return 0;
}

int32_t C_BrkHotScreen::iResetDates() {
    if (!m_pNav) return 0;
    const int aiKept[2] = {m_pNav->aiSelect[0], m_pNav->aiSelect[1]};
    m_pNav->aiSelect[0] = m_pNav->aiSelect[1] = 0;
    if (!N_BRKBRK::bAskBrokerDateRange(*m_pNav)) {
        m_pNav->aiSelect[0] = aiKept[0];
        m_pNav->aiSelect[1] = aiKept[1];
        m_oLeft.vDraw();
        return 0;
    }
    vHeaderTexts();
    m_tData.bCompute(m_tFilter, m_pNav->aiSelect[0], m_pNav->aiSelect[1], m_iMarketKind);
    iBugOut(0, "[主力選股排行] %s 筆數%d", m_sFilterText.c_str(), static_cast<int>(m_tData.m_vRows.size()));
    m_sSortColumn.clear();
    iSortBy("庫存");
    vLayout();
    return 0;
}

void C_BrkHotScreen::vPrint() {
    C_BrkHotPrn prn(&m_tData.m_vRows, &m_tData.m_mStocks, &m_tStocks, m_tFilter);
    prn.vAddTitle("序");
    prn.vAddTitle("股            名");
    for (const T_GridColumn& c : *m_oLeft.pGetColumns()) prn.vAddTitle(N_BRKBRK::sBrkTrim(c.HeaderText));
    prn.vSetPrintInfo(m_pNav ? m_pNav->aiSelect[0] : 0, m_pNav ? m_pNav->aiSelect[1] : 0, m_tData.iGetRowCount(),
                      m_bHalfScreen != 0);
    if (prn.iSelectPrintRange() == 1) {
        prn.vPrintPageHeader();
        prn.vPrint();
        prn.vEndPrintJob();
    }
}

int32_t C_BrkHotScreen::iOnKey(int32_t c) {
    C_SHUTTLE& sh = rScreenShuttle();
    switch (c) {
    case KEY_ESC:
    case KEY_CLOSING: return 101;
    case KEY_PGUP:
    case KEY_PGDN:
    case KEY_SHIFT | KEY_UP:
    case KEY_SHIFT | KEY_DOWN:
    case KEY_CTRL | KEY_END:
    case KEY_CTRL | KEY_HOME:
    case KEY_SHIFT | KEY_LEFT:
    case KEY_SHIFT | KEY_RIGHT:
    case KEY_CTRL | KEY_LEFT:
    case KEY_CTRL | KEY_RIGHT: vForward(c); return 0;
    case KEY_END:
    case KEY_HOME:
    case KEY_UP:
    case KEY_DOWN:
        for (C_GridView* g : {&m_oLeft, &m_oRight})
            if (g->m_pEntity->iGetAttribute("游標位置") < 0)
                g->m_pEntity->vSetAttribute("游標位置", m_tData.iGetRowCount() - 1);
        vForward(c);
        return 0;
    case KEY_LEFT:
        if (m_bHalfScreen) {
            m_oLeft.m_pEntity->vSetAttribute("游標位置", m_oRight.m_pEntity->iGetAttribute("游標位置"));
            m_oLeft.vSetFocus(true);
        }
        return 0;
    case KEY_RIGHT:
        if (m_bHalfScreen) {
            m_oRight.m_pEntity->vSetAttribute("游標位置", m_oLeft.m_pEntity->iGetAttribute("游標位置"));
            m_oRight.vSetFocus(true);
        }
        return 0;
    case KEY_SPACE: vDrawGrids(); return 0;
    case KEY_TAB: return iToggleHalfScreen();
    case KEY_ENTER: return iOneStock();
    case KEY_F1: {
        N_PopMenu::T_PopMenuCall call(sMenuText());
        if (call.bRun(2, 0, nullptr) && call.m_iKeyCode != 0) bPostKey(call.m_iKeyCode, 0);
        return 0;
    }
    case KEY_F8: return iChart(false);
    case KEY_F9: return iChart(true);
    case KEY_CTRL | KEY_F5: {
        const char* p = static_cast<const char*>(m_tData.pGetRow(m_oLeft.m_pEntity->iGetAttribute("游標位置")));
        if (!p) return 0;
        bSetCurrentStock(p);
        sh.m_iChartBrokerId = -1;
        N_BRKBRK::rBrkScreenEnv().fnScreen("iPQScreenMain", 351);
        vLayout();
        return 0;
    }
    case KEY_CTRL | 'P': vPrint(); return 0;
    case '!': return iResetDates();
    case '/':
    case '?': {
        T_CommodityLocator t;
        if (iChooseOneStock(t, false) == 1) vPlaceCursorOn(t.sGetCode());
        vDrawGrids();
        return 0;
    }
    case 'U': {
        const int iSize = iRunFontSizeDialogFor(m_iQuoteFont);
        if (iSize != 0) {
            m_iQuoteFont = iSize;
            N_BRKBRK::bSaveBrkQuoteFormat(iSize);
            vLayout();
        }
        return 0;
    }
    case 'A':
    case 'a': sh.m_CurStock = T_CommodityLocator{}; return 212;
    case 'B':
    case 'b':
        if (m_pNav) m_pNav->aiSelect[0] = m_pNav->aiSelect[1] = 0;
        return 213;
    case 'C':
    case 'c': return 214;
    case 'D':
    case 'd': sh.m_CurStock = T_CommodityLocator{}; return 215;
    case KEY_REDRAW: vLayout(); return 0;
    default: break;
    }
    if (c >= '0' && c <= '9') {
        T_CommodityLocator t;
        if (iKeyInStockCode(m_iMarketKind, c, t, 0, 0, nullptr) > 0 && t.bIsValid()) vPlaceCursorOn(t.sGetCode());
        vDrawGrids();
    }
    return 0;
}

int32_t C_BrkHotScreen::iOnMouse(int32_t c, int32_t x, int32_t y) {
    const int W = iGetScreenWidth();
    switch (c) {
    case MOUSE_WHEEL_UP:
    case MOUSE_WHEEL_DOWN: vForward(c == MOUSE_WHEEL_UP ? KEY_PGUP : KEY_PGDN); return 0;
    case MOUSE_LBUTTON_DOWN: {
        const bool bHead = m_oLeft.iHitTest(x, y) == 1 || (m_bHalfScreen && m_oRight.iHitTest(x, y) == 1);
        if (!m_bHalfScreen || !bHead) return m_tHeader.tRight.bHitTest(x, y) ? iResetDates() : 0;
        C_GridView& o = rOther();
        o.m_pEntity->vMoveToPoint(x + (&o == &m_oRight ? W / 2 : -W / 2), y);
        return 0;
    }
    case MOUSE_LBUTTON_DBLCLK:
        if (N_BRKBRK::bBrkOnGridHead(m_oLeft, m_oRight, m_bHalfScreen, x, y)) {
            bPostKey(KEY_SPACE, 0);
            return 0;
        }
        return iOnKey(KEY_ENTER);
    case MOUSE_RBUTTON_DOWN: N_BRKBRK::vBrkRightMenu(sMenuText()); return 0;
    case MOUSE_MOVE: N_BRKBRK::vBrkUnhoverDate(m_oApp, m_tHeader, x, y); return 0;
    default: return 0;
    }
}

// ---- the entry

int iBrkHotMain(T_Shuttle& nav, int iMarketKind) {
    C_BrkHotScreen s;
    s.m_tStocks.vLoad(iMarketKind);
    T_BrokerFilter t{0, 0};
    if (!rHotEnv().fnChooseFilter || rHotEnv().fnChooseFilter(t) == -1) return 102;
    if (!N_BRKBRK::bAskBrokerDateRange(nav)) return 102;
    int iResult = 102;
    if (s.bSetup(&nav, t, iMarketKind)) {
        iResult = s.iRun();
        rScreenShuttle().m_CurStock = T_CommodityLocator{};
    }
    return iResult;
}

}  // namespace N_BRKHOT
