/*
 * Shows and edits the alarm stock table as a paged text grid, one key at a time. vRun loads and
 * draws through vStart, hands keys to bOnKey until one ends the visit, then packs and saves
 * through vFinish. The handlers change m_tTable or the cursor (m_iPage, m_iRow, m_iColumn) first
 * and redraw afterwards, because the drawing methods read those same members. One static column
 * table ties the grid columns to the record's fields, so drawing, entry and deletion agree on
 * them. Key input, menus, commodity lookups and storage go through the services object, whose
 * program version stands at the end.
 */
#include "alarm/AlarmStockScreen.h"

#include "alarm/AlarmManager.h"
#include "alarm/AlarmMessage.h"
#include "alarm/AlarmSetupDialog.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/KeyNameTable.h"
#include "display/KeyScript.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/LittleEndian.h"
#include "foundation/WholeFile.h"
#include "frame/HelpMenus.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenHelpers.h"
#include "gui/FixedPointText.h"
#include "kernel/Commodity.h"
#include "kernel/WeightKindCurStatus.h"
#include "lists/KeyInBox.h"
#include "lists/StockChooser.h"
#include "lists/TypedCodeLookup.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

namespace N_OldAlarmUserInterface {

namespace {

// Picks both the text format in vDrawRow and the entry field in vEnterValue: integers get the
// integer field, prices the commodity's own decimals, the other two a fixed two decimals.
enum E_GridShown { kShowPrice, kShowPercent, kShowTwoDecimals, kShowInteger };

// One grid column, described for drawing, entry and deletion alike. An offset of -1 means that row
// has no field there, so it must be tested before iGridField or vSetGridField is called.
struct T_AlarmGridColumn {
    const char* pszTitle;
    int iUpper;       // offset of the upper-limit row's field
    int iLower;       // offset of the lower-limit row's field, -1 for a single threshold
    int iUpperFlag;   // set flag index of the field (columns 4 and 5), else -1
    int iLowerFlag;
    E_GridShown eShown;
    int iWidth;       // the shown and the entry width
    int iColor;       // colour on the upper-limit row
};

#define GRID_AT(f) static_cast<int>(offsetof(T_AlarmStockData, f))
// The index here is the column number. vStepColumn, its last-column limits and kGridPressureColumn
// name columns by number, so inserting or moving a row means changing them too. The limits of
// columns 4 and 5 have set flags, with the lower limit's flag just before the upper one's.
const T_AlarmGridColumn kaGridColumns[C_AlarmStockScreen::kColumns] = {
    {"股  名", -1, -1, -1, -1, kShowPrice, 0, 14},
    {"買   進", GRID_AT(iBidAbove), GRID_AT(iBidBelow), -1, -1, kShowPrice, 7, 12},
    {"賣   出", GRID_AT(iAskAbove), GRID_AT(iAskBelow), -1, -1, kShowPrice, 7, 12},
    {" 成  交 ", GRID_AT(iTradeAbove), GRID_AT(iTradeBelow), -1, -1, kShowPrice, 8, 12},
    {"漲跌", GRID_AT(iChangeAbove), GRID_AT(iChangeBelow), 1, 0, kShowPrice, 4, 12},
    {"漲幅", GRID_AT(iChangePercentAbove), GRID_AT(iChangePercentBelow), 3, 2, kShowPercent, 4, 12},
    {"總  量", GRID_AT(iTotalVolumeAbove), -1, -1, -1, kShowInteger, 6, 15},
    {"現 量", GRID_AT(iLastVolumeAbove), -1, -1, -1, kShowInteger, 5, 15},
    {"最 高", GRID_AT(iHighAbove), -1, -1, -1, kShowPrice, 5, 12},
    {"最 低", GRID_AT(iLowLimit), -1, -1, -1, kShowPrice, 5, 12},
    {"量增率", GRID_AT(iVolumeRateAbove), -1, -1, -1, kShowPercent, 6, 15},
    {"振幅", GRID_AT(iAmplitudeAbove), -1, -1, -1, kShowPercent, 4, 15},
    {"買賣氣", GRID_AT(iPressureAbove), GRID_AT(iPressureBelow), -1, -1, kShowTwoDecimals, 6, 12},
    {"買量", GRID_AT(iBidVolumeAbove), -1, -1, -1, kShowInteger, 4, 15},
    {"賣量", GRID_AT(iAskVolumeAbove), -1, -1, -1, kShowInteger, 4, 15},
};
#undef GRID_AT

// Fill colour of the cursor cell; the title bar uses the same number.
constexpr int kGridHighlight = 1;
// Must stay the index of the 買賣氣 row in kaGridColumns.
constexpr int kGridPressureColumn = 12;

// The record's fields through copies: a packed field is never referenced.
int32_t iGridField(const T_AlarmStockData& r, int iOffset) {
    // Reads four bytes at the offset, so the offsets in the table may name 32-bit fields only.
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const char*>(&r) + iOffset, sizeof v);
    return v;
}
void vSetGridField(T_AlarmStockData& r, int iOffset, int32_t v) {
    std::memcpy(reinterpret_cast<char*>(&r) + iOffset, &v, sizeof v);
}

// Column width in half-characters: one for each byte of the title plus one as a gap. Paging,
// column positions and the highlight all use this, so they stay in step.
int iGridTitleHalves(int iColumn) { return static_cast<int>(std::strlen(kaGridColumns[iColumn].pszTitle)) + 1; }

// c must be an upper-case letter; the key then matches in either case.
bool bGridKeyIs(int32_t iKey, char c) { return iKey == c || iKey == c + ('a' - 'A'); }

}  // namespace

// Fixes the layout for the whole visit: font and screen size are read once here, and the column
// pages are worked out from them.
C_AlarmStockScreen::C_AlarmStockScreen(I_AlarmStockScreenServices& rServices) : m_rServices(rServices) {
    // The fallback of 16 also keeps the division by m_iFont below from dividing by zero.
    m_iFont = iGetFontSize() > 0 ? iGetFontSize() : 16;
    m_iWidth = iGetScreenWidth();
    m_iHeight = iGetScreenHeight();
    // The column pages: as many columns as fit from 22 half-characters on.
    const int iHalves = m_iWidth * 2 / m_iFont;
    int c = 1;
    // Pages the loop never reaches keep 14, so a wide screen ends with one page that holds all the
    // columns.
    uint8_t abyEnd[3] = {14, 14, 14};
    // Each page starts again at half-character 22, behind the name and the row label. With 640
    // pixels and font 16 there are 80 halves, which leaves 58 for the titles of one page.
    for (int p = 0; p < 3 && c <= 14; ++p) {
        int x = kFirstColumnHalf;
        const int iFirst = c;
        while (c <= 14 && (c == iFirst || x + iGridTitleHalves(c) <= iHalves || p == 2)) x += iGridTitleHalves(c++);
        // c already stands on the first column of the next page, so the page ends one before it.
        abyEnd[p] = static_cast<uint8_t>(c - 1);
    }
    m_byFirstPageEnd = abyEnd[0];
    m_bySecondPageEnd = std::max(abyEnd[0], abyEnd[1]);
    if (m_byFirstPageEnd == 14) m_bySecondPageEnd = 14;
    m_bOnFirstScreen = m_rServices.iScreenIndex() == 0;
    // The flag is shared by the program, so only a grid on screen 0 touches it.
    if (m_bOnFirstScreen) N_Alarm::g_bAlarmStockScreenOpen = true;
}

// Uses the remembered m_bOnFirstScreen, so the flag is cleared only by the object that set it.
// Nothing is saved here: whoever drives the grid by vStart and bOnKey must call vFinish too.
C_AlarmStockScreen::~C_AlarmStockScreen() {
    if (m_bOnFirstScreen) N_Alarm::g_bAlarmStockScreenOpen = false;
}

// With page ends 7 and 12, columns 0 to 7 give 0, 8 to 12 give 1, and 13 and 14 give 2.
int32_t C_AlarmStockScreen::iColumnPage(int32_t iColumn) const {
    if (iColumn <= m_byFirstPageEnd) return 0;
    if (iColumn <= m_bySecondPageEnd) return 1;
    return 2;
}

// Adds up the widths of the columns before this one on its own page, so the first column of each
// page lands at the same x, for font 16 at 22 * 16 / 2 = 176.
int32_t C_AlarmStockScreen::iColumnX(int32_t iColumn) const {
    if (iColumn <= 0) return 0;
    const int iPage = iColumnPage(iColumn);
    const int iFirst = iPage == 0 ? 1 : iPage == 1 ? m_byFirstPageEnd + 1 : m_bySecondPageEnd + 1;
    int x = kFirstColumnHalf;
    for (int c = iFirst; c < iColumn; ++c) x += iGridTitleHalves(c);
    // Multiplied before halving, so an odd count of half-characters with an odd font size loses
    // less than one pixel.
    return x * m_iFont / 2;
}

// Two lines are kept for the title bar and the column titles. Each slot after the first is pushed
// down 3 more pixels, except on the smallest screens: with font 16, row 5 lies at 16 * 7 + 2 * 3 =
// 118.
int32_t C_AlarmStockScreen::iRowY(int32_t iRow) const {
    const bool bLowest = m_iWidth <= 640 && m_iHeight <= 400;
    return m_iFont * (iRow + 2) + (bLowest ? 0 : (iRow / 2) * 3);
}

void C_AlarmStockScreen::vDrawSwitch() {
    const int F = m_iFont;
    // Clears up to pixel 4F+8, just short of the T label that vDrawFrame puts at 4F+10, so G can
    // redraw this corner alone.
    N_Frame::vFillBox(0, 0, 4 * F + 9, F - 1, 1);
    if (m_tTable.m_bySwitch) vTextOut(0, 0, "G功能開啟", 15);
    else vTextOut(0, 0, "G功能關閉", 7);
}

void C_AlarmStockScreen::vDrawPageNumber() {
    const int F = m_iFont;
    N_Frame::vFillBox(m_iWidth - 2 * F, 0, m_iWidth - F - 1, F - 1, 1);
    char sz[16];
    // m_iPage is a slot number, not a page number: slot 30 shows as page 4.
    std::snprintf(sz, sizeof sz, "%2d", m_iPage / kSlotsPage + 1);
    vTextOut(m_iWidth - 2 * F, 0, sz, 11);
}

void C_AlarmStockScreen::vDrawFrame() {
    const int F = m_iFont, W = m_iWidth;
    // Wipes the whole screen, rows included, so vDrawPage has to follow.
    N_Frame::vFillBox(0, 0, W - 1, m_iHeight - 1, 0);
    N_Frame::vFillBox(0, 0, W - 1, F - 1, 1);
    const std::string sTitle = "警  示  股  設  定";
    vTextOut((W - static_cast<int>(sTitle.size()) * F / 2) / 2, 0, sTitle, 14);
    vDrawSwitch();
    vTextOut(4 * F + 10, 0, "|T時間設定", 15);
    vTextOut(W - 8 * F, 0, "進階(TAB)", 15);
    vTextOut(W - 3 * F, 0, "第  頁", 11);
    // Comes after the label, since the number goes into the gap between its two characters.
    vDrawPageNumber();
    vDrawColumnTitles(m_iColumn);
}

void C_AlarmStockScreen::vDrawColumnTitles(int32_t iColumn) {
    const int F = m_iFont;
    // vDrawRow draws only the columns of this page, so the titles must be redrawn before the rows
    // whenever the column page changes.
    m_iShownColumnPage = iColumnPage(iColumn);
    N_Frame::vFillBox(0, F, m_iWidth - 1, 2 * F - 1, 0);
    vTextOut(0, F, kaGridColumns[0].pszTitle, 14);
    for (int c = 1; c < kColumns; ++c)
        if (iColumnPage(c) == m_iShownColumnPage) vTextOut(iColumnX(c), F, kaGridColumns[c].pszTitle, 14);
}

void C_AlarmStockScreen::vDrawPage() {
    vDrawPageNumber();
    // Runs from the top down so that the upper row of a slot comes before its lower row; vDrawRow
    // can empty a slot on the upper one.
    for (int r = 0; r < kRows; ++r) vDrawRow(r, m_iColumn, r == m_iRow);
}

// Draws one row from the table, with the cell at iColumn highlighted on request. It may also
// change the table: an upper row whose commodity no longer resolves clears its slot.
void C_AlarmStockScreen::vDrawRow(int32_t iRow, int32_t iColumn, bool bHighlight) {
    const int F = m_iFont, y = iRowY(iRow);
    const bool bUpper = iRow % 2 == 0;
    N_Frame::vFillBox(0, y, m_iWidth - 1, y + F - 1, 0);
    vTextOut(17 * F / 2, y, bUpper ? "上限" : "下限", 14);
    if (bHighlight) {
        const int x0 = iColumnX(iColumn);
        // The name cell ends just before the 上限/下限 label; other cells span their title width and
        // are cut at the screen edge. The box goes down before the texts so that they are drawn on
        // top of it.
        int x1 = iColumn == 0 ? 17 * F / 2 - 1 : x0 + iGridTitleHalves(iColumn) * F / 2 - 1;
        if (iColumn > 0) x1 = std::min(x1, m_iWidth - 1);
        N_Frame::vFillBox(x0, y, x1, y + F - 1, kGridHighlight);
    }
    const int iSlot = m_iPage + iRow / 2;
    T_AlarmStockData& r = m_tTable.m_aSlots[iSlot];
    const E_AlarmStockKey eKind = eAlarmStockKeyKind(r.tKey);
    // An option key is shown like an empty slot and is left in the table untouched.
    if (eKind == E_AlarmStockKey::kEmpty || eKind == E_AlarmStockKey::kOption) {
        if (bUpper) vTextOut(0, y, "未  定", 7);
        return;
    }
    T_AlarmGridCommodity tc;
    // An empty code or name counts as not found, even when the lookup itself succeeded.
    const bool bFound = m_rServices.bDescribe(r.tKey, tc) && !tc.sCode.empty() && !tc.sName.empty();
    if (bUpper) {
        if (!bFound) {
            // The commodity has disappeared: the slot goes.
            r.vClear();
            vTextOut(0, y, "未  定", 7);
            return;
        }
        vTextOut(0, y, tc.sName, 14);
    } else {
        if (!bFound) {
            const uint8_t* p = r.tKey.abyKey;
            if (eKind == E_AlarmStockKey::kOld)
                iBugOut(0, "!警示股1代,找不到商品TypeUno[%d,%d],File[%s],Line[%d]", N_LittleEndian::u16(p + 2), N_LittleEndian::u16(p),
                        __FILE__, __LINE__);
            else
                iBugOut(0, "!警示股1代,找不到商品RouteIndex[%d,%d],File[%s],Line[%d]", p[3], N_LittleEndian::u16(p + 1),
                        __FILE__, __LINE__);
            return;
        }
        vTextOut(0, y, tc.sCode, 14);
    }
    const int32_t iDecimals = iAlarmStockDecimals(tc.iDecimals);
    for (int c = 1; c < kColumns; ++c) {
        if (iColumnPage(c) != m_iShownColumnPage) continue;
        const T_AlarmGridColumn& g = kaGridColumns[c];
        const int iOffset = bUpper ? g.iUpper : g.iLower;
        if (iOffset < 0) continue;
        const int32_t v = iGridField(r, iOffset);
        const int iFlag = bUpper ? g.iUpperFlag : g.iLowerFlag;
        // Columns with a set flag go by the flag, because a change of zero or below is a real
        // limit there. Elsewhere zero and below mean no limit, which covers the -1 written by
        // vDelete.
        if (iFlag >= 0 ? r.abySet[iFlag] == 0 : v <= 0) continue;
        char sz[48];
        switch (g.eShown) {
        case kShowPrice: N_GUI::sFormatScaledCompact(sz, sizeof sz, v, 0, iDecimals); break;
        case kShowPercent:
            // Keeps one byte back for the percent sign added next. The value is in hundredths, so
            // 350 stands for 3.5 percent.
            N_GUI::sFormatScaledCompact(sz, sizeof sz - 1, v, 0, 2);
            std::strcat(sz, "%");
            break;
        case kShowTwoDecimals: N_GUI::sFormatScaledCompact(sz, sizeof sz, v, 0, 2); break;
        case kShowInteger: std::snprintf(sz, sizeof sz, "%*ld", g.iWidth, static_cast<long>(v)); break;
        }
        int iColor = bUpper ? g.iColor : 11;
        // 買賣氣 in hundredths: below 1.01 on the upper row (1.00 on the lower) in 11.
        if (c == kGridPressureColumn) iColor = v < (bUpper ? 101 : 100) ? 11 : 12;
        vTextOut(iColumnX(c), y, sz, static_cast<uint32_t>(iColor));
    }
}

// Begins a visit: loads the table, puts the cursor on the first slot and draws everything. The
// message about an unreadable store comes last, so it appears over a finished grid.
void C_AlarmStockScreen::vStart() {
    auto pSession = m_rServices.pOpenSession();
    m_tTable.bLoadAlarmStocks(m_rServices.sStoreFile(), *pSession, m_rServices.rCommodities());
    int iFilled = 0;
    for (const T_AlarmStockData& r : m_tTable.m_aSlots) iFilled += r.bEmpty() ? 0 : 1;
    iBugOut(0, "[Alarm] 警  示  股  設  定 %d 檔, 欄頁 %d/%d", iFilled, m_byFirstPageEnd, m_bySecondPageEnd);
    m_iPage = 0;
    m_iRow = 0;
    m_iColumn = 0;
    vDrawFrame();
    vDrawPage();
    // A store there but unreadable keeps none of the changes made here.
    if (const std::string sSaid = sUnreadFileMessageOnce(m_rServices.sStoreFile()); !sSaid.empty()) {
        iBugOut(0, "[Alarm] %s", sSaid.c_str());
        m_rServices.vTellUser(sSaid);
    }
}

// Packs, then saves, at most once for each object; a second call returns at once.
void C_AlarmStockScreen::vFinish() {
    if (m_bFinished) return;
    m_bFinished = true;
    m_tTable.vPackAlarmStocks(m_rServices.rCommodities());
    // A session of its own, separate from the one vStart loaded with; the edits are carried over
    // in m_tTable alone.
    auto pSession = m_rServices.pOpenSession();
    const bool bSaved =
        m_tTable.bSaveAlarmStocks(m_rServices.sStoreFile(), *pSession, m_rServices.rCommodities(),
                                  [this](N_Alarm::T_AlarmManagerSession& r) { return m_rServices.bSaveSettings(r); });
    iBugOut(0, "[Alarm] 警示股設定 %d 檔%s", m_tTable.m_iCount, bSaved ? "存檔" : "未能存檔");
}

void C_AlarmStockScreen::vRun() {
    vStart();
    vFlushScreen();
    for (;;) {
        const int32_t k = m_rServices.iReadKey();
        // Mouse moves and empty reads change nothing, so they skip the flush as well.
        if (k == 0 || k == MOUSE_MOVE) continue;
        if (bOnKey(k)) break;
        vFlushScreen();
    }
    // Reached by every key that ends the loop, so ESC keeps the edits just as TAB does.
    vFinish();
}

// Moves within the slot page on show; it does not touch m_iPage, so a caller that turns the page
// must redraw with vDrawPage instead.
void C_AlarmStockScreen::vSetCursor(int32_t iRow, int32_t iColumn) {
    const int iOldRow = m_iRow;
    m_iRow = iRow;
    m_iColumn = iColumn;
    if (iColumnPage(iColumn) != m_iShownColumnPage) {
        vDrawColumnTitles(iColumn);
        vDrawPage();
        return;
    }
    // Plain row first, highlighted row second: on a sideways move both are the same row, and the
    // other order would wipe the highlight.
    vDrawRow(iOldRow, m_iColumn, false);
    vDrawRow(m_iRow, m_iColumn, true);
}

// Steps left or right over the columns the slot's commodity can use, stopping at either end
// without wrapping.
void C_AlarmStockScreen::vStepColumn(int32_t iDirection) {
    T_AlarmGridCommodity tc;
    const T_AlarmStockData& r = m_tTable.m_aSlots[iSlot()];
    const bool bFound = !r.bEmpty() && m_rServices.bDescribe(r.tKey, tc);
    // Columns 13 and 14 are open to old kinds 1 and 2 only; an empty or unresolved slot also stops
    // at 12.
    int iLast = bFound && (tc.iOldKind == 1 || tc.iOldKind == 2) ? 14 : 12;
    int c = m_iColumn;
    if (bFound && tc.bSectorIndex) {
        iLast = 3;
        // Steps of three make 0 and 3 the only stops: right from 3 would give 6, which is past
        // iLast.
        c += iDirection * 3;
    } else if (bFound && tc.bFutures && ((iDirection > 0 && c == 6) || (iDirection < 0 && c == 8))) {
        // Jumps over column 7, so right from 6 lands on 8 and left from 8 lands on 6.
        c += iDirection * 2;
    } else {
        c += iDirection;
    }
    if (c < 0 || c > iLast) return;
    vSetCursor(m_iRow, c);
}

// Turns to the page with the first, or from the end the last, slot that is empty or no longer
// resolves. The cursor goes to the top of that page, not to the slot itself; when every slot
// resolves, the page stays.
void C_AlarmStockScreen::vFindUnresolved(bool bFromEnd) {
    for (int i = 0; i < C_AlarmStockTable::kSlots; ++i) {
        const int s = bFromEnd ? C_AlarmStockTable::kSlots - 1 - i : i;
        const T_AlarmStockData& r = m_tTable.m_aSlots[s];
        T_AlarmGridCommodity tc;
        if (r.bEmpty() || !m_rServices.bDescribe(r.tKey, tc)) {
            // Rounds down to a multiple of ten: slot 37 gives page start 30.
            m_iPage = s / kSlotsPage * kSlotsPage;
            break;
        }
    }
    m_iRow = 0;
    m_iColumn = 0;
    if (m_iShownColumnPage != 0) vDrawColumnTitles(0);
    vDrawPage();
}

void C_AlarmStockScreen::vChooseCommodity(int32_t iFirstKey) {
    T_StockInfoKeys k;
    // Zero stands for ENTER and opens the chooser; a typed key goes to the code box as its first
    // character, so it is not lost.
    const bool bChosen = iFirstKey == 0 ? m_rServices.bChooseStock(k) : m_rServices.bKeyInStockCode(iFirstKey, k);
    if (bChosen) {
        bool bPresent = false;
        // Looks through all the slots, the current one included, so choosing the same commodity
        // again also asks.
        for (const T_AlarmStockData& r : m_tTable.m_aSlots) bPresent |= !r.bEmpty() && r.tKey == k;
        T_AlarmGridCommodity tc;
        // The question comes up only for a duplicate. A no, or a key that does not resolve, leaves
        // the slot as it was; otherwise only the key is replaced and the limits in the slot stay.
        if ((!bPresent || m_rServices.bAskYesNo("本支已有設定,要繼續？")) && m_rServices.bDescribe(k, tc))
            m_tTable.m_aSlots[iSlot()].tKey = k;
    }
    // The whole frame is redrawn even after a cancel, because the dialogs draw over the grid.
    vDrawFrame();
    vDrawPage();
}

void C_AlarmStockScreen::vEnterValue(int32_t iFirstKey) {
    T_AlarmStockData& r = m_tTable.m_aSlots[iSlot()];
    T_AlarmGridCommodity tc;
    if (r.bEmpty() || !m_rServices.bDescribe(r.tKey, tc)) return;
    const T_AlarmGridColumn& g = kaGridColumns[m_iColumn];
    const bool bUpper = bUpperRow();
    const int iOffset = bUpper ? g.iUpper : g.iLower;
    // The lower row of a single-threshold column has no field, so typing there does nothing.
    if (iOffset < 0) return;
    const int x = iColumnX(m_iColumn), y = iRowY(m_iRow);
    int32_t v;
    // Mind the argument order: this call takes x before y, the one below y before x.
    if (g.eShown == kShowInteger) v = m_rServices.iKeyInInteger(x, y, g.iWidth, iFirstKey);
    else
        v = m_rServices.iKeyInNumber(y, x, g.iWidth, iFirstKey,
                                     g.eShown == kShowPrice ? iAlarmStockDecimals(tc.iDecimals) : 2);
    const int iFlag = bUpper ? g.iUpperFlag : g.iLowerFlag;
    if (iFlag >= 0) {
        // Here -1 can only mean ESC, so the old limit and its flag stay. The columns without a
        // flag store the answer as it is, and a -1 there is drawn as no limit.
        if (v != -1) {
            vSetGridField(r, iOffset, v);
            r.abySet[iFlag] = 1;
        }
    } else {
        vSetGridField(r, iOffset, v);
    }
    vDrawRow(m_iRow, m_iColumn, true);
}

// On the name column this empties the whole slot, from the upper row only; on a threshold column
// it removes one limit.
void C_AlarmStockScreen::vDelete() {
    T_AlarmStockData& r = m_tTable.m_aSlots[iSlot()];
    if (m_iColumn == 0) {
        if (!bUpperRow()) return;
        r.vClear();
        vDrawRow(m_iRow, m_iColumn, true);
        vDrawRow(m_iRow + 1, m_iColumn, false);
        return;
    }
    const T_AlarmGridColumn& g = kaGridColumns[m_iColumn];
    // A single threshold can be deleted from either row, since its field belongs to the upper one.
    const bool bUpper = bUpperRow() || g.iLower < 0;
    vSetGridField(r, bUpper ? g.iUpper : g.iLower, -1);
    const int iFlag = bUpper ? g.iUpperFlag : g.iLowerFlag;
    if (iFlag >= 0) r.abySet[iFlag] = 0;
    vDrawRow(m_iRow, m_iColumn, true);
    // The value stands on the upper row, which may not be the cursor's. The exclusive or gives the
    // other row of the pair: 6 gives 7, and 7 gives 6.
    if (g.iLower < 0) vDrawRow(m_iRow ^ 1, m_iColumn, false);
}

std::string C_AlarmStockScreen::sMakeAlarmStockMenuText() const {
    static const N_Frame::T_HelpMenuRow kRows[] = {
        {"ESC", "ESC", "返回", "\n    ", " "},
        {"TAB", "TAB", "即時警示設定", "\n    ", " ", 0, N_Frame::E_HelpMenuRow::Item, "\n"},
    };
    return N_Frame::sHelpMenuText(kRows, false);
}

std::string C_AlarmStockScreen::sRunAlarmStockMenu(int32_t x, int32_t y) {
    std::string s;
    // The menu text is built afresh for each showing.
    do {
        s = m_rServices.sRunMenu(sMakeAlarmStockMenuText(), x, y);
    } while (s == "重新顯示選單");
    return s;
}

// Carries out one key and returns true when the visit should end. It only edits and draws; saving
// is left to vFinish.
bool C_AlarmStockScreen::bOnKey(int32_t iKey) {
    switch (iKey) {
    case KEY_ESC:
    case KEY_CLOSING: return true;
    // Ends the visit like ESC, with m_bAdvanced set to tell the two apart.
    case KEY_TAB: m_bAdvanced = true; return true;
    case KEY_REDRAW:
        vDrawFrame();
        vDrawPage();
        return false;
    case MOUSE_RBUTTON_DOWN: {
        int x = 0, y = 0;
        bGetMousePos(x, y);
        const std::string sReturn = sRunAlarmStockMenu(x, y);
        const int32_t k = sReturn.empty() ? 0 : iKeyNameToCodeSafe(sReturn.c_str());
        // The chosen item comes back as a key name and runs through this same function, so ESC and
        // TAB from the menu end the visit too. A right-click code is refused, or the menu could
        // call itself again.
        return k != 0 && k != MOUSE_RBUTTON_DOWN && bOnKey(k);
    }
    case KEY_CTRL | KEY_HOME: vFindUnresolved(false); return false;
    case KEY_CTRL | KEY_END: vFindUnresolved(true); return false;
    case KEY_HOME: vSetCursor(0, 0); return false;
    case KEY_END: vSetCursor(kRows - 1, 0); return false;
    case KEY_PGUP:
    case KEY_PGDN:
        // kSlots is added so that the remainder never goes negative: with 200 slots, page up from
        // 0 gives (0 - 10 + 200) % 200 = 190, and page down from 190 gives 0.
        m_iPage = (m_iPage + (iKey == KEY_PGUP ? -kSlotsPage : kSlotsPage) + C_AlarmStockTable::kSlots) %
                  C_AlarmStockTable::kSlots;
        m_iColumn = 0;
        if (m_iShownColumnPage != 0) vDrawColumnTitles(0);
        vDrawPage();
        return false;
    case KEY_UP:
    case KEY_DOWN: {
        const bool bUp = iKey == KEY_UP;
        // Up from an upper row or down from a lower row enters another slot; the other two moves
        // stay within the pair.
        const bool bLeavesSlot = bUp ? bUpperRow() : !bUpperRow();
        int r = m_iRow + (bUp ? -1 : 1);
        if (r < 0 || r >= kRows) {
            m_iPage = (m_iPage + (bUp ? -kSlotsPage : kSlotsPage) + C_AlarmStockTable::kSlots) %
                      C_AlarmStockTable::kSlots;
            r = bUp ? kRows - 1 : 0;
        }
        // The new slot may allow other columns, so the cursor returns to the name. Turning the
        // page happens only from row 0 upwards or row 19 downwards, both of which leave the slot,
        // so the full redraw here covers it.
        if (bLeavesSlot) {
            m_iRow = r;
            m_iColumn = 0;
            if (m_iShownColumnPage != 0) vDrawColumnTitles(0);
            vDrawPage();
        } else {
            vSetCursor(r, m_iColumn);
        }
        return false;
    }
    case KEY_LEFT: vStepColumn(-1); return false;
    case KEY_RIGHT: vStepColumn(1); return false;
    case KEY_ENTER:
        if (m_iColumn == 0 && bUpperRow()) vChooseCommodity(0);
        return false;
    case KEY_DEL: vDelete(); return false;
    default: break;
    }
    if ((iKey >= '0' && iKey <= '9') || iKey == '.' || iKey == '-') {
        if (m_iColumn == 0) {
            if (bUpperRow()) vChooseCommodity(iKey);
        } else {
            vEnterValue(iKey);
        }
        return false;
    }
    if (bGridKeyIs(iKey, 'G')) {
        m_tTable.m_bySwitch = m_tTable.m_bySwitch ? 0 : 1;
        vDrawSwitch();
        return false;
    }
    if (bGridKeyIs(iKey, 'T')) {
        // The dialog restores the pixels beneath it, so the grid needs no redraw.
        m_tTable.m_iDisplaySeconds = iTimeSettingDialog(m_tTable.m_iDisplaySeconds);
        return false;
    }
    return false;
}

// Repaints the whole box on each call, so shorter text leaves no remains. Colour 12 marks the
// field in focus, 14 the other one, and 8 the mode not chosen.
void C_AlarmStockScreen::vDrawTimeDialog(int32_t iFocus, const std::string& sSeconds, bool bContinuous) {
    const int F = m_iFont, W = m_iWidth, H = m_iHeight;
    // The same rectangle as in iTimeSettingDialog, which saves and restores the screen under it;
    // change both together.
    const int x0 = W / 4, y0 = 5 * H / 16, x1 = 3 * W / 4, y1 = 11 * H / 16;
    N_Frame::vDrawBoxWithFill(x0, y0, x1, y1, 7, true);
    N_Frame::vFillBox(x0 + 2, y0 + 2, x1 - 2, y0 + F + 4, 1);
    const std::string sTitle = "時間設定";
    vTextOut((x0 + x1 - static_cast<int>(sTitle.size()) * F / 2) / 2, y0 + 3, sTitle, 15);
    const int bw = x1 - x0;
    vTextOut(x0 + bw / 4 - 5 * F / 2, y1 - F - 6, "確認(ENTER)", 15);
    vTextOut(x0 + 3 * bw / 4 - 2 * F, y1 - F - 6, "取消(ESC)", 15);
    const int xl = x0 + F, yl1 = y0 + 2 * F + 8, yl2 = yl1 + 2 * F;
    N_Frame::vFillBox(xl, yl1, x1 - 4, yl2 + F, 0);
    vTextOut(xl, yl1, "顯示秒數：", 15);
    vTextOut(xl + 5 * F, yl1, sSeconds, iFocus == 0 ? 12 : 14);
    vTextOut(xl + 5 * F + 2 * F, yl1, "秒", 15);
    vTextOut(xl, yl2, "警示模式：", 15);
    const int iChosen = iFocus == 1 ? 12 : 14;
    vTextOut(xl + 5 * F, yl2, "連續警示", static_cast<uint32_t>(bContinuous ? iChosen : 8));
    vTextOut(xl + 10 * F, yl2, "單次警示", static_cast<uint32_t>(bContinuous ? 8 : iChosen));
}

// Returns the seconds for the caller to store, but writes the mode into the table itself. ESC
// returns iSeconds and leaves the mode alone.
int32_t C_AlarmStockScreen::iTimeSettingDialog(int32_t iSeconds) {
    const int W = m_iWidth, H = m_iHeight;
    const int x0 = W / 4, y0 = 5 * H / 16, x1 = 3 * W / 4, y1 = 11 * H / 16;
    // A size of zero or below gives an empty buffer, and then both the saving and the restoring
    // are skipped.
    std::vector<uint8_t> vSaved(static_cast<size_t>(std::max<int32_t>(0, lImageSize(x0, y0, x1, y1))));
    if (!vSaved.empty()) vGetImage(x0, y0, x1, y1, vSaved.data());

    char sz[16];
    std::snprintf(sz, sizeof sz, "%3ld", static_cast<long>(iSeconds));
    std::string sText = sz;
    bool bEdited = false;
    bool bContinuous = m_tTable.m_byContinuous != 0;
    int iFocus = 0;
    int32_t iResult = iSeconds;
    for (;;) {
        vDrawTimeDialog(iFocus, sText, bContinuous);
        vFlushScreen();
        const int32_t k = m_rServices.iReadKey();
        if (k == KEY_ESC || k == KEY_CLOSING) break;
        if (k == KEY_ENTER) {
            std::string s = bEdited ? sText : std::string();
            // Typed text counts only after an edit. "12" gives 12, a field left empty gives 5, and
            // text with a leading zero such as "030" keeps the old seconds.
            if (bEdited && (s.empty() || s[0] != '0')) {
                const int32_t v = s.empty() ? 0 : std::atoi(s.c_str());
                iResult = v > 0 ? v : 5;
            }
            m_tTable.m_byContinuous = bContinuous ? 1 : 0;
            break;
        }
        if (k == KEY_UP || k == KEY_DOWN) {
            // There are just two fields, so up and down both switch to the other.
            iFocus ^= 1;
        } else if (iFocus == 1 && (k == KEY_LEFT || k == KEY_RIGHT)) {
            bContinuous = !bContinuous;
        } else if (iFocus == 0 && ((k >= '0' && k <= '9') || k == KEY_BACKSPACE)) {
            // The first digit replaces the old number instead of adding to it, and a first
            // backspace empties the field. After that at most three digits fit, so 999 is the
            // highest value.
            if (!bEdited) {
                sText.clear();
                bEdited = true;
            } else if (k == KEY_BACKSPACE && !sText.empty()) {
                sText.pop_back();
            }
            if (k != KEY_BACKSPACE && sText.size() < 3) sText.push_back(static_cast<char>(k));
        }
    }
    if (!vSaved.empty()) vPutImage(x0, y0, vSaved.data());
    return iResult;
}

namespace {

// Connects the grid to the real lookups, dialogs, key queue and storage. It holds no state, so one
// shared object can serve every grid.
class C_ProgramAlarmStockScreenServices : public I_AlarmStockScreenServices {
public:
    bool bDescribe(const T_StockInfoKeys& k, T_AlarmGridCommodity& r) override {
        C_Commodity c(k);
        // Checked before anything else is asked of the commodity; on false, r keeps what it held.
        if (!c.bIsValid()) return false;
        r.sName = c.sGetName();
        r.sCode = c.sGetCode();
        r.iDecimals = c.rLocator().iGetDecimals();
        r.iOldKind = c.iGetOldKind();
        // A commodity is taken for a sector index by the type of its current status object, not by
        // its code; a null pointer gives false.
        r.bSectorIndex = dynamic_cast<N_APKernel::N_Interface_Cur::C_WeightKindCurStatus*>(c.oGetCurStatusPtr().pGet()) != nullptr;
        r.bFutures = c.rLocator().bIsFuture() || c.bIsTwiFutures() || c.bIsTfeFutures();
        return !r.sCode.empty();
    }
    bool bChooseStock(T_StockInfoKeys& rOut) override {
        T_CommodityLocator t;
        // rOut is written only after a choice, so a cancel leaves the caller's key alone.
        if (iChooseOneStock(t, true) <= 0) return false;
        rOut = t.tKey;
        return true;
    }
    bool bKeyInStockCode(int32_t iFirstKey, T_StockInfoKeys& rOut) override {
        T_CommodityLocator t;
        int32_t iLength = 0;
        if (iKeyInStockCode(iKeyInMarketType(0), iFirstKey, t, 1, 1, &iLength) <= 0) return false;
        rOut = t.tKey;
        return true;
    }
    bool bAskYesNo(const std::string& sText) override { return iYesNoBox(sText, 0, 1) == 1; }
    int32_t iKeyInNumber(int32_t y, int32_t x, int32_t iWidth, int32_t iFirstKey, int32_t iDecimals) override {
        return N_GUI::lKeyInNumber(y, x, iWidth, iFirstKey, iDecimals);
    }
    int32_t iKeyInInteger(int32_t x, int32_t y, int32_t iWidth, int32_t iFirstKey) override {
        return N_GUI::lKeyInInteger(x, y, iWidth, iFirstKey);
    }
    std::string sRunMenu(const std::string& sMenu, int32_t x, int32_t y) override {
        N_PopMenu::T_PopMenuHolder h;
        h.m_pWindow->m_tReader.bParse(sMenu);
        return N_PopMenu::sShowPopupMenu(h, x, y, sMenu);
    }
    int32_t iReadKey() override {
        int32_t k = iPollKey();
        // A scripted key is offered only when no key is waiting; the call then blocks until one
        // arrives.
        if (k == 0) {
            bOfferScriptedKey();
            k = iWaitKey();
        }
        return k;
    }
    std::unique_ptr<N_Alarm::T_AlarmManagerSession> pOpenSession() override {
        return std::make_unique<N_Alarm::T_AlarmManagerSession>();
    }
    I_AlarmStockCommodities& rCommodities() override { return rProgramAlarmStockCommodities(); }
    bool bSaveSettings(N_Alarm::T_AlarmManagerSession& r) override { return N_TarnAlarm::bRunAlarmManagerSave(r); }
    std::string sStoreFile() override { return sAlarmStockFilePath(); }
    void vTellUser(const std::string& sText) override { vShowErrorMessage(0, sText, 2.0f); }
    int32_t iScreenIndex() override { return rInputHost().iCurrentScreenIndex(); }
};

}  // namespace

I_AlarmStockScreenServices& rProgramAlarmStockScreenServices() {
    // Built at the first call and kept until the program ends, so the reference a grid holds stays
    // valid.
    static C_ProgramAlarmStockScreenServices s;
    return s;
}

}  // namespace N_OldAlarmUserInterface
