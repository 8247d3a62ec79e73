/*
 * Asks for a market and a start and end data date, builds one ranking row per stock, and keeps the
 * grid running until the user leaves or a chart asks for another screen. Control starts in
 * iEquityDistributionMain, which gets the range from bAskEquityDateRange, then calls iLoad,
 * bShowEquity and iRun on a fresh screen for each range. The retail and large levels, the name
 * column and the grid layout live in one "報價" row of the settings, which the screen and the level
 * dialog both read and write. After a change of levels or columns, the order is: copy the levels
 * into m_tData, run vCopyConditions, then vApplyConditions, then redraw.
 */
#include "screens/statistics/EquityDistributionScreen.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "download/GHRTransManger.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "frame/FunctionMenus.h"
#include "frame/ScreenHelpers.h"
#include "gui/DateRange.h"
#include "gui/GridViewEntity.h"
#include "lists/GridViewSetDialog.h"
#include "lists/NavigatorServices.h"
#include "lists/Shuttle.h"
#include "shell/ScreenCodes.h"

#include <algorithm>
#include <memory>
#include <sstream>

namespace N_StatTable {

using N_GUI::N_Controls::T_GridColumn;

// Ascending order matters, because PGUP and PGDN step through neighbouring entries. Level 7 has no
// entry, so the levels are not consecutive. The default retail level 8 shows as 50 lots. The
// default large level 11 shows as 400, and since index i holds level i + 1, the large group starts
// at level 12, just above those 400 lots.
const T_HolderLevel kHolderLevels[8] = {{6, 30}, {8, 50}, {9, 100}, {10, 200}, {11, 400}, {12, 600}, {13, 800}, {14, 1000}};

namespace {

// Null in either pointer means the built-in function below is used; the choice is made at each
// call, so a seam can be set or cleared at run time.
PFN_RunEquityDates g_pfnEquityDates = nullptr;
PFN_EquityKeys g_pfnEquityKeys = nullptr;

// On cancel iStart and iEnd keep the caller's values.
bool bRunEquityListDialog(const std::vector<int32_t>& vDates, int32_t& iStart, int32_t& iEnd) {
    N_DialogBoxes::C_ListDateRange d;
    d.m_vDays = vDates;
    if (!d.bDoModal()) return false;
    iStart = d.iGetStartDay();
    iEnd = d.iGetEndDay();
    return true;
}

// Market 0 is the listed one; every other number is read as OTC.
bool bMarketKeys(int iMarket, std::vector<T_StockInfoKeys>& v) {
    return rNavigatorServices().bKernelKeys(iMarket == 0 ? "上市" : "上櫃", "", "", v);
}


// Each title is also the column's data binding, the name that sorting and filter conditions look
// up in the row source. Changing a title here therefore changes the key as well as the heading.
const struct {
    const char* pszTitle;
    int iWidth;
} kEquityColumns[] = {
    // 代碼 takes the six characters of an ETF's or a warrant's code: four
    // cut 00652 and 00659 to one "0065".
    {"代碼", 6},     {"成交", 4},     {"漲幅", 4},     {"大戶數", 6},   {"大戶數增", 8}, {"大戶張", 8},
    {"大戶張增", 8}, {"大戶比", 6},   {"大戶增比", 8}, {"散戶數", 6},   {"散戶數增", 8}, {"散戶張", 8},
    {"散戶張增", 8}, {"散戶比", 6},   {"散戶增比", 8},
};

// The "報價" row of the table (made with its columns when missing).
C_DataSetTable* pEquitySettingsTable(C_DataSet& set, const std::string& sName) {
    // A table that exists is returned untouched, so saved values are not overwritten by the
    // defaults below.
    if (C_DataSetTable* t = set.pFindTable(sName)) return t;
    C_DataSetTable* t = set.pTable(sName);
    C_DataSetTableRef ref(t);
    ref.bAddStringColumn("名稱", "");
    for (const char* p : {"字型大小", "散戶參數", "大戶參數", "股名欄位位置", "股名欄位寬度"}) ref.bAddInt32Column(p);
    ref.bAddBinaryColumn("Data");
    C_DataSetRow r(t);
    r.vAppendRow();
    r.tGetCell("名稱").vSetString("報價");
    // These values repeat the defaults of the screen's members (24, 8, 11, 12, 0), so a new table
    // and a screen without any table start alike. The 12 is the name column's width and the 0 its
    // style.
    r.tGetCell("字型大小").vSetInt32(24);
    r.tGetCell("散戶參數").vSetInt32(8);
    r.tGetCell("大戶參數").vSetInt32(11);
    r.tGetCell("股名欄位位置").vSetInt32(12);
    r.tGetCell("股名欄位寬度").vSetInt32(0);
    return t;
}

}  // namespace

void vSetEquityDateRunner(PFN_RunEquityDates pfn) { g_pfnEquityDates = pfn; }
void vSetEquityKeysReader(PFN_EquityKeys pfn) { g_pfnEquityKeys = pfn; }

// The date list is refilled on every call, even when the range is already known, because stepping
// by week needs it. A false return leaves both days as they came in.
bool bAskEquityDateRange(int32_t& iStartDay, int32_t& iEndDay, std::vector<int32_t>& vDates) {
    vDates.clear();
    int32_t lPrev = 0, lLast = 0;
    {
        // The inner block ends the store object's life before the modal dialog opens.
        GHRTransManger store;
        if (!store.bIsOpen() || !store.bHasData(lPrev, lLast, vDates) || vDates.empty()) {
            iBugOut(0, "[大戶散戶排行榜] 股權分散表無資料日期");
            return false;
        }
    }
    // One zero day is enough to ask for both: with start 5 and end 0 the dialog runs and the 5 is
    // replaced too.
    if (iStartDay == 0 || iEndDay == 0) {
        int32_t a = 0, b = 0;
        if (!(g_pfnEquityDates ? g_pfnEquityDates : bRunEquityListDialog)(vDates, a, b)) return false;
        iStartDay = a;
        iEndDay = b;
    }
    // The dialog may give the days in reverse; from here on start <= end holds, which the paired
    // stepping in vStepWeek builds on.
    if (iEndDay < iStartDay) std::swap(iStartDay, iEndDay);
    return true;
}

// ---- the level dialog ------------------------------------------------------------------

C_HolderLevelDialog::C_HolderLevelDialog(const std::string& sSettingsName) : m_sSettingsName(sSettingsName) {
    // The dialog reads the levels from the settings itself and shares no members with the screen.
    // Without the table or its "報價" row the defaults 8 and 11 stay.
    C_DataSet set;
    C_ScreenSetting::bLoadSetting(set);
    if (C_DataSetTable* t = set.pFindTable(m_sSettingsName)) {
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
            if (r.tGetCell("名稱").sGetString() != "報價") continue;
            m_iRetail = r.tGetCell("散戶參數").lGetInt32();
            m_iLarge = r.tGetCell("大戶參數").lGetInt32();
        }
    }
}

// The screen under it is drawn again by its owner.
C_HolderLevelDialog::~C_HolderLevelDialog() = default;

int32_t C_HolderLevelDialog::iLotsOf(int32_t iLevel) {
    for (const T_HolderLevel& l : kHolderLevels)
        if (l.iLevel == iLevel) return l.iLots;
    // Level 7, for example, is not in the table and shows as 30 lots.
    return kHolderLevels[0].iLots;
}

void C_HolderLevelDialog::vDraw() {
    // All sizes are multiples of the font size f, so the box scales with it: 13 f wide and 8 f
    // high. With f = 24 on a 1024 x 768 screen it runs from (368, 288) to (680, 480).
    const int f = iGetFontSize(), cx = iGetScreenWidth() / 2, cy = iGetScreenHeight() / 2;
    const int x1 = cx - 6 * f, y1 = cy - 4 * f, x2 = cx + 7 * f, y2 = cy + 4 * f;
    vSetFillStyle(g_iBoxPattern, 1);
    vDrawBar(x1, y1, x2, y2);
    // The outer outline has colour 1, so it is drawn only when the fill pattern is a different
    // one.
    if (g_iBoxPattern != 1) vDrawRectangleColor(x1, y1, x2, y2, 1);
    vDrawRectangleColor(x1 + 1, y1 + 1, x2 - 1, y2 - 1, 15);
    vSetColor(15);
    vDrawLine(cx, y1 + f + 4, cx, y2 - 2);
    vDrawLine(x1 + 1, y1 + f + 3, x2 - 1, y1 + f + 3);
    vTextOut(cx - 2 * f, y1 + 2, "資料重算", 15);
    const char* const kLeft[] = {"散戶 ", "大戶 "};
    const int32_t aLots[] = {iLotsOf(m_iRetail), iLotsOf(m_iLarge)};
    for (int k = 0; k < 2; ++k) {
        const int y = y1 + (k + 1) * f + 5;
        vTextOut(x1 + 3, y, kLeft[k], 12);
        vTextOut(x1 + 3 + static_cast<int>(2.5 * f), y, std::to_string(aLots[k]), 12);
    }
    const char* const kRight[] = {"儲存 ENTER", "取消 ESC", "上移 UP", "下移 DOWN", "修改參數 PGUP", "修改參數 PGWN"};
    for (int k = 0; k < 6; ++k) vTextOut(cx + 1, y1 + (k + 1) * f + 4, kRight[k], 14);
    // Same formula as the two value lines above, with m_iLine in place of k, so the frame sits
    // exactly on the line being edited.
    const int y = y1 + (m_iLine + 1) * f + 5;
    vDrawRectangleColor(x1 + 2, y, cx - 1, y + f, 11);
}

// Loads all settings afresh, changes two cells and saves the whole set, so the other tables and
// the grid layout in the same row survive.
bool C_HolderLevelDialog::bWriteLevels() {
    C_DataSet set;
    C_ScreenSetting::bLoadSetting(set);
    C_DataSetTable* t = pEquitySettingsTable(set, m_sSettingsName);
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
        if (r.tGetCell("名稱").sGetString() != "報價") continue;
        r.tGetCell("散戶參數").vSetInt32(m_iRetail);
        r.tGetCell("大戶參數").vSetInt32(m_iLarge);
    }
    // m_bWritten follows the result of the save, so iRun reports 1 only when the levels reached
    // the settings.
    m_bWritten = C_ScreenSetting::bSaveSetting(set);
    return m_bWritten;
}

int32_t C_HolderLevelDialog::iHandleKey(int32_t iCode) {
    // A reference, so PGUP and PGDN below change the selected member directly.
    int32_t& iLevel = m_iLine == 0 ? m_iRetail : m_iLarge;
    int i = 0;
    while (i < 8 && kHolderLevels[i].iLevel != iLevel) ++i;
    // A level missing from the table is treated as the first entry: from 7, PGDN goes to level 8
    // and PGUP to level 6.
    if (i == 8) i = 0;
    switch (iCode) {
    case KEY_ENTER: bWriteLevels(); return 1;
    case KEY_ESC:
    case KEY_CLOSING: return 1;
    // The key is posted again before the dialog closes, so the redraw request reaches whoever
    // reads the queue next. The levels are not written.
    case KEY_REDRAW: bPostKey(KEY_REDRAW, 0); return 1;
    case KEY_PGUP:
        // Clamped at the ends instead of wrapping: PGUP on level 6 stays at 6, and PGDN on level
        // 14 stays at 14. From level 8 (50 lots) PGDN leads to level 9 (100 lots).
        iLevel = kHolderLevels[std::max(i - 1, 0)].iLevel;
        vDraw();
        return 0;
    case KEY_PGDN:
        iLevel = kHolderLevels[std::min(i + 1, 7)].iLevel;
        vDraw();
        return 0;
    case KEY_UP: m_iLine = 0, vDraw(); return 0;
    case KEY_DOWN: m_iLine = 1, vDraw(); return 0;
    default: return 0;
    }
}

int32_t C_HolderLevelDialog::iRun() {
    vDraw();
    for (;;) {
        const N_GUI::T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        // Events without a code and events other than keys are skipped, so only keys can end the
        // loop.
        if (ev.iCode == 0 || ev.iKind != N_GUI::GUI_EVENT_KEY) continue;
        if (iHandleKey(ev.iCode) != 0) return m_bWritten ? 1 : 0;
    }
}

// ---- the screen ------------------------------------------------------------------------

C_EquityDistributionScreen::C_EquityDistributionScreen() {
    m_bHalfScreen = false;
    m_bOneGridFrame = true;
    m_bLinkAfterFind = false;
}

C_EquityDistributionScreen::~C_EquityDistributionScreen() {
    // Inside the destructor this virtual call still reaches this class's version, and
    // m_sSettingsName is still alive.
    if (m_pContext) bSaveSettings(m_iFontSize);
    // m_tData is a member of this class while the grids belong to the base, so m_tData is
    // destroyed first. Without this the grids would hold a pointer to a dead row source.
    for (auto& g : m_aGrid) g.m_pEntity->vSetDataSource(nullptr);
}

int32_t C_EquityDistributionScreen::iLoad(int iMarket, int32_t iStartDay, int32_t iEndDay,
                                           const std::vector<int32_t>& vDates) {
    m_iMarket = iMarket;
    m_iKind = iMarket;
    m_iStartDay = iStartDay;
    m_iEndDay = iEndDay;
    m_vDates = vDates;
    // The seam, when set, replaces the market lookup, so the rows can be built from any list of
    // keys.
    std::vector<T_StockInfoKeys> vKeys;
    (g_pfnEquityKeys ? g_pfnEquityKeys : bMarketKeys)(iMarket, vKeys);
    m_tData.m_vAll.clear();
    // Rows must exist before bLoad, which only hangs the store's days onto them and drops the rows
    // that got none. The count returned at the end can therefore be smaller than the number of
    // keys.
    m_tData.vBuildRows(vKeys);
    m_tData.bLoad(iStartDay, iEndDay);
    // The grid gets the address of a member, so the screen must not be moved or copied while it is
    // attached.
    m_aGrid[0].m_pEntity->vSetDataSource(&m_tData);
    m_aGrid[0].m_pEntity->bNeedLayout = 1;
    iBugOut(0, "[大戶散戶排行榜] 種類%d 筆數%d", iMarket, m_tData.iGetRowCount());
    return m_tData.iGetRowCount();
}

std::string C_EquityDistributionScreen::sDateText() const {
    std::string a, b;
    N_Frame::sFormatRocDate(m_iStartDay, a);
    N_Frame::sFormatRocDate(m_iEndDay, b);
    // The limit of 31 counts bytes, not characters; a shorter text passes whole.
    return (a + " 至 " + b).substr(0, 31);
}

// If bShow fails, nothing is saved and no condition is applied.
bool C_EquityDistributionScreen::bShowEquity(T_StatTableContext* pContext, const std::string& sStartText,
                                             const std::string& sEndText) {
    if (!bShow(pContext, sStartText, sEndText)) return false;
    vSetGridAttribute(0, "欄位間隔比例(%)", 40);
    // The levels go to the row source before vApplyConditions, because bounds on the large and
    // retail columns are tested against sums that depend on them.
    m_tData.m_iRetail = m_iRetail;
    m_tData.m_iLarge = m_iLarge;
    bSaveSettings(m_iFontSize);
    vCopyConditions();
    m_tData.vApplyConditions();
    return true;
}

bool C_EquityDistributionScreen::bLoadSettings(int32_t& iFontSize) {
    // Set first, so the caller has a usable size even when the table or the row is missing. The
    // other members then keep their present values.
    iFontSize = 24;
    C_DataSet set;
    C_ScreenSetting::bLoadSetting(set);
    C_DataSetTable* t = set.pFindTable(m_sSettingsName);
    if (!t) return true;
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
        if (r.tGetCell("名稱").sGetString() != "報價") continue;
        iFontSize = r.tGetCell("字型大小").lGetInt32();
        m_iRetail = r.tGetCell("散戶參數").lGetInt32();
        m_iLarge = r.tGetCell("大戶參數").lGetInt32();
        // Named crosswise in the file: 位置 holds the width, 寬度 the style.
        m_iNameWidth = r.tGetCell("股名欄位位置").lGetInt32();
        m_iNameStyle = r.tGetCell("股名欄位寬度").lGetInt32();
        int iLength = 0;
        const uint8_t* p = r.tGetCell("Data").pGetBinary(iLength);
        if (p && iLength > 0) {
            std::istringstream in(std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(iLength)));
            C_DataSet grid;
            grid.vRead(in);
            // The layout is applied only when the stored bytes were read without a stream error;
            // otherwise the grid keeps the columns it has.
            if (!in.fail()) m_aGrid[0].m_pEntity->bLoadSettings(grid);
        }
    }
    // Zero or negative stored values fall back to the defaults, so text size and name column stay
    // visible.
    if (iFontSize <= 0) iFontSize = 24;
    if (m_iNameWidth <= 0) m_iNameWidth = 12;
    return true;
}

bool C_EquityDistributionScreen::bSaveSettings(int32_t iFontSize) {
    C_DataSet set;
    // Starts from the stored set, since saving writes the whole set back and would otherwise lose
    // the tables of other screens.
    C_ScreenSetting::bLoadSetting(set);
    C_DataSetTable* t = pEquitySettingsTable(set, m_sSettingsName);
    C_DataSet grid;
    std::string sGrid;
    if (m_aGrid[0].m_pEntity->bSaveSettings(grid)) {
        std::ostringstream out;
        grid.vWrite(out);
        sGrid = out.str();
    }
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
        if (r.tGetCell("名稱").sGetString() != "報價") continue;
        r.tGetCell("字型大小").vSetInt32(iFontSize);
        r.tGetCell("散戶參數").vSetInt32(m_iRetail);
        r.tGetCell("大戶參數").vSetInt32(m_iLarge);
        r.tGetCell("股名欄位位置").vSetInt32(m_iNameWidth);
        r.tGetCell("股名欄位寬度").vSetInt32(m_iNameStyle);
        // When the grid gave no layout, the cell is left alone and the earlier layout stays
        // stored.
        if (!sGrid.empty()) r.tGetCell("Data").vSetBinary(sGrid.data(), static_cast<int>(sGrid.size()));
    }
    return C_ScreenSetting::bSaveSetting(set);
}

void C_EquityDistributionScreen::vSetNameColumn() {
    T_GridColumn lead;
    // The binding "名稱" is also the row source's initial sort column. This column is set apart from
    // the grid's column list, so resetting that list does not touch it.
    lead.vSet("    股  名", "名稱", m_iNameWidth, m_iNameStyle);
    m_aGrid[0].vSetLeaderColumn(lead);
}

void C_EquityDistributionScreen::vSetDefaultColumns() {
    std::vector<T_GridColumn>* pColumns = m_aGrid[0].pGetColumns();
    if (!pColumns) return;
    // Emptied first, so a reset replaces the user's columns instead of adding to them.
    pColumns->clear();
    for (const auto& c : kEquityColumns) {
        T_GridColumn t;
        t.vSet(c.pszTitle, c.pszTitle, c.iWidth, 1);
        pColumns->push_back(t);
    }
    m_aGrid[0].m_pEntity->bNeedLayout = 1;
}

void C_EquityDistributionScreen::vSetColumnTitles(int iGrid) {
    // Only grid 0 is used by this screen.
    if (iGrid != 0) return;
    vSetNameColumn();
    // The saved columns stay; a grid without any gets the default list.
    std::vector<T_GridColumn>* pColumns = m_aGrid[0].pGetColumns();
    if (pColumns && pColumns->empty()) vSetDefaultColumns();
    m_aGrid[0].m_pEntity->bNeedLayout = 1;
}

int32_t C_EquityDistributionScreen::iRowCount() const {
    // The cast is needed because the row source's iGetRowCount is not const.
    return const_cast<C_DataEquityDistribution&>(m_tData).iGetRowCount();
}

bool C_EquityDistributionScreen::bCodeAt(int32_t p, uint16_t& wCode) {
    // pGetRow hands out an untyped pointer, so this cast must match the row type of m_tData. Where
    // it gives null, wCode stays unchanged.
    const auto* r = static_cast<const T_EquityRow*>(m_tData.pGetRow(p));
    if (!r) return false;
    wCode = r->tKey.wCode();
    return true;
}

void C_EquityDistributionScreen::vSortByColumn(const std::string& sBinding) {
    m_tData.bSetSortColumn(sBinding);
    m_aGrid[0].vDraw();
}

int32_t C_EquityDistributionScreen::iSortColumnSlot() const {
    // Slots count from 1, and 0 means the sort column is not in the list. With the default
    // columns, sorting by 成交 gives 2 and the initial "名稱" gives 0.
    const std::vector<T_GridColumn>* p = const_cast<N_GUI::N_Controls::C_GridView&>(m_aGrid[0]).pGetColumns();
    for (size_t i = 0; p && i < p->size(); ++i)
        if ((*p)[i].DataBinding == m_tData.m_sSortColumn) return static_cast<int32_t>(i) + 1;
    return 0;
}

void C_EquityDistributionScreen::vCopyConditions() {
    // Rebuilt from nothing each time, so a bound the user has cleared disappears here too.
    m_tData.m_vConditions.clear();
    const std::vector<T_GridColumn>* p = m_aGrid[0].pGetColumns();
    for (size_t i = 0; p && i < p->size(); ++i) {
        const T_GridColumn& c = (*p)[i];
        // A column with no bound and no colour would filter nothing, so it makes no condition. A
        // 成交 column with only the minimum "50" becomes {"成交", "", "50", 0}: upper bound first,
        // then lower.
        if (c.strMax.empty() && c.strMin.empty() && c.SelectState == 0) continue;
        m_tData.m_vConditions.push_back({c.DataBinding, c.strMax, c.strMin, static_cast<int>(c.SelectState)});
    }
}

void C_EquityDistributionScreen::vStepWeek(bool bForward) {
    // The step works on positions in the date list, not on calendar days, so a missing week is
    // simply jumped over.
    const auto itStart = std::find(m_vDates.begin(), m_vDates.end(), m_iStartDay);
    const auto itEnd = std::find(m_vDates.begin(), m_vDates.end(), m_iEndDay);
    // A day that is not in the list has no neighbour to step to, so nothing changes and nothing is
    // redrawn.
    if (itStart == m_vDates.end() || itEnd == m_vDates.end()) return;
    int32_t s = static_cast<int32_t>(itStart - m_vDates.begin()), e = static_cast<int32_t>(itEnd - m_vDates.begin());
    const int32_t n = static_cast<int32_t>(m_vDates.size());
    bool bMoved = false;
    // Both ends move together or not at all, which keeps the number of dates between them. With
    // five dates and the range at positions 1 and 3, LEFT gives 0 and 2, and a second LEFT does
    // nothing; RIGHT from 1 and 3 gives 2 and 4.
    if (!bForward && s > 0) --s, --e, bMoved = true;
    if (bForward && e < n - 1) ++s, ++e, bMoved = true;
    if (bMoved) {
        m_iStartDay = m_vDates[static_cast<size_t>(s)];
        m_iEndDay = m_vDates[static_cast<size_t>(e)];
        m_tDate.vSetText(sDateText());
        m_tData.bReload(m_iStartDay, m_iEndDay);
        iBugOut(0, "[大戶散戶排行榜] %s 筆數%d", bForward ? "下一週" : "上一週", m_tData.iGetRowCount());
    }
    // The cursor returns to the top and the screen is redrawn even when the range was already at
    // the end of the list.
    vSetGridAttribute(0, "游標位置", 0);
    vRedraw();
}

void C_EquityDistributionScreen::vRunLevelDialog() {
    const int32_t iCursor = iGridAttribute(0, "游標位置");
    {
        // The dialog passes its levels back through the settings alone; its return value is not
        // needed, since after ESC the reload finds the stored levels.
        C_HolderLevelDialog d(m_sSettingsName);
        d.iRun();
    }
    // The data stay; the group columns read the levels when they draw.
    int32_t iSize = m_iFontSize;
    bLoadSettings(iSize);
    m_iFontSize = iSize;
    m_tData.m_iRetail = m_iRetail;
    m_tData.m_iLarge = m_iLarge;
    // Reloading the settings may also have replaced the grid's columns, so the conditions are
    // collected again before they are applied with the new levels.
    vCopyConditions();
    m_tData.vApplyConditions();
    vSetGridAttribute(0, "游標位置", iCursor);
    vRedraw();
}

void C_EquityDistributionScreen::vRunColumnDialog() {
    const int32_t iCursor = iGridAttribute(0, "游標位置");
    // Saved before the dialog opens, so that result 1 below can bring back the exact layout from
    // before the editing.
    bSaveSettings(m_iFontSize);
    int32_t iSize = m_iFontSize;
    bLoadSettings(iSize);
    const int32_t r = N_GridViewSet::iRunGridViewSetDialog(m_aGrid[0], m_tData, true, 1, m_sSettingsName);
    // A reference to the grid's live leader column, so it shows what the dialog left there. Result
    // 0 copies its values into the members before vSetNameColumn rebuilds the column from them.
    const T_GridColumn& lead = m_aGrid[0].m_pEntity->m_tLeaderColumn;
    if (r == 0) {
        m_iNameWidth = lead.WidthByAsciiNumber;
        m_iNameStyle = lead.HorizontalStyle;
        vSetNameColumn();
        m_aGrid[0].pResetCursorState();
    } else if (r == 1) {
        // Discards the edits by reading back what was saved before the dialog.
        bLoadSettings(iSize);
        vSetNameColumn();
    } else if (r == 2) {
        // Result 2 restores the default name column and column list; the levels and the font size
        // stay as they are.
        m_iNameWidth = 12;
        m_iNameStyle = 0;
        vSetNameColumn();
        vSetDefaultColumns();
        m_aGrid[0].pResetCursorState();
    }
    vSetGridAttribute(0, "字型大小", m_iFontSize);
    vSetGridAttribute(0, "欄位間隔比例(%)", 40);
    vCopyConditions();
    m_tData.vApplyConditions();
    vSetGridAttribute(0, "游標位置", iCursor);
    vRedraw();
    // Stores whichever outcome was taken, so the next start shows the same columns.
    bSaveSettings(m_iFontSize);
}

bool C_EquityDistributionScreen::bAskDateRange(int32_t& iStartDay, int32_t& iEndDay) {
    // Two zeros force the date dialog to open. The date list is dropped here, because
    // iEquityDistributionMain fetches it again for the new screen.
    int32_t a = 0, b = 0;
    std::vector<int32_t> v;
    if (!bAskEquityDateRange(a, b, v)) return false;
    iStartDay = a;
    iEndDay = b;
    return true;
}

bool C_EquityDistributionScreen::bTableKey(N_GUI::T_GuiEvent& ev, int32_t& iResult) {
    // Every key handled here keeps the table open; returning true marks the key as used up, false
    // leaves it to the caller.
    iResult = STAT_STAY;
    switch (ev.iCode) {
    case KEY_LEFT:
    case KEY_RIGHT: vStepWeek(ev.iCode == KEY_RIGHT); return true;
    case 'R': vRunLevelDialog(); return true;
    case '-': vRunColumnDialog(); return true;
    // No half views, subtotal, printout, fill toggle or recompute.
    case KEY_TAB:
    case KEY_INS:
    case KEY_CTRL | 'P':
    case KEY_ALT | 'P':
    case KEY_CTRL | KEY_ALT | 'R':
    case KEY_CTRL | KEY_LEFT:
    case KEY_CTRL | KEY_RIGHT: return true;
    default: return false;
    }
}

void C_EquityDistributionScreen::sBuildMenu(std::string& sText) const {
    using namespace N_StatRows;
    static const N_Frame::T_HelpMenuRow kRows[] = {
        kEsc, kDayChart, kMinuteChart, kAddSelf, kSort,
        oStatMenuRow("LEFT", "上一週", 0, 8),
        oStatMenuRow("RIGHT", "下一週", 0, 8),
        kFirst, kLast, kQuery, kColumns,
        oStatMenuRow("R", "資料重算"),
        kDate,
    };
    // The rows are plain text and are not tied to bTableKey, so a key changed there must be
    // changed in this list too.
    sText = N_Frame::sHelpMenuText(kRows, false);
}

// ---- the entry ---------------------------------------------------------------

int32_t iEquityDistributionMain(T_StatTableContext& tContext) {
    auto vLeave = [&] {
        if (tContext.pNavigator) tContext.pNavigator->iSetListType(1);
        return SCREEN_START;
    };
    const int iMenu = N_Frame::iMenuListedOtc();
    // A negative result, ESC, Q and the redraw key all leave without opening the store.
    if (iMenu < 0 || iMenu == KEY_ESC || iMenu == 'Q' || iMenu == KEY_REDRAW) return vLeave();
    const int iMarket = iMenu == 'A' ? 0 : 1;
    std::unique_ptr<C_EquityDistributionScreen> pScreen;
    int32_t iStart = 0, iEnd = 0;
    for (;;) {
        std::vector<int32_t> vDates;
        // On the first pass both days are 0 and the dialog asks. After STAT_NEW_RANGE they are
        // set, so only the date list is read again.
        if (!bAskEquityDateRange(iStart, iEnd, vDates)) return vLeave();
        std::string sStart, sEnd;
        N_Frame::sFormatRocDate(iStart, sStart);
        N_Frame::sFormatRocDate(iEnd, sEnd);
        // The old screen must be gone before the new one is built: its destructor saves the
        // settings that the new screen loads. Assigning make_unique alone would construct the new
        // one first.
        pScreen.reset();
        pScreen = std::make_unique<C_EquityDistributionScreen>();
        pScreen->iLoad(iMarket, iStart, iEnd, vDates);
        if (!pScreen->bShowEquity(&tContext, sStart, sEnd)) return vLeave();
        const int32_t r = pScreen->iRun();
        if (r == STAT_CHART_EXIT) {
            // A chart asked for another screen: it is given that screen.
            pScreen.reset();
            if (tContext.pNavigator) tContext.pNavigator->iSetListType(1);
            return tContext.iScreenCode;
        }
        if (r == STAT_NEW_RANGE) {
            // The running screen leaves the newly chosen range in the context, and the loop builds
            // the next screen from it.
            iStart = tContext.iStartDay;
            iEnd = tContext.iEndDay;
        } else {
            // Any other end of the table returns to the date dialog, since zero days make it ask
            // again; cancelling there leaves for the start screen.
            iStart = iEnd = 0;
        }
    }
}

void vRegisterEquityDistributionScreen() {
    // Registration happens only when this function is called, so it must run before the entry is
    // looked up by name.
    vRegisterStatTableEntry("iShareholdingStructureTable", &iEquityDistributionMain);
}

}  // namespace N_StatTable
