/*
 * Runs the foreign-investor table from its market menu to the printout. iTwfTableMain asks for the
 * market, then for the day range, and hands both to the shared table visit together with
 * C_TwfTableScreen. That class adds the column titles, the foot line and the hint label with its
 * key and mouse handling to the shared frame. C_CPRN_TWF prints the records in sort order, one
 * rank a line. The column names here must match those of the grid's items and of the sort.
 */
#include "screens/statistics/TwfTableScreen.h"

#include "decode/OldKindCount.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/LinePrinter.h"
#include "display/MessageBoxes.h"
#include "display/TextFileViewer.h"
#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"
#include "frame/FunctionMenus.h"
#include "frame/ScreenHelpers.h"
#include "gui/DateRange.h"
#include "gui/GridViewEntity.h"
#include "history/RingFile.h"
#include "lists/Shuttle.h"
#include "platform/WinPath.h"
#include "screens/statistics/StatTableRange.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace N_StatTable {

namespace {

// Null until vSetTwfDateRunner is called; bAskTwfDateRange passes it on as it stands.
PFN_RunStatDates g_pfnTwfDates = nullptr;


// The column definitions: header lines separated by commas.
const T_StatColumnDef kTwfColumns[] = {
    {"  外資 ,  尚可 , 投資率", "外資尚可投資率", 7},
    {"   外資 ,  尚可投,  資張數", "外資尚可投資張數", 8},
    {"  外資持,  有張數", "外資持有張數", 8},
    {"  外資 , 持股率", "外資持股率", 7},
    {" 外資 , 持張 ,增減量", "外資持張增減量", 6},
    {"  法令 ,  投資 , 上限率", "法令投資上限率", 7},
    {"前日,異動,原因", "前日異動原因", 4},
};

std::string sTwfPiece(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
// The 20-byte buffer cuts a piece to 19 bytes, which also bounds the name: %-16s pads short names
// but doesn't shorten long ones.
std::string sTwfPiece(const char* pszFormat, ...) {
    char sz[20] = {};
    va_list ap;
    va_start(ap, pszFormat);
    std::vsnprintf(sz, sizeof sz, pszFormat, ap);
    va_end(ap);
    return sz;
}

}  // namespace

void vSetTwfDateRunner(PFN_RunStatDates pfn) { g_pfnTwfDates = pfn; }

// The date dialog over 2330's foreign-investor ring file; false without it
// or when cancelled. The days come back ordered.
bool bAskTwfDateRange(int32_t& iStartDay, int32_t& iEndDay) {
    return bAskFileDates<C_FILE_TWF>(g_pfnTwfDates, "[外資分析] 無2330外資檔", iStartDay, iEndDay);
}

C_TwfTableScreen::C_TwfTableScreen()
    : C_RecordTableScreen({"外資分析表", "外資分析報價格式", "[外資分析]", -1, &bAskTwfDateRange},
                          N_TableTWF::vBuildTwfColumns) {
    m_bHalfScreen = false;
    m_bColumnGap = false;
}

void C_TwfTableScreen::vSetColumnTitles(int iGrid) {
    m_aGrid[iGrid].m_pEntity->vSetAttribute("抬頭行數", 3);
    vSetStatColumns(m_aGrid[iGrid], tStatNameLead(4), kTwfColumns);
}

// The slot is the place in kTwfColumns counted from 1: "外資持有張數" at index 2 gives 3. A name not in
// that table gives 0, so the order of its entries matters.
int32_t C_TwfTableScreen::iSortColumnSlot() const {
    for (size_t i = 0; i < sizeof kTwfColumns / sizeof kTwfColumns[0]; ++i)
        if (m_sSortColumn == kTwfColumns[i].pszBinding) return static_cast<int32_t>(i) + 1;
    return 0;
}

// The cursor position goes through iDisplayPosition before it serves as a row number. An empty
// table has no row to point at, and the issued lots are then passed as 0.
void C_TwfTableScreen::vUpdateInfoLine() {
    const int f = iFocusedGrid();
    const void* pRow = m_tData.m_nCount > 0 ? m_tData.pGetRow(iDisplayPosition(f, iGridAttribute(f, "游標位置")))
                                            : nullptr;
    m_tSubtotal.vDraw(pRow ? static_cast<const T_TwfTableRecord*>(pRow)->dwIssued : 0);
}

bool C_TwfTableScreen::bShowReasonText() {
    C_TextFileViewer v;
    const bool b = v.bSetup("TWFSTAT.TXT", "與前日異動原因說明", 110, 30, iGetScreenWidth() - 111,
                            iGetScreenHeight() - 31, 0, false);
    iBugOut(0, "[外資分析] 與前日異動原因說明 %s", b ? "TWFSTAT.TXT" : "無檔");
    if (b) v.iRun(0);
    // The screen is redrawn whether or not the file was found, and the unlit hint is drawn after
    // it.
    vRedraw();
    N_TableTWF::vDrawTwfHint(false);
    return b;
}

bool C_TwfTableScreen::bTableMouse(N_GUI::T_GuiEvent& ev, int32_t& iResult) {
    iResult = STAT_STAY;
    const int W = iGetScreenWidth(), y = iGetScreenHeight() - 26;
    // The same place as in vDrawTwfHint. On a 1024 by 768 screen it covers x 784 to 1023 and y 742
    // to 761.
    const bool bOnHint = ev.iX >= W - 240 && ev.iX < W && ev.iY >= y && ev.iY < y + 20;
    if (ev.iCode == MOUSE_LBUTTON_DOWN && bOnHint) {
        // The click becomes a C_F1 key event, so mouse and keyboard open the text by one path.
        N_GUI::T_GuiEvent k;
        k.iCode = KEY_CTRL | KEY_F1;
        return bTableKey(k, iResult);
    }
    if (ev.iCode != MOUSE_MOVE) return false;
    if (bOnHint) {
        if (!m_bHintHover) N_TableTWF::vDrawTwfHint(true);
        m_bHintHover = true;
    } else if (m_bHintHover && m_tSubtotal.iFromMark < 0) {
        m_bHintHover = false;
        vUpdateInfoLine();  // the information line ends with the hint in its own colours
    }
    return false;  // the frame follows the date label too
}

bool C_TwfTableScreen::bTableKey(N_GUI::T_GuiEvent& ev, int32_t& iResult) {
    iResult = STAT_STAY;
    switch (ev.iCode) {
    case KEY_TAB: return true;
    case KEY_CTRL | KEY_F1: bShowReasonText(); return true;
    case KEY_LEFT:
    case KEY_RIGHT:
        // The title cursor (the sort item) moves.
        vSendToGrids(KEY_CTRL | ev.iCode);
        vBroadcastLink();
        return true;
    default: return false;
    }
}

void C_TwfTableScreen::sBuildMenu(std::string& sText) const {
    using namespace N_StatRows;
    static const N_Frame::T_HelpMenuRow kRows[] = {
        kEsc, kDayChart, kMinuteChart, kAddSelf, kPrintMark, kPrint, kRecount,
        oStatMenuRow("C_F1", "顯示與前日異動原因說明"),
        kDate, kSubtotal, kSort, kSortLeft, kSortRight, kFirst, kLast, kFont, kQuery,
    };
    sText = N_Frame::sHelpMenuText(kRows, false);
}


}  // namespace N_StatTable

// ---- the printout --------------------------------------------------------------

using N_StatTable::sTwfPiece;


// The records are held by pointer and must outlive the printout; the sort index is copied. A null
// array counts as 0 records, so vPrint prints no rows. The print range comes from the kind's stock
// count, not from nArray, which is why vPrint checks each index.
C_CPRN_TWF::C_CPRN_TWF(int iKind, const T_TwfTableRecord* pArray, int32_t nArray, int32_t iStartDay, int32_t iEndDay,
                       const std::vector<int32_t>& vSortIndex)
    : m_pArray(pArray), m_nArray(pArray ? nArray : 0), m_vSortIndex(vSortIndex), m_iKind(iKind) {
    vSetPrintRange("外資分析表", iStartDay, iEndDay, std::max<int32_t>(iGetOldKindCount(iKind), 0));
}

std::string C_CPRN_TWF::sLine(int32_t p, const T_TwfTableRecord& r) const {
    T_CommodityLocator t;
    t.vSetKindCode(static_cast<uint16_t>(m_iKind), r.wCode);
    const std::string sName = t.bIsValid() ? t.sGetName() : std::string();
    std::string s = "  " + sTwfPiece("%3d", p + 1) + sTwfPiece("  %-16s", sName.c_str()) +
                    sTwfPiece("   %6.2f%%", r.fRemainRate * 100.0) + sTwfPiece("    %6" PRIu32, r.dwRemain) +
                    sTwfPiece("    %6" PRIu32, r.dwHeld) + sTwfPiece("   %6.2f%%", r.fHoldRate * 100.0) +
                    sTwfPiece("    %6" PRId32, r.lChange) + sTwfPiece("   %6.2f%%", r.fLimitRate * 100.0);
    // A reason code of 0 prints nothing.
    if (r.nReason > 0) s += sTwfPiece("    %3d", r.nReason);
    return s;
}

void C_CPRN_TWF::vPrint() {
    std::string sRule;
    for (int i = 0; i < 54; ++i) sRule += "─";
    sRule += "\n";
    static const char* const kHeads[3][8] = {
        {"                ", " 外資 ", " 外資 ", "      ", "      ", " 外資 ", " 法令 ", "前日"},
        {"                ", " 尚可 ", "尚可投", "外資持", " 外資 ", " 持張 ", " 投資 ", "異動"},
        {"股            名", "投資率", "資張數", "有張數", "持股率", "增減量", "上限率", "原因"},
    };
    vPrinterTextOut(sRule);
    for (const auto& line : kHeads) {
        // Seven blanks stand over the two leading blanks, the three-digit rank and the two blanks
        // that sLine puts before the name. After the 16 cells of the name, a gap of 4 and a head
        // of 6 match the 10 cells of each rate or lot figure there.
        std::string s = "       ";
        for (const char* p : line) s += std::string(p) + "    ";
        vPrinterTextOut(s + "\n");
    }
    vPrinterTextOut(sRule);
    for (int32_t p = m_iFirstPrint; p < m_iLastPrint; ++p) {
        // With a sort index of {2, 0, 1}, position 0 prints record 2 as rank 1; an empty index
        // means array order. Positions past the index and records outside the array are skipped
        // without a line.
        int32_t i = p;
        if (!m_vSortIndex.empty()) {
            if (p >= static_cast<int32_t>(m_vSortIndex.size())) continue;
            i = m_vSortIndex[static_cast<size_t>(p)];
        }
        if (i < 0 || i >= m_nArray) continue;
        vPrinterTextOut(sLine(p, m_pArray[i]) + "\n");
        // A stop request ends the rows, but the closing rule is still printed.
        if (bStopRequested()) break;
    }
    vPrinterTextOut(sRule);
}

namespace N_StatTable {

// ---- the entry ---------------------------------------------------------------

// The entry of screen 231: the next screen code (101 when the table ends,
// 251 for the depository holdings table, a chart's code).
int32_t iTwfTableMain(T_StatTableContext& tContext) {
    // Leaving sets the navigator's list type to 1 before the start screen is returned. The way to
    // the depository table below returns directly and doesn't touch the list type.
    auto vLeave = [&] {
        if (tContext.pNavigator) tContext.pNavigator->iSetListType(1);
        return SCREEN_START;
    };
    const int iMenu = N_Frame::iMenuListedOtcDepository();
    if (iMenu == 'C') return SCREEN_DEPOSITORY_HOLDINGS_TABLE;
    // A negative result, Esc (27), Q and a redraw request all leave. After them 'A' is kind 0 and
    // any other answer is kind 1.
    if (iMenu < 0 || iMenu == 27 || iMenu == 'Q' || iMenu == KEY_REDRAW) return vLeave();
    const int iKind = iMenu == 'A' ? 0 : 1;
    // The chosen days go into tContext, which is passed on to the visit; a cancelled dialog leaves
    // as the menu does.
    if (!bAskTwfDateRange(tContext.iStartDay, tContext.iEndDay)) return vLeave();
    return iRunRangeTableVisit<C_TwfTableScreen, T_TwfTableRecord, C_TABLE_FILE_TWF>(tContext, iKind, -1, "[外資分析]",
                                                                                   vLeave);
}

void vRegisterTwfTableScreen() { vRegisterStatTableEntry("iForeignInvestorTable", &iTwfTableMain); }

}  // namespace N_StatTable
