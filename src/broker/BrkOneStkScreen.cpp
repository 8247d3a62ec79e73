/*
 * Runs the screen that ranks the brokers of one stock over a date range on two grids, and prints
 * the same ranking. iBrkOneStkMain settles the stock and the range, sets up the screen, loads the
 * broker names, computes the rows and then enters the event loop. The rows live in m_tData, from
 * which the grids, the subtotal and the printout all work. A new stock, a new range or edited
 * broker groups go through vReload, which computes, sorts again if needed and lays the screen out.
 * Keys the base ranking screen does not handle arrive in iOnOtherKey.
 */
#include "broker/BrkOneStkScreen.h"

#include "broker/BrkFrame.h"
#include "broker/BrkStkPrint.h"
#include "broker/BrkStkScreen.h"
#include "broker/BrokerGroups.h"
#include "decode/IntlDailyData.h"
#include "display/DrawApi.h"
#include "display/FontSizeDialog.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/LinePrinter.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenHelpers.h"
#include "fundamentals/StockCapitalTable.h"
#include "gui/GridViewEntity.h"
#include "history/BrokerDateText.h"
#include "lists/KeyInBox.h"
#include "lists/Shuttle.h"
#include "lists/StockChooser.h"
#include "lists/UserGroupEdit.h"
#include "shell/ScreenEntries.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace N_BRKONESTK {

using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::C_Lable;
using N_GUI::N_Controls::T_GridColumn;

namespace {

// The half-width set leaves out four columns of the full set, the same four listed in kFullOnly in
// the constructor, so the three tables must change together. The order matters too:
// iSwapTitleStart maps positions by fixed numbers, and counted from 0, 賣張 stands at 1 here and at
// 2 in the full set.
const N_BRKBRK::T_BrkColumnDef kOneStkHalfSet[] = {
    {"   買張", "買張", 7}, {"   賣張", "賣張", 7}, {"   差額", "差額", 7}, {"鎖定率(%)", "鎖定率", 9}};
const N_BRKBRK::T_BrkColumnDef kOneStkFullSet[] = {{"   買張", "買張", 7},       {"  買均", "買均", 6},
                                            {"   賣張", "賣張", 7},       {"  賣均", "賣均", 6},
                                            {"   差額", "差額", 7},       {"庫存成本", "庫存成本", 8},
                                            {"庫存金額", "庫存金額", 8}, {"鎖定率(%)", "鎖定率", 9}};

// The cut to 10 bytes keeps two dates and the joining 至 within the 29 bytes allowed for the date
// label.
std::string sOneStkRoc(int32_t iDay) {
    char a[16] = {};
    N_Frame::sFormatTradeDate(iDay, a, sizeof a, 1);
    return N_BRKBRK::sBrkCutBytes(a, 10);
}

T_OneStkEnv tDefaultOneStkEnv() {
    T_OneStkEnv e;
    e.fnChooseStock = [](T_CommodityLocator& t) { return static_cast<int>(iChooseOneStock(t, false)); };
    return e;
}

}  // namespace

// The environment is built on first use and handed out by reference, so a replaced function stays
// in force until vResetOneStkEnv assigns the defaults again.
T_OneStkEnv& rOneStkEnv() {
    static T_OneStkEnv s_env = tDefaultOneStkEnv();
    return s_env;
}

void vResetOneStkEnv() { rOneStkEnv() = tDefaultOneStkEnv(); }

// A valid current stock is accepted without asking. Otherwise an empty chooser, an answer other
// than 1 and an invalid choice all count as a cancel, and the shuttle is written only after the
// three tests have passed.
bool bAskOneStock(C_SHUTTLE& sh) {
    if (sh.m_CurStock.bIsValid()) return true;
    T_CommodityLocator t;
    if (!rOneStkEnv().fnChooseStock || rOneStkEnv().fnChooseStock(t) != 1 || !t.bIsValid()) return false;
    sh.iSetCurStockKey(t);
    return true;
}

bool bAskOneStkDateRange(T_Shuttle& nav) { return N_BRKBRK::bAskBrokerDateRange(nav); }

// ---- the printout

C_BRKONESTKPRN::C_BRKONESTKPRN(const std::vector<std::string>* pRows,
                               const std::map<std::string, T_BrkStkRecord>* pBrokers, const C_BRKData* pData)
    : m_pRows(pRows), m_pBrokers(pBrokers), m_pData(pData) {}

// The order of these calls is the order of the printed columns: the title block joins the titles,
// and sSide walks the same list to choose each value.
void C_BRKONESTKPRN::vAddTitle(const std::string& sTitle) {
    iBugOut(0, "AA[%s]", sTitle.c_str());
    m_vTitles.push_back(sTitle);
}

// A null title becomes an empty string before its c_str() is passed on. In half-screen mode the
// page number is half the shown rows, rounded down, so 25 rows give 12; sLine writes it to the
// trace.
void C_BRKONESTKPRN::vSetPrintInfo(int32_t iStartDay, int32_t iEndDay, int32_t iRowCount, bool bHalfScreen,
                                   int32_t iShownRows, const char* pszTitle, const std::string& sStockName) {
    m_sTitle = pszTitle ? pszTitle : "";
    vSetRange(m_sTitle.c_str(), iStartDay, iEndDay, iRowCount, bHalfScreen);
    m_iPageNumber = bHalfScreen ? iShownRows / 2 : 0;
    m_sStockName = sStockName;
}

void C_BRKONESTKPRN::vPrintColumnHeads() { vPrintHeadLine("股    名: " + N_BRKBRK::sBrkCutBytes(m_sStockName, 29)); }

// The full-width form prints the titles once between two 54-wide rules. The half-screen form
// prints them twice around │, with two 26-wide rules joined by ┬ above and ┼ below, to stand over
// the two sides that sLine builds.
void C_BRKONESTKPRN::vPrintTitleBlock() {
    std::string sTitles;
    for (size_t i = 0; i < m_vTitles.size(); ++i) sTitles += (i ? "    " : "") + m_vTitles[i];
    if (!m_bHalfScreen) {
        vPrinterTextOut(N_BRKBRK::sBrkRule(54) + "\n");
        vPrinterTextOut(" " + sTitles + " \n");
        vPrinterTextOut(N_BRKBRK::sBrkRule(54) + "\n");
        return;
    }
    vPrinterTextOut(N_BRKBRK::sBrkRule(26) + "┬" + N_BRKBRK::sBrkRule(26) + "\n");
    vPrinterTextOut(" " + sTitles + "│" + " " + sTitles + " \n");
    vPrinterTextOut(N_BRKBRK::sBrkRule(26) + "┼" + N_BRKBRK::sBrkRule(26) + "\n");
}

// Builds one side of a line by matching each title against the fixed heading texts, so a heading
// must be spelled here exactly as it was added, without leading blanks. A null broker map or an id
// missing from it gives an empty side.
std::string C_BRKONESTKPRN::sSide(const std::string& sId, int iRank) const {
    if (!m_pBrokers) return std::string();
    const auto it = m_pBrokers->find(sId);
    if (it == m_pBrokers->end()) return std::string();
    const T_BrkStkRecord& r = it->second;
    std::string s;
    char sz[64];
    auto piece = [](const char* pszFormat, double d) { return N_BRKBRK::sBrkPrintPiece(pszFormat, d); };
    // Stands in for a price that is not above zero: it prints a whole 0 in the same five-wide
    // field, so the column shows "    0" and not " 0.00".
    auto zero = [&](const char* pszFormat) {
        std::snprintf(sz, sizeof sz, pszFormat, 0);
        return std::string(sz);
    };
    for (const std::string& t : m_vTitles) {
        std::string p;
        if (t == "序") {
            std::snprintf(sz, sizeof sz, "%3d", iRank);
            p = sz;
        } else if (t == "券商名稱") {
            // Short names are filled with trailing blanks to 8 bytes, because %8s alone would push
            // them to the right. Without broker data the id itself is printed.
            std::string sName = m_pData ? m_pData->sNameOf(sId) : sId;
            while (sName.size() < 8) sName += ' ';
            std::snprintf(sz, sizeof sz, "    %8s", sName.c_str());
            p = sz;
        } else if (t == "買張") p = piece(" %7.0f", r.dBuyLots);
        else if (t == "賣張") p = piece(" %7.0f", r.dSellLots);
        else if (t == "差額") p = piece(" %7.0f", r.dNetLots);
        else if (t == "買均") p = r.dBuyAverage > 0 ? piece("   %5.2f", r.dBuyAverage) : zero("   %5d");
        else if (t == "賣均") p = r.dSellAverage > 0 ? piece("   %5.2f", r.dSellAverage) : zero("   %5d");
        else if (t == "庫存成本") p = r.dCost > 0 ? piece("       %5.2f", r.dCost) : zero("       %5d");
        else if (t == "庫存金額") {
            // The unit 萬 is added only to a number; when the piece comes back as 過大 it stays
            // without a unit.
            p = piece("   %7.0f", r.dNetMoney);
            if (p != "過大") p += "萬";
        } else if (t == "鎖定率(%)") p = piece("       %6.2f", r.dLockRate);
        else {
            // An unknown title still takes up nine blanks, so the columns after it are not pulled
            // to the left.
            std::snprintf(sz, sizeof sz, "        %s", " ");
            p = sz;
        }
        // Each piece is cut on its own, so a long name cannot take more than 19 bytes of the line,
        // four of them its leading blanks.
        s += N_BRKBRK::sBrkCutBytes(p, 19);
    }
    return s;
}

std::string C_BRKONESTKPRN::sLine(int32_t i) const {
    const int32_t n = m_pRows ? static_cast<int32_t>(m_pRows->size()) : 0;
    if (i < 0 || i >= n) return std::string();
    std::string s = sSide((*m_pRows)[static_cast<size_t>(i)], i + 1);
    if (m_bHalfScreen) {
        const int32_t j = n - i - 1;
        s += "│";
        if (j >= 0) {
            iBugOut(0, "i[%d]m_iPageNumber[%d]Total[%d] [%s]", static_cast<int>(i), static_cast<int>(m_iPageNumber),
                    static_cast<int>(j), (*m_pRows)[static_cast<size_t>(j)].c_str());
            s += sSide((*m_pRows)[static_cast<size_t>(j)], n - i);
        }
    }
    return s + "\n";
}

// The closing rule must have the same form as the title block: two 26-wide parts joined by ┴ for
// the half screen, a single 54-wide rule otherwise.
void C_BRKONESTKPRN::vPrint() {
    vPrintTitleBlock();
    vPrintLines(m_pRows ? static_cast<int32_t>(m_pRows->size()) : 0, [this](int32_t i) { return sLine(i); });
    if (m_bHalfScreen) vPrinterTextOut(N_BRKBRK::sBrkRule(26) + "┴" + N_BRKBRK::sBrkRule(26) + "\n");
    else vPrinterTextOut(N_BRKBRK::sBrkRule(54) + "\n");
}

// ---- the screen

C_BrkOneStkScreen::C_BrkOneStkScreen() : m_tLeftRows(&m_tData), m_tRightRows(&m_tData) {
    // Static because vUseRows keeps a span over this array; an ordinary local array would be gone
    // once the constructor returns.
    static const char* const kFullOnly[] = {"買均", "賣均", "庫存成本", "庫存金額"};
    vUseRows(m_tData, m_tLeftRows, m_tRightRows, kOneStkHalfSet, kOneStkFullSet, kFullOnly);
    // 212 is the code the base class returns for the A key. Leaving by that key therefore clears
    // the stock and the range, while B, C and D keep both.
    m_viDropStockFor = m_viDropRangeFor = {212};
    m_iFontSize = iGetFontSize();
    m_tData.m_pBrokers = &m_tBrokers;
    // The progress hooks are taken over here, so a replacement has to be in rOneStkEnv() before
    // the screen is constructed.
    m_tData.m_tProgress = rOneStkEnv().tProgress;
}

void C_BrkOneStkScreen::vLayoutHeader(int f) { N_BRKBRK::vLayoutHeader(m_tHeader, f, 8, 9); }

void C_BrkOneStkScreen::vSetHeaderTexts(const std::string& sStockName, const std::string& sDate) {
    m_tHeader.tLeft.vSetText(sStockName);
    m_tHeader.tCenter.vSetText("個股券商進出排行表");
    m_tHeader.tRight.vSetText(sDate);
}

// The foot line is a strip f + 9 high at the bottom edge. With a font of 24 on a height of 768 it
// starts at 735, one below the frame that vLayout ends at H - f - 10, which is 734.
void C_BrkOneStkScreen::vLayoutFootLine(int f) {
    const int W = iGetScreenWidth(), H = iGetScreenHeight();
    m_tFoot.iFontSize = f;
    m_tFoot.tLeft.vSetRect(0, H - f - 9, 8 * f, f + 9);
    m_tFoot.tCenter.vSetRect(W / 2 - 3 * f, H - f - 9, 6 * f, f + 9);
    m_tFoot.tRight.vSetRect(W - 6 * f, H - f - 9, 6 * f, f + 9);
    for (C_Lable* p : {&m_tFoot.tLeft, &m_tFoot.tCenter, &m_tFoot.tRight}) {
        p->vSetTextColor(15);
        p->vSetBkColor(2);
        p->vSetFontSize(f);
    }
}

void C_BrkOneStkScreen::vSetFootTexts(const std::string& sCapital, const std::string& sUnit,
                                      const std::string& sCurrency) {
    m_tFoot.tLeft.vSetText(sCapital);
    m_tFoot.tCenter.vSetText(sUnit);
    m_tFoot.tRight.vSetText(sCurrency);
}

// Wipes the strip over the full width, including the gaps between the three labels. It measures
// with m_iFontSize, so that must still be the size given to vLayoutFootLine.
void C_BrkOneStkScreen::vClearFootLine() {
    const int f = m_iFontSize, W = iGetScreenWidth(), H = iGetScreenHeight();
    vSetFillStyle(1, 0, 0, 0);
    vDrawBar(0, H - f - 9, W, H);
}

// The capital is divided by 10000 to be shown in 億: a value of 123456 prints as 12.35.
void C_BrkOneStkScreen::vFootTexts() {
    const std::string sCode = rScreenShuttle().m_CurStock.sGetCode();
    const T_UnitCurrency uc = GetStockUnitCurrency(sCode);
    char a[32], b[32], c[32];
    std::snprintf(a, 30, "股本%6.2f億", static_cast<float>(N_Fundamentals::iGetStockCapital(sCode)) / 10000.0f);
    std::snprintf(b, 30, "股數%d", uc.iUnit);
    std::snprintf(c, 30, "幣別%s", uc.sCurrency.c_str());
    vSetFootTexts(a, b, c);
}

std::string C_BrkOneStkScreen::sDateText() const {
    if (!m_pNav) return std::string();
    return N_BRKBRK::sBrkCutBytes(sOneStkRoc(m_pNav->aiSelect[0]) + " 至 " + sOneStkRoc(m_pNav->aiSelect[1]), 29);
}

// Without a shuttle both texts come back empty.
void C_BrkOneStkScreen::vQueryDates(std::string& sStart, std::string& sEnd) const {
    char a[16] = {}, b[16] = {};
    if (m_pNav) {
        vDayToDateText(m_pNav->aiSelect[0], a, sizeof a);
        vDayToDateText(m_pNav->aiSelect[1], b, sizeof b);
    }
    sStart = a;
    sEnd = b;
}

// A null shuttle is refused before anything is drawn. The grids get their fonts and columns here
// but no rows; those are attached by bLoadStock, which has to follow.
bool C_BrkOneStkScreen::bSetup(T_Shuttle* pNav, int iMarketKind, const std::string& sStart, const std::string& sEnd) {
    if (!pNav) return false;
    N_Frame::vClearToTVModeArea();
    m_iMarketKind = iMarketKind;
    m_pNav = pNav;
    const std::string sDate = N_BRKBRK::sBrkCutBytes(sStart + " 至 " + sEnd, 29);
    const int f = m_iFontSize = iGetFontSize(), W = iGetScreenWidth(), H = iGetScreenHeight();
    vLayoutHeader(f);
    vSetHeaderTexts(rScreenShuttle().m_CurStock.sGetName(), sDate);
    m_tHeader.vDraw();
    vAttachHeader();
    vLayoutFootLine(f);
    vFootTexts();
    m_tFoot.vDraw();
    vDrawRectangleColor(1, f + 1, W - 1, H - f - 10, 15);
    // Has to run before vPrepareGrids, which hands m_iQuoteFont to both grids.
    vLoadQuoteFont();
    vDrawRectangleColor(1, f + 1, W / 2, H - f - 10, 15);
    // The two grids stand on either side of the line drawn at W / 2. On a width of 1024 the left
    // one starts at 2 and is 510 wide, the line is at 512 and the right one starts at 514.
    m_oLeft.vSetRect(2, f + 2, (W - 2) / 2 - 1, H - 2 * f - 15);
    m_oRight.vSetRect((W - 2) / 2 + 3, f + 2, (W - 2) / 2 - 1, H - 2 * f - 15);
    vPrepareGrids(20);
    vSetLeftColumns();
    vSetRightColumns();
    return true;
}

// The row sources are attached only after the computation succeeds. On failure it returns before
// vShowRows, leaving the grids' sources as they were.
bool C_BrkOneStkScreen::bLoadStock(const std::string& sStockId, const std::string& sStartDate,
                                   const std::string& sEndDate) {
    if (!m_tData.bCompute(sStockId, sStartDate, sEndDate)) return false;
    vShowRows();
    // The branches' shares bought and sold over the range, and the dealers'.
    double dBuy = 0, dSell = 0;
    for (const auto& [sId, t] : m_tData.m_mSums)
        if (sId != "999") dBuy += t.dBuyShares, dSell += t.dSellShares;
    const auto itDealer = m_tData.m_mSums.find("999");
    iBugOut(0, "[個股券商進出] %s %s~%s 券商%d 買股[%.0f] 賣股[%.0f] 自營商[%.0f/%.0f]", sStockId.c_str(),
            sStartDate.c_str(), sEndDate.c_str(), static_cast<int>(m_tData.m_mBrokers.size()), dBuy, dSell,
            itDealer == m_tData.m_mSums.end() ? 0.0 : itDealer->second.dBuyShares,
            itDealer == m_tData.m_mSums.end() ? 0.0 : itDealer->second.dSellShares);
    return true;
}

// Replaces the base class's stock-name heading, since the rows here are brokers.
void C_BrkOneStkScreen::vLeadColumn(T_GridColumn& c) const { c.vSet("券商名稱", "名稱", 12, 0); }

// Lays out everything again from the current font and screen size, so it serves after a chart, a
// font change or a switch between half and full screen. In half-screen mode both grids are placed
// and drawn; in full-screen mode the focused grid alone takes the whole frame.
void C_BrkOneStkScreen::vLayout() {
    const int f = m_iFontSize = iGetFontSize(), W = iGetScreenWidth(), H = iGetScreenHeight();
    N_Frame::vClearToTVModeArea();
    vDrawRectangleColor(1, f + 1, W - 1, H - f - 10, 15);
    vLayoutFootLine(f);
    vFootTexts();
    m_tFoot.vDraw();
    vLayoutHeader(f);
    m_tHeader.vDraw();
    m_oLeft.m_pEntity->vSetAttribute("字型大小", m_iQuoteFont);
    m_oLeft.m_pEntity->vSetAttribute("欄位間隔比例(%)", 20);
    if (m_bHalfScreen) {
        vDrawRectangleColor(1, f + 1, W / 2, H - f - 10, 15);
        m_oLeft.vSetRect(2, f + 2, (W - 2) / 2 - 1, H - 2 * f - 15);
        vSetLeftColumns();
        m_oLeft.vDraw();
        m_oRight.vSetRect((W - 2) / 2 + 3, f + 2, (W - 2) / 2 - 1, H - 2 * f - 15);
        m_oRight.m_pEntity->vSetAttribute("字型大小", m_iQuoteFont);
        m_oRight.m_pEntity->vSetAttribute("欄位間隔比例(%)", 20);
        vSetRightColumns();
        m_oRight.vDraw();
        return;
    }
    C_GridView& g = rFocused();
    g.vSetRect(2, f + 2, W - 3, H - 2 * f - 15);
    if (!g.m_bFocus) g.vSetFocus(true);
    // The left grid already got its font and gap above, so here they are set only if the right one
    // is shown.
    if (&g == &m_oRight) {
        g.m_pEntity->vSetAttribute("字型大小", m_iQuoteFont);
        g.m_pEntity->vSetAttribute("欄位間隔比例(%)", 20);
        vSetRightColumns();
    } else {
        vSetLeftColumns();
    }
    g.vDraw();
}

void C_BrkOneStkScreen::vTakeStock(const T_CommodityLocator& t) {
    if (!t.bIsValid()) return;
    rScreenShuttle().iSetCurStockKey(t);
    vReload();
}

// The order matters: rows are computed first, then sorted again if a sort has been asked for, and
// the layout comes last so that it draws the final order under the new header texts.
void C_BrkOneStkScreen::vReload() {
    std::string a, b;
    vQueryDates(a, b);
    bLoadStock(rScreenShuttle().m_CurStock.sGetCode(), a, b);
    if (m_bResort) vResort();
    vSetHeaderTexts(rScreenShuttle().m_CurStock.sGetName(), sDateText());
    vLayout();
}

std::string C_BrkOneStkScreen::sMenuText() const {
    // Its rows stand a tab from their hot keys, the other broker tables' a space.
    using N_Frame::T_HelpMenuRow;
    using N_BRKBRK::kBrkHalfScreen;
    // The key text is used both as the row's key and as its label. The RIGHT and LEFT rows carry
    // kBrkHalfScreen because iOnKey moves the focus with those keys only while both grids are
    // shown.
    constexpr auto row = [](const char* k, const char* t, unsigned uWhen = 0) {
        return T_HelpMenuRow{k, k, t, "    ", "\t", uWhen};
    };
    static const T_HelpMenuRow kRows[] = {
        N_Frame::oHelpSubMenu("券商進出統計表"),
        row("A", "個股券商選股排行"),
        row("B", "主力選股排行"),
        row("C", "自營商選股排行"),
        row("D", "券商選股排行"),
        N_Frame::oHelpEndSubMenu(),
        row("ENTER", "個股券商技術分析"),
        row("A_F10", "加入自選股"),
        row("F8", "日線技術分析"),
        row("F9", "分線技術分析"),
        row("C_F5", "分價量表"),
        row("F10", "自訂券商設定"),
        row("C_S", "項目小計"),
        row("C_P", "資料列印"),
        row("!", "日期重新設定"),
        row("C_PGUP", "前一支股票"),
        row("C_PGDN", "後一支股票"),
        row("TAB", "全半畫面切換"),
        row("RIGHT", "向右選擇表格項目", kBrkHalfScreen),
        row("LEFT", "向左選擇表格項目", kBrkHalfScreen),
        row("SPACE", "顯示項目排序"),
        row("C_LEFT", "排序項目向左移動"),
        row("C_RIGHT", "排序項目向右移動"),
        row("C_HOME", "第一筆"),
        row("C_END", "最後一筆"),
        row("HOME", "本頁第一筆"),
        row("END", "本頁最後一筆"),
        row("?", "查詢個股"),
    };
    return N_Frame::sHelpMenuText(kRows, false, m_bHalfScreen ? kBrkHalfScreen : 0);
}

// The subtotal bar is set up once; m_bSubtotalReady is shared with vSubtotal, so whichever comes
// first does it.
int32_t C_BrkOneStkScreen::iRun() {
    vAttachGrids();
    if (m_bResort) {
        iSortBy("差額");
        vDrawGrids();
    }
    if (!m_bSubtotalReady) {
        m_tSubtotal.vSetup();
        m_bSubtotalReady = true;
    }
    const int32_t iResult = iRunEvents();
    iBugOut(0, "m_iFontSize[%ld]", static_cast<long>(m_iFontSize));
    return iResult;
}

// bLeaveAfterChart takes n by reference and may change it, so the value returned is the one it
// leaves behind. If the screen stays, it is laid out again over whatever the chart drew.
int32_t C_BrkOneStkScreen::iAfterChart(int n) {
    if (bLeaveAfterChart(n, false)) return n;
    vLayout();
    return 0;
}

// Opens the chart for the broker under the cursor of the focused grid, and passes along the list
// of brokers in the order that grid shows them. The current stock is saved first and put back
// afterwards, because the chart works on the same shuttle. With no focused grid or no row at the
// cursor, no chart is opened.
int32_t C_BrkOneStkScreen::iBrokerChart() {
    C_SHUTTLE& sh = rScreenShuttle();
    const T_CommodityLocator tKept = sh.m_CurStock;
    sh.m_iChartBrokerId = -1;
    C_GridView* g = m_oLeft.m_bFocus ? &m_oLeft : m_oRight.m_bFocus ? &m_oRight : nullptr;
    int n = 0;
    if (g) {
        const bool bRight = g == &m_oRight;
        const std::string sId = sCursorStock(*g);
        if (!sId.empty()) {
            int32_t l = 0;
            if (iParseHexNumber(sId, l) == 1) sh.m_iChartBrokerId = l;
            m_vBrokerNumbers.clear();
            const int32_t iCount = m_tData.iGetRowCount();
            for (int32_t i = 0; i < iCount; ++i) {
                // The right grid runs from the end of the ranking: with five rows its first entry
                // is row 4. Ids that do not parse as numbers are left out of the list.
                const std::string& s = m_tData.m_vRows[static_cast<size_t>(bRight ? iCount - 1 - i : i)];
                int32_t v = 0;
                if (iParseHexNumber(s, v) == 1) m_vBrokerNumbers.push_back(v);
            }
            n = N_BRKBRK::rBrkScreenEnv().fnBrokerChart ? N_BRKBRK::rBrkScreenEnv().fnBrokerChart(sh, m_vBrokerNumbers)
                                                         : 0;
        }
    }
    if (tKept.bIsValid()) sh.iSetCurStockKey(tKept);
    return iAfterChart(n);
}

int32_t C_BrkOneStkScreen::iChart(bool bMinute) {
    C_SHUTTLE& sh = rScreenShuttle();
    const T_CommodityLocator tKept = sh.m_CurStock;
    // Clears the broker a former iBrokerChart may have left in the shuttle, so this chart is
    // opened for the stock alone.
    sh.m_iChartBrokerId = -1;
    const int n = N_BRKBRK::rBrkScreenEnv().fnScreen(bMinute ? "iTekMin5Main" : "iTekDayMain", bMinute ? 173 : 172);
    if (tKept.bIsValid()) sh.iSetCurStockKey(tKept);
    return iAfterChart(n);
}

void C_BrkOneStkScreen::vPrint() {
    // The printout borrows pointers into m_tData, so the rows must not be computed again before
    // the job has ended.
    C_BRKONESTKPRN prn(&m_tData.m_vRows, &m_tData.m_mBrokers, &m_tData);
    vAddPrintTitles(prn, "券商名稱");
    prn.vSetPrintInfo(m_pNav ? m_pNav->aiSelect[0] : 0, m_pNav ? m_pNav->aiSelect[1] : 0, m_tData.iGetRowCount(),
                      m_bHalfScreen != 0, m_oLeft.m_pEntity->iGetAttribute("資料顯示數量"), "個股券商進出排行表",
                      rScreenShuttle().m_CurStock.sGetName());
    prn.vRunPrintJob();
}

// The position of the title cursor is read before the dialog opens. A cancelled dialog or a failed
// computation leaves the foot line as it was; once the bar is shown, m_bSubtotalShown makes the
// next ESC close it.
void C_BrkOneStkScreen::vSubtotal() {
    const int p = m_oLeft.m_pEntity ? m_oLeft.m_pEntity->iGetAttribute("標題游標位置") : 0;
    T_SubtotalChoice t;
    if (!t.bAsk()) return;
    // The column under the title cursor chooses what a threshold compares.
    const T_GridColumn* c = m_oLeft.m_pEntity ? m_oLeft.m_pEntity->pHeaderColumn(p) : nullptr;
    const std::string sColumn = c ? c->DataBinding : std::string();
    T_BrkStkRecord r;
    if (!m_tData.bComputeSubtotal(r, t, sColumn)) return;
    if (!m_bSubtotalReady) {
        m_tSubtotal.vSetup();
        m_bSubtotalReady = true;
    }
    m_tSubtotal.vShow(r, t);
    m_bSubtotalShown = 1;
}

// While the subtotal is shown, ESC only takes it away and restores the foot line. A second ESC
// reaches the base class, which returns 101.
int32_t C_BrkOneStkScreen::iOnKey(int32_t c) {
    if (c == KEY_ESC && m_bSubtotalShown) {
        m_bSubtotalShown = 0;
        vClearFootLine();
        m_tFoot.vDraw();
        return 0;
    }
    return C_BrkRankingScreen::iOnKey(c);
}

int32_t C_BrkOneStkScreen::iOnOtherKey(int32_t c) {
    C_SHUTTLE& sh = rScreenShuttle();
    switch (c) {
    case KEY_F10:
        // The menu's "自訂券商設定": the group editor, then this stock again
        // with the groups as saved.
        N_BRKBRK::rBrkScreenEnv().fnScreen("iUserBrokerGroups", 0);
        vReload();
        return 0;
    case KEY_CTRL | KEY_F5:
        N_BRKBRK::rBrkScreenEnv().fnScreen("iPQScreenMain", 351);
        vLayout();
        return 0;
    case KEY_CTRL | 'S': vSubtotal(); return 0;
    case KEY_CTRL | KEY_PGUP:
    case KEY_CTRL | KEY_PGDN:
        // The step is -1 for page up and 1 for page down; the rows are computed again only if the
        // shuttle reports 1.
        if (sh.iNextStockInfo(c == (KEY_CTRL | KEY_PGUP) ? -1 : 1, 0) == 1) vReload();
        return 0;
    // The stock of the whole screen is added, not the broker under the cursor.
    case KEY_ALT | KEY_F10: {
        C_UserGroupEdit e;
        bAddToUserStockGroup(e, sh.m_CurStock.tKey, -1);
        return 0;
    }
    case '/':
    case '?': {
        T_CommodityLocator t;
        if (rOneStkEnv().fnChooseStock && rOneStkEnv().fnChooseStock(t) == 1) vTakeStock(t);
        return 0;
    }
    default: break;
    }
    if (c >= '0' && c <= '9') {
        T_CommodityLocator t;
        int32_t iLength = 0;
        // The digit already typed is passed in as the start of the code. A positive result
        // switches the stock, and an input of length 0 ends quietly.
        if (iKeyInStockCode(m_iMarketKind, c, t, 0, 0, &iLength) > 0) {
            vTakeStock(t);
        } else if (iLength > 0) {
            // A code typed and entered that names no stock is said, not passed over.
            iBugOut(0, "[個股券商進出] 無此商品代碼");
            vShowErrorMessage(0, "無此商品代碼", 2.0f);
        }
    }
    return 0;
}

int32_t C_BrkOneStkScreen::iOnMouse(int32_t c, int32_t x, int32_t y) {
    const int H = iGetScreenHeight(), f = m_iFontSize;
    switch (c) {
    case MOUSE_LBUTTON_DBLCLK:
        // Double clicks on the header or foot strip are dropped. On a grid heading they act as
        // SPACE, elsewhere between the strips as ENTER.
        if (!(y > f && y < H - f)) return 0;
        if (N_BRKBRK::bBrkOnGridHead(m_oLeft, m_oRight, m_bHalfScreen, x, y)) return iOnKey(KEY_SPACE);
        return iOnKey(KEY_ENTER);
    case MOUSE_RBUTTON_DOWN: {
        static const N_Frame::T_HelpMenuRow kRows[] = {N_BRKBRK::oBrkMenuRow("ESC", "返回"),
                                                       N_BRKBRK::oBrkMenuRow("F1", "功能查詢鍵"),
                                                       N_BRKBRK::oBrkMenuRow("A_F10", "加入自選股")};
        N_BRKBRK::vBrkRightMenu(N_Frame::sHelpMenuText(kRows, false));
        return 0;
    }
    default: return C_BrkRankingScreen::iOnMouse(c, x, y);
    }
}

// ---- the entry

int iBrkOneStkMain(T_Shuttle& nav, int iMarketKind) {
    // A cancelled question, a failed set-up and a failed load all return 102; otherwise the result
    // is that of iRun.
    C_SHUTTLE& sh = rScreenShuttle();
    if (!bAskOneStock(sh)) return 102;
    iBugOut(0, "[%s]", sh.m_CurStock.sGetCode().c_str());
    if (!bAskOneStkDateRange(nav)) return 102;
    C_BrkOneStkScreen s;
    if (!s.bSetup(&nav, iMarketKind, sOneStkRoc(nav.aiSelect[0]), sOneStkRoc(nav.aiSelect[1]))) return 102;
    char a[16] = {}, b[16] = {};
    vDayToDateText(nav.aiSelect[0], a, sizeof a);
    vDayToDateText(nav.aiSelect[1], b, sizeof b);
    // The names must be loaded before bLoadStock, because m_tData holds a pointer to this map.
    s.m_tBrokers.vLoad(true);
    if (!s.bLoadStock(sh.m_CurStock.sGetCode(), a, b)) return 102;
    return s.iRun();
}

}  // namespace N_BRKONESTK
