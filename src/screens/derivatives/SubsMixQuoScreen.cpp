/*
 * Runs the warrant comprehensive quote screen: a grid of warrants that, in split mode, sits above
 * a tick chart and a facts panel following its cursor. The constructor restores the saved settings
 * and loads a first selection; iRun then loops, handing each event to the controls, to the screen
 * keys and to the focused part, and runs the timers until a positive screen code ends the visit.
 * The selections that load rows finish in vSelectTail, so title, grid, panels and pending requests
 * change together. Push registration depends on the goods mode, so vUnregister has to run before a
 * selection changes that mode and vRegister after it. Current records are asked for in batches,
 * about a second after the page on view has settled.
 */
#include "screens/derivatives/SubsMixQuoScreen.h"

#include "display/DrawApi.h"
#include "display/FontSizeDialog.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "feed/LtsSessionHolder.h"
#include "feed/RequestPackets.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "frame/HelpMenus.h"
#include "frame/ServiceKeys.h"
#include "frame/KeyinID.h"
#include "frame/LayoutScenario.h"
#include "frame/MenuText.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenHelpers.h"
#include "frame/StockPageHelpers.h"
#include "frame/WebPages.h"
#include "gui/GridViewEntity.h"
#include "gui/SwitchDialog.h"
#include "gui/TextSearchDialog.h"
#include "kernel/Commodity.h"
#include "lists/GridViewSetDialog.h"
#include "lists/KindCode.h"
#include "lists/Shuttle.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "screens/derivatives/SubsInfo.h"
#include "screens/quote/QuoteMain.h"
#include "screens/quote/ReadWriteScreen.h"
#include "screens/quote/ShuttleKeyinNavigator.h"
#include "screens/tick/StockInfoPanel.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace N_SUBS_MixQuo {

using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::C_GridViewEntity;
using N_GUI::N_Controls::T_GridColumn;

namespace {

constexpr int32_t kKeyTilde = '~';
constexpr int32_t kKeyBackquote = '`';
constexpr int32_t kCtrlTab = 521;
constexpr int32_t kSubsMixQuoScreenCtrlB = 578;
constexpr int32_t kCtrlS = 595;
constexpr int32_t kCtrlT = 596;
constexpr int32_t kAltD = 1092;
// kRedrawRequest and kClosing arrive in the same iCode field as the keys. The first lays out and
// repaints the screen, the second takes the ESC path out of it.
constexpr int32_t kRedrawRequest = 0xFF69;
constexpr int32_t kClosing = 0xFC19;
constexpr int32_t kRealTimeState = 6;  // AP_STATUS_REAL_TIME

// The position in this table is the lower line flag, and the text is what the settings file
// stores. Changing the order would change what a running flag means, while changing a text would
// make saved files fall back to LOWER_ALL.
const char* const kLowerTexts[6] = {"LOWER_NONE", "LOWER_LOWER", "LOWER_NEWS", "LOWER_NEWS_TIME", "LOWER_TIME",
                                    "LOWER_ALL"};

struct T_DefaultColumn {
    const char* pszName;
    int32_t iWidth;
};
// The columns used when the settings hold no usable grid layout. Each name serves as both the
// heading and the data binding, so it must be a name that the row data knows.
constexpr T_DefaultColumn kDefaults[] = {{"買進", 5}, {"賣出", 5}, {"成交", 5}, {"漲跌", 5}, {"漲幅", 5},
                                         {"現量", 6}, {"總量", 6}, {"昨收", 5}, {"開盤", 5}, {"最高", 5},
                                         {"最低", 5}, {"隱含波動率", 10}, {"歷史波動率", 10}, {"價內外程度", 10}};

// Cuts to at most uMax bytes at a position found by uBig5CutPos, so that a two-byte Big5 character
// is not split in the middle.
std::string sSubsMixQuoScreenCut(const std::string& s, size_t uMax) { return s.substr(0, N_Platform::uBig5CutPos(s, uMax)); }

std::string sSubsMixQuoScreenFront(N_System::N_Channel::C_Channel& ch) {
    // Copies the front message without removing it; the caller pops it afterwards. The length is
    // bounded by the message size, so a text without a terminating zero is read no further than
    // its n bytes. A null or empty front gives an empty string.
    const unsigned char* p = ch.pFrontData();
    const int n = ch.iFrontSize();
    return p && n > 0 ? std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), size_t(n)))
                      : std::string();
}

// The lock around the rows on view that wait for their current records.
std::mutex& rPendingLock() {
    // One lock for the whole process, created at first use. It is not recursive, so
    // vCollectRowsInView must not be called while bRequestStep holds it.
    static std::mutex s_lock;
    return s_lock;
}

// Accepts a null table or a table without a body, so that the settings reader can ask about a
// column that a file may not have before it touches the cell.
bool bHasColumn(C_DataSetTable* t, const char* pszColumn) {
    return t && t->pBody() && t->pBody()->iFindColumn(pszColumn) >= 0;
}

// Blocks the calling thread: the sleep alone holds the screen for 100 ms, so three beeps in a row
// stop the event loop for at least 300 ms.
void vDefaultBeep() {
    N_Frame::vBeepAndWait(100);
    N_Platform::vSleep(100);
}

}  // namespace

// Replacements for the beep and for the feed state. While a pointer is null, the real function is
// called instead.
void (*C_SubsMixQuoManager::s_pfnBeep)() = nullptr;
int (*C_SubsMixQuoManager::s_pfnTSState)() = nullptr;

// An index outside 0 to 5 gives the last text: both -1 and 6 give LOWER_ALL. iLowerFlagOfText
// falls back to the same entry for an unknown text, so the two agree on the default.
const char* pszLowerFlagText(int32_t i) { return i >= 0 && i < 6 ? kLowerTexts[i] : kLowerTexts[5]; }

int32_t iLowerFlagOfText(const std::string& s) {
    for (int32_t i = 0; i < 6; ++i)
        if (s == kLowerTexts[i]) return i;
    return 5;
}

// The longest re-sort period the dialog takes: 32000 ms still fits the
// settings file's INT16 column.
constexpr long long kMaxSortSeconds = 32;

// Whether dwNow lies outside the waiting window from dwLast to dwDue, both ends included in the
// wait. With 1000 and 2000, a tick of 2000 still waits and 2001 has passed. When the 32-bit tick
// count wraps inside the window, as with last 4294967040 and due 744, the ticks 4294967200 and 100
// still wait and 745 has passed. A tick before dwLast counts as passed too, so a clock that jumps
// back cannot stall the timer.
bool bWindowPassed(uint32_t dwNow, uint32_t dwLast, uint32_t dwDue) {
    if (dwDue >= dwLast) return dwNow < dwLast || dwNow > dwDue;
    return dwNow > dwDue && dwNow < dwLast;
}

// Text without a leading number gives 0, which iSortIntervalFromSeconds turns into the default
// period.
long long llParseSeconds(const std::string& sText) {
    errno = 0;
    const long long v = std::strtoll(sText.c_str(), nullptr, 10);  // saturates at the 64-bit limits
    return v;
}

// Seconds from the dialog to milliseconds. 5 gives 5000, 40 is held at 32 and gives 32000, and 0
// or a negative number gives the default. The limit is applied before the multiplication, so even
// a saturated 64-bit value cannot overflow.
int32_t iSortIntervalFromSeconds(long long llSeconds) {
    if (llSeconds < 1) return C_SubsMixQuoManager::kDefaultSortInterval;
    return static_cast<int32_t>(std::min<long long>(llSeconds, kMaxSortSeconds) * 1000);
}

// Reads the stored period in either unit. Values from 1 to 999 are taken as seconds, so 10 becomes
// 10000 and 999 is held at 32000; from 1000 up they are milliseconds and stay as they are. Zero,
// which also stands for a missing column, and negative values give the default.
int32_t iSortIntervalFromColumn(int16_t nValue) {
    if (nValue < 1) return C_SubsMixQuoManager::kDefaultSortInterval;
    if (nValue < 1000) return std::min<int32_t>(nValue, kMaxSortSeconds) * 1000;
    return nValue;
}

// ---------------------------------------------------------------------------

C_SubsMixQuoManager::C_SubsMixQuoManager(C_SHUTTLE* pShuttle, int32_t iType) : m_pShuttle(pShuttle) {
    // The order matters. The page cycle is reset before the settings switch it on, the title and
    // layout need the modes just read, and the first selection draws the grid, which therefore
    // needs its rectangle and data source first.
    m_iFontSize = iGetFontSize();
    m_oPageCycle.vReset();
    vReadSettings();
    vSetTitleColumn();
    vLayout();
    vSetupGrid();
    vFirstSelection(iType);
}

C_SubsMixQuoManager::~C_SubsMixQuoManager() {
    m_pCommodity.reset();
    m_vecPending.clear();
    m_oPageCycle.vReset();
    // The controls are taken off the screen and the grid lets go of m_oData before the rows are
    // released, so that nothing can draw from rows that are gone.
    vRemoveControl(&m_oGrid);
    vRemoveControl(&m_oTickChart);
    vRemoveControl(&m_oBasicInfo);
    if (C_GridViewEntity* e = pEntity()) e->vSetDataSource(nullptr);
    m_oData.vReleaseRows();
    m_oReload.vClose();
}

// The entity belongs to the grid; callers borrow the pointer and test it for null before use.
C_GridViewEntity* C_SubsMixQuoManager::pEntity() { return m_oGrid.m_pEntity.get(); }

void C_SubsMixQuoManager::vBeep() { (s_pfnBeep ? s_pfnBeep : vDefaultBeep)(); }

void C_SubsMixQuoManager::vSetQuoType(int32_t iType) {
    C_ReadWrite_SCREEN t;
    t.bSetQuoType(static_cast<uint8_t>(iType));
}

// The row under the grid cursor, borrowed from m_oData, or null when there is no such row. A new
// selection replaces the rows, so the pointer must not be kept across one.
T_SubsQuoRow* C_SubsMixQuoManager::pCursorRow() {
    C_GridViewEntity* e = pEntity();
    if (!e) return nullptr;
    return static_cast<T_SubsQuoRow*>(m_oData.pGetRow(e->iGetAttribute("游標位置")));
}

void C_SubsMixQuoManager::vSetCursorTop() {
    if (C_GridViewEntity* e = pEntity()) e->vSetAttribute("游標位置", 0);
}

// ---- settings ---------------------------------------------------------------------

void C_SubsMixQuoManager::vReadSettings() {
    // Starts from the values the members already have. Without a settings row these stay, and the
    // grid gets the default columns.
    C_DataSet ds;
    C_ScreenSetting::bLoadSetting(ds, kSubsQuoSettingFile);
    C_DataSetTable* t = ds.pFindTable(kQuoteTable);
    C_DataSetRow r = t ? t->tBegin() : C_DataSetRow(nullptr);
    bool bColumns = false;
    if (r.bIsValid() && bHasColumn(t, "GridView設定值")) {
        int n = 0;
        const uint8_t* p = r.tGetCell("GridView設定值").pGetBinary(n);
        C_DataSet grid;
        C_GridViewEntity probe;
        // Tried on a spare grid first: a damaged block is no layout.
        if (p && n > 0 && bLoadDataSetFromBuffer(p, static_cast<size_t>(n), grid) && probe.bLoadSettings(grid) &&
            !probe.pGetColumns()->empty()) {
            // The block goes into the real grid once the spare one has accepted it and shown at
            // least one column, so a rejected block leaves the real grid untouched.
            if (C_GridViewEntity* e = pEntity()) e->bLoadSettings(grid);
            bColumns = true;
        } else if (p && n > 0) {
            iBugOut(0, "[權證綜合報價]欄位設定有誤，使用預設欄位");
        }
    }
    // Must run for a missing block as well as for a damaged one, or the grid would be left without
    // the columns it is to show.
    if (!bColumns) vSetDefaultColumns();
    if (r.bIsValid()) {
        // Both readers test for the column first. A missing number reads as 0 and a missing text
        // as empty, and the lines below turn those into valid settings.
        auto i16 = [&](const char* psz) { return bHasColumn(t, psz) ? r.tGetCell(psz).iGetInt16() : int16_t(0); };
        auto str = [&](const char* psz) { return bHasColumn(t, psz) ? r.tGetCell(psz).sGetString() : std::string(); };
        m_iGoodsMode = i16("報價商品模式");
        // Modes: 0 the warrants of one stock or issuer, 1 calls, 2 puts, 3 all warrants. Anything
        // else becomes 3, the one selection that needs no key.
        if (m_iGoodsMode < 0 || m_iGoodsMode > 3) m_iGoodsMode = 3;
        m_strSelectKey = str("商品選取標的");
        // 0 is the full-screen grid. Every other stored value means the split screen, so
        // m_iShowMode is 0 or 1 after this.
        m_iShowMode = i16("報價揭示模式") == 0 ? 0 : 1;
        m_iSortInterval = iSortIntervalFromColumn(i16("自動排序時間"));
        m_bAutoSort = i16("自動排序開關模式") != 0;
        m_bSorted = i16("排序開關模式") != 0;
        m_strSortItem = str("排序項目");
        if (m_strSortItem.empty()) m_strSortItem = "名稱";
        m_strAutoSortItem = str("自動排序項目");
        if (m_strAutoSortItem.empty()) m_strAutoSortItem = "總量";
        m_oPageCycle.m_bOn = i16("自動翻頁模式") != 0;
    }
    if (C_DataSetTable* l = ds.pFindTable(kLowerTable)) {
        C_DataSetRow lr = l->tBegin();
        if (lr.bIsValid()) m_iLowerFlag = iLowerFlagOfText(lr.tGetCell("LowerFlag").sGetString());
    }
}

void C_SubsMixQuoManager::vSaveSettings() {
    // While a layout reload is pending the file is left as it is, since saving would put this
    // screen's state over the settings about to be loaded.
    if (N_Frame::bLayoutReloadPending()) return;
    C_DataSet ds;
    // The file is loaded before it is changed because it holds more than these two tables, among
    // them the chart panel's price scale. Saving an empty set would drop them.
    C_ScreenSetting::bLoadSetting(ds, kSubsQuoSettingFile);
    C_DataSetTable* t = ds.pTable(kQuoteTable);
    std::vector<uint8_t> vGrid;
    {
        // The grid saves itself into a data set of its own, which is then packed into one binary
        // cell. vReadSettings unpacks it in the same two steps.
        C_DataSet grid;
        if (C_GridViewEntity* e = pEntity()) e->bSaveSettings(grid);
        vSaveDataSetToBuffer(vGrid, grid);
    }
    C_DataSetTableRef ref(t);
    // The columns are added before the row is looked up or appended, so that each cell written
    // below exists even in a table that has just been created.
    ref.bAddInt16Column("報價商品模式");
    ref.bAddStringColumn("商品選取標的", "");
    ref.bAddInt16Column("報價揭示模式");
    ref.bAddInt16Column("自動排序時間");
    ref.bAddInt16Column("自動排序開關模式");
    ref.bAddInt16Column("排序開關模式");
    ref.bAddStringColumn("排序項目", "");
    ref.bAddStringColumn("自動排序項目", "");
    ref.bAddInt16Column("自動翻頁模式");
    ref.bAddBinaryColumn("GridView設定值");
    C_DataSetRow r = t->tBegin();
    // One row holds all the settings, and it is appended on the first save. Later saves write over
    // it, so the table does not grow.
    if (!r.bIsValid()) r.vAppendRow();
    r.tGetCell("報價商品模式").vSetInt16(static_cast<int16_t>(m_iGoodsMode));
    r.tGetCell("商品選取標的").vSetString(m_strSelectKey);
    r.tGetCell("報價揭示模式").vSetInt16(static_cast<int16_t>(m_iShowMode));
    // Milliseconds; the dialog keeps the period within what the column holds.
    r.tGetCell("自動排序時間").vSetInt16(static_cast<int16_t>(std::clamp(m_iSortInterval, 1000, 32767)));
    r.tGetCell("自動排序開關模式").vSetInt16(m_bAutoSort ? 1 : 0);
    r.tGetCell("排序開關模式").vSetInt16(m_bSorted ? 1 : 0);
    r.tGetCell("排序項目").vSetString(m_strSortItem);
    r.tGetCell("自動排序項目").vSetString(m_strAutoSortItem);
    r.tGetCell("自動翻頁模式").vSetInt16(m_oPageCycle.m_bOn ? 1 : 0);
    r.tGetCell("GridView設定值").vSetBinary(vGrid.data(), static_cast<int>(vGrid.size()));
    C_DataSetTable* l = ds.pTable(kLowerTable);
    C_DataSetTableRef(l).bAddStringColumn("LowerFlag", "");
    C_DataSetRow lr = l->tBegin();
    if (!lr.bIsValid()) lr.vAppendRow();
    lr.tGetCell("LowerFlag").vSetString(pszLowerFlagText(m_iLowerFlag));
    C_ScreenSetting::bSaveSetting(ds, kSubsQuoSettingFile);
}

// ---- grid -------------------------------------------------------------------------

void C_SubsMixQuoManager::vSetDefaultColumns() {
    std::vector<T_GridColumn>* p = m_oGrid.pGetColumns();
    if (!p) return;
    p->clear();
    // The old columns were cleared above, so this replaces the layout rather than adding to it.
    // The grid has to measure again afterwards, hence bNeedLayout.
    for (const T_DefaultColumn& d : kDefaults) {
        T_GridColumn c;
        c.vSet(d.pszName, d.pszName, d.iWidth, 1);
        p->push_back(c);
    }
    if (C_GridViewEntity* e = pEntity()) e->bNeedLayout = 1;
}

void C_SubsMixQuoManager::vSetTitleColumn() {
    // Rebuilds the fixed name column at the left. While sorted, its heading names the sort column
    // instead of the selection, but its binding stays the name, so the cells do not change.
    T_GridColumn c;
    static const char* const kModeTitles[4] = {"權證綜", "認購權", "認售權", "權  證"};
    c.vSet(m_bSorted ? m_strSortItem : kModeTitles[std::clamp(m_iGoodsMode, 0, 3)], "名稱", 6, 2);
    c.ColorFront1 = 15, c.ColorFront2 = 0;
    // The background tells the sort state: 6 for unsorted, 8 for automatic sorting and 1 for a
    // sort by hand.
    c.ColorBack1 = !m_bSorted ? 6 : m_bAutoSort ? 8 : 1;
    c.ColorBack2 = 0;
    m_oGrid.vSetLeaderColumn(c);
    if (C_GridViewEntity* e = pEntity()) {
        e->m_tState.bUseLeaderColumn = 1;
        e->bNeedLayout = 1;
    }
    // Any rebuild of the title while sorted sends the cursor to row 0. Callers therefore run
    // vFollowCursor afterwards, so that the panels show the new top row.
    if (m_bSorted) vSetCursorTop();
}

void C_SubsMixQuoManager::vSetupGrid() {
    C_GridViewEntity* e = pEntity();
    if (!e) return;
    // The handlers get this manager as their data pointer and cast it back, so the manager must
    // outlive the grid's callbacks. Notification 0 is the column heading and 1 is a row.
    m_oGrid.vSetFocusHandler(this, vOnFocus);
    e->vSetNotifyHandler(0, this, vOnHeader);
    e->vSetNotifyHandler(1, this, vOnRow);
    for (const char* psz : {"顯示標題游標", "顯示游標", "游標頁循環"}) e->vSetOption(psz);
    e->vSetAttribute("字型大小", m_iFontSize);
    e->vSetAttribute("欄位間隔比例(%)", 10);
    e->vSetDataSource(&m_oData);
    e->bNeedLayout = 1;
    m_oCodeLabel.vSetTextColor(15);
    m_oCodeLabel.vSetBkColor(2);
    m_oCodeLabel.m_iHAlign = N_GUI::N_Controls::ALIGN_LEFT;
}

void C_SubsMixQuoManager::vOnFocus(void* pData, N_GUI::T_GuiEvent* pEvent) {
    // Colour 12 marks the focused grid and 3 an unfocused one. vRedrawPanels uses the same pair.
    static_cast<C_SubsMixQuoManager*>(pData)->vDrawGridFrame(pEvent && pEvent->cState ? 12 : 3);
}

void C_SubsMixQuoManager::vOnHeader(void* pData, N_GUI::T_GuiEvent*) {
    C_SubsMixQuoManager& s = *static_cast<C_SubsMixQuoManager*>(pData);
    C_GridViewEntity* e = s.pEntity();
    // The column is read while the notification is being handled, and its binding, not its visible
    // heading, is what the sort uses.
    if (e && e->m_pNotifiedColumn) s.vOnHeaderDoubleClick(e->m_pNotifiedColumn->DataBinding);
}

void C_SubsMixQuoManager::vOnRow(void* pData, N_GUI::T_GuiEvent*) {
    // Never cleared during the visit: later double-clicks outside the
    // frame's strips send ENTER as well.
    static_cast<C_SubsMixQuoManager*>(pData)->m_bRowPicked = true;
}

void C_SubsMixQuoManager::vDrawGridFrame(int32_t iColor) {
    // Two nested one-pixel rectangles make a border two pixels wide. vLayout keeps it free by
    // placing the grid 2 pixels in and making it 4 smaller both ways.
    if (m_iGridW <= 0 || m_iGridH <= 0) return;
    const int x2 = m_iGridX + m_iGridW - 1, y2 = m_iGridY + m_iGridH - 1;
    N_GUI::vFrameScreenRect(m_iGridX, m_iGridY, x2, y2, iColor);
    N_GUI::vFrameScreenRect(m_iGridX + 1, m_iGridY + 1, x2 - 1, y2 - 1, iColor);
}

// ---- layout -----------------------------------------------------------------------

void C_SubsMixQuoManager::vLayout() {
    const int32_t f = iGetFontSize();
    m_iScreenW = iGetScreenWidth();
    m_iScreenH = iGetScreenHeight();
    const int32_t W = m_iScreenW, H = m_iScreenH;
    m_oCodeLabel.vSetFontSize(f);
    // Room for six half-width characters in the bottom right corner. With font 24 on an 800 pixel
    // wide screen the label is 72 wide and starts at 727.
    m_oCodeLabel.vSetRect(W - 6 * (f / 2) - 1, H - f - 1, 6 * (f / 2), f);
    // The frame is laid out first because its mode decides m_iFrameTop, and the work area ends
    // just above that.
    m_oFrame.m_iMode = m_iLowerFlag;
    m_oFrame.vLayout();
    m_oFrame.bUpdate(1);
    m_iWorkX = 0, m_iWorkY = 0, m_iWorkW = W, m_iWorkH = m_oFrame.m_iFrameTop - 1;
    const int32_t x = m_iWorkX, y = m_iWorkY, w = m_iWorkW, h = m_iWorkH;
    // Both panels are removed whatever the mode and added again for the split screen, so switching
    // to the full grid leaves neither behind to receive events.
    vRemoveControl(&m_oTickChart);
    vRemoveControl(&m_oBasicInfo);
    if (m_iShowMode == 0) {
        m_iGridX = x, m_iGridY = y, m_iGridW = w, m_iGridH = h;
        m_oGrid.vSetRect(x + 2, y + 2, w - 4, h - 4);
    } else {
        // The grid takes half the height plus one row and the panels the lower half. With h 501
        // the grid covers rows 0 to 250 and the panels 251 to 500; with h 500 the panels start at
        // 250 and the two borders share that row.
        m_iGridX = x, m_iGridY = y, m_iGridW = w, m_iGridH = h / 2 + 1;
        m_oGrid.vSetRect(x + 2, y + 2, w - 4, h / 2 + 1 - 4);
        const int32_t py = y + h - h / 2, ph = h / 2;
        const int32_t pw = static_cast<int32_t>(w * 0.5 + 0.5);
        m_oTickChart.vSetRect(x, py, pw, ph);
        m_oBasicInfo.vSetRect(x + pw, py, pw, ph);
        vAddControl(&m_oTickChart);
        vAddControl(&m_oBasicInfo);
    }
    vAddControl(&m_oGrid);
}

void C_SubsMixQuoManager::vRedrawPanels() {
    if (m_iShowMode == 1) {
        m_oTickChart.vDraw();
        m_oBasicInfo.vDraw();
    }
    // m_pFocus decides the colour here because a repaint brings no focus event that would set it.
    vDrawGridFrame(m_pFocus == &m_oGrid ? 12 : 3);
    m_oGrid.vDraw();
    vUpdateCodeLabel();
    m_oFrame.bUpdate(1);
}

void C_SubsMixQuoManager::vRelayout() {
    // The whole screen is wiped first: another lower line or display mode moves the areas, and
    // remains of the old picture could stay between the new ones.
    vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, iGetMaxX(), iGetMaxY());
    vLayout();
    vRedrawPanels();
    m_oGrid.vDraw();
}

void C_SubsMixQuoManager::vFollowCursor() {
    T_SubsQuoRow* r = pCursorRow();
    // With no row under the cursor the chart is switched off, but m_pCommodity stays.
    // vUpdateCodeLabel therefore asks for a cursor row too before it shows the code.
    if (!r) {
        if (m_iShowMode == 1) {
            m_oTickChart.bActive = false;
            m_oTickChart.vDraw();
        }
        return;
    }
    // The panels let go of the old commodity before it is replaced.
    m_oTickChart.bActive = false;
    // The facts panel holds a plain pointer to m_pCommodity, so it is cleared before the reset
    // below. Otherwise the panel could read a destroyed commodity.
    m_oBasicInfo.binding.commodity = nullptr;
    m_pCommodity.reset();
    // A row served through an interface is found by its code text, any other by its key.
    if (r->m_bInterface) m_pCommodity = std::make_unique<C_Commodity>(r->sText(T_SubsQuoRow::kCode).c_str());
    else m_pCommodity = std::make_unique<C_Commodity>(r->m_tKey);
    // The full-screen grid still needs m_pCommodity for the code label and the web page key; just
    // the binding of the panels is left out. Switching to the split screen calls this method again
    // to make up for that.
    if (m_iShowMode != 1) return;
    if (m_pCommodity->bIsValid()) {
        m_oTickChart.vSetCommodity(m_pCommodity.get());
        m_oBasicInfo.binding.bBind(m_pCommodity.get());
        m_oBasicInfo.m_iFirst = 0;
        m_oBasicInfo.vDraw();
    } else {
        m_oTickChart.vDraw();
    }
}

void C_SubsMixQuoManager::vUpdateCodeLabel() {
    // With lower line flags 0 and 2 the label is not drawn.
    if (m_iLowerFlag == 0 || m_iLowerFlag == 2) return;
    std::string s;
    if (m_pCommodity && m_pCommodity->bIsValid() && pCursorRow()) {
        char sz[100] = {};
        // The cut at 99 bytes keeps the last zero of the 100-byte buffer as terminator.
        // bMakeDisplayCode then rewrites the buffer in place.
        const std::string c = sSubsMixQuoScreenCut(m_pCommodity->sGetCode(), 99);
        std::memcpy(sz, c.data(), c.size());
        bMakeDisplayCode(sz, 10);
        s = sz;
    }
    m_oCodeLabel.vSetText(s);
    m_oCodeLabel.vDraw();
}

// ---- current records --------------------------------------------------------------

void C_SubsMixQuoManager::vCollectRowsInView() {
    // Replaces the waiting list with the unmarked rows on view and starts the wait again. After
    // page moves at ticks 5000 and 5600, a single request goes out after 6600 and covers the
    // second page, so quick paging does not ask for pages that were merely passed.
    std::lock_guard<std::mutex> lock(rPendingLock());
    m_vecPending.clear();
    if (C_GridViewEntity* e = pEntity()) {
        const int32_t iFirst = e->iGetAttribute("資料顯示起始位置");
        const int32_t iCount = e->iGetAttribute("資料顯示數量");
        for (int32_t i = iFirst; i < iFirst + iCount; ++i) {
            T_SubsQuoRow* r = static_cast<T_SubsQuoRow*>(m_oData.pGetRow(i));
            // The pending entries name their rows by key (the row's copy
            // would hold a second handle of every field).
            if (r && !r->m_bMark) m_vecPending.push_back(r->m_tKey);
        }
    }
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_uPendingLast = dwNow;
    m_uPendingDue = dwNow + 1000;
}

bool C_SubsMixQuoManager::bRequestStep() {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (!bWindowPassed(dwNow, m_uPendingLast, m_uPendingDue)) return false;
    bool bSent = false;
    {
        std::lock_guard<std::mutex> lock(rPendingLock());
        // Requests go out in the real-time state alone. In other states the list is kept and tried
        // again after the next wait.
        if ((s_pfnTSState ? s_pfnTSState : iGetTSState)() == kRealTimeState && !m_vecPending.empty()) {
            for (const T_StockInfoKeys& k : m_vecPending) {
                // Rows are marked before the request is sent, so later visits to the page do not
                // ask again. A key may appear in several rows, and all of them are marked.
                for (const auto& p : m_oData.m_vRows)
                    if (p->m_tKey == k) p->m_bMark = true;
                T_CommodityLocator loc;
                loc.vSetKey(k);
                N_Feed::vReqCurStatus(loc);
            }
            iBugOut(0, "[權證綜合報價]要求即時資料[%zu]筆", m_vecPending.size());
            m_vecPending.clear();
            bSent = true;
        }
    }
    // The wait starts again even when nothing was sent, which limits the state test to about once
    // a second.
    m_uPendingLast = dwNow;
    m_uPendingDue = dwNow + 1000;
    return bSent;
}

void C_SubsMixQuoManager::vTakeReloadNotice(const std::string& s) {
    // Notices under other names are ignored. For the warrants the marks of all rows are cleared,
    // since their records have to be fetched again; the page on view is queued at once and other
    // pages when they are visited.
    if (!N_Platform::bBig5EqualNoCase(s, "台灣權證")) return;
    for (const auto& p : m_oData.m_vRows) p->m_bMark = false;
    iBugOut(0, "★權證綜合報價收到[%s]將Flag重設★", s.c_str());
    vCollectRowsInView();
}

void C_SubsMixQuoManager::vBroadcastLink() {
    if (!g_tConfig.bQuoControl) return;
    T_SubsQuoRow* r = pCursorRow();
    // Interface rows are not broadcast; the linkage goes by the row's key.
    if (!r || r->m_bInterface) return;
    C_Quote_Main::vSendLinkage(r->m_tKey);
}

// ---- selections -------------------------------------------------------------------

void C_SubsMixQuoManager::vSelectTail(int32_t iMode, const std::string& sKey, const std::vector<T_StockInfoKeys>* pKeys,
                                      const std::vector<C_Commodity>* pCommodities, bool bCollect) {
    // The count lets vApplySelection see whether a selection really loaded rows, so a failed
    // selection must return before it gets here.
    ++m_uSelections;
    m_iGoodsMode = iMode;
    m_strSelectKey = sKey;
    // The title depends on the mode just stored. pKeys is preferred over pCommodities, and with
    // both null the old rows would stay.
    vSetTitleColumn();
    if (pKeys) m_oData.vLoadKeys(*pKeys);
    else if (pCommodities) m_oData.vLoadCommodities(*pCommodities);
    if (C_GridViewEntity* e = pEntity()) {
        e->vSetDataSource(&m_oData);
        e->bNeedLayout = 1;
    }
    m_oGrid.vDraw();
    vFollowCursor();
    vUpdateCodeLabel();
    if (bCollect) vCollectRowsInView();
}

void C_SubsMixQuoManager::vShowAllWarrants() {
    std::vector<T_StockInfoKeys> v;
    // Without a shuttle the vector stays empty and the screen shows an empty list in mode 3.
    if (m_pShuttle) {
        m_pShuttle->iSetListType(3);
        const C_StockList& l = m_pShuttle->rActive();
        for (int32_t i = 0; i < l.m_iCount; ++i)
            if (const T_CommodityLocator* p = l.pEntry(i)) v.push_back(p->tKey);
    }
    vSelectTail(3, "", &v, nullptr, true);
}

void C_SubsMixQuoManager::vShowWarrantCategory(const std::string& sCode) {
    const C_StockNameTable* pTable = pGetStockNameTable();
    if (!pTable || !m_pShuttle) return;
    for (int32_t i = 0; i < pTable->iCategoryCount(); ++i) {
        const T_NameCategory* c = pTable->pCategory(i);
        if (!c) break;
        // The code alone is not enough: the category's name must also contain the word for
        // warrants, so another category with the same code is passed over.
        if (!std::strstr(c->szName, "權證") || sCode != c->szCode) continue;
        // The category is set before list type 6 is requested, because that type fills the list
        // from the category in force.
        m_pShuttle->rActive().m_iCategory = i;
        m_pShuttle->iSetListType(6);
        std::vector<T_StockInfoKeys> v;
        const C_StockList& l = m_pShuttle->rActive();
        for (int32_t j = 0; j < l.m_iCount; ++j)
            if (const T_CommodityLocator* p = l.pEntry(j)) v.push_back(p->tKey);
        int32_t iMode = m_iGoodsMode;
        std::string sKey = m_strSelectKey;
        // Codes other than 007 and 008 keep the old mode and key.
        if (sCode == "007") iMode = 1, sKey = "007";
        if (sCode == "008") iMode = 2, sKey = "008";
        vSelectTail(iMode, sKey, &v, nullptr, true);
        return;
    }
    // Nothing has been changed when this point is reached: mode, rows and selection count are as
    // before, and the callers rely on that to notice the failure.
    iBugOut(0, "[權證綜合報價]沒有權證類別[%s]", sCode.c_str());
}

// Loads the stock itself as the first row and its warrants below it. It returns false before
// anything is changed, so the caller may go on to try the same text as an issuer.
bool C_SubsMixQuoManager::bShowWarrantsOfStock(const std::string& sCode) {
    const C_StockNameTable* pTable = pGetStockNameTable();
    if (!pTable) return false;
    C_Commodity c(sCode.c_str());
    if (!c.bIsValid()) return false;
    if (!c.oGetCurStatusPtr().bEmpty()) {
        // A commodity served through its own interface: the warrant list
        // knows its warrants.
        std::vector<std::string> vCodes;
        // The result is not tested: when no warrants are found, the list still shows the commodity
        // itself.
        N_TRANS_SUBS::bGetSubsOfStock(sCode, vCodes);
        std::vector<C_Commodity> v{c};
        for (const std::string& s : vCodes) {
            C_Commodity w(sSubsMixQuoScreenCut(s, 29).c_str());
            if (w.bIsValid()) v.push_back(w);
        }
        vSelectTail(0, sCode, nullptr, &v, true);
        return true;
    }
    // A stock of the name table: the stock's key, then the warrants the name
    // table groups under it, in the table's order.
    const T_StockInfoKeys tStock = c.pGetKey() ? *c.pGetKey() : c.rLocator().tKey;
    std::vector<T_StockInfoKeys> v{tStock};
    std::vector<int32_t> vRows;
    const int32_t iRow = iFindStockRowByKindCode(tStock.abyKey[2], tStock.wCode());
    // A stock that is not found in the name table, or has no group, leaves a list of one row.
    if (iRow >= 0) iCollectGroupA(iRow, vRows);
    for (int32_t r : vRows) {
        const T_StockNameRecord* p = pTable->pGetRecord(r);
        if (!p) continue;
        // The key starts as a copy of the stock's own, so its remaining bytes carry over and just
        // the code and kind are replaced.
        T_StockInfoKeys k = tStock;
        k.vSetCode(p->wCode);
        k.vSetKind(p->byKind);
        v.push_back(k);
    }
    vSelectTail(0, sCode, &v, nullptr, true);
    return true;
}

bool C_SubsMixQuoManager::bShowWarrantsOfIssuer(const std::string& sName) {
    std::vector<std::string> vCodes;
    // An unknown issuer returns here with the rows on view untouched. On success the name is
    // stored as the key under mode 0, the same mode a stock uses.
    if (!N_TRANS_SUBS::bGetSubsOfBroker(sName, vCodes)) return false;
    std::vector<T_StockInfoKeys> v;
    for (const std::string& s : vCodes) {
        C_Commodity w(sSubsMixQuoScreenCut(s, 29).c_str());
        if (!w.bIsValid()) continue;
        if (const T_StockInfoKeys* p = w.pGetKey()) v.push_back(*p);
        else v.push_back(w.rLocator().tKey);
    }
    // The issuer's rows on view are collected too, so that they get their
    // current records without waiting for a page move.
    vSelectTail(0, sName, &v, nullptr, true);
    return true;
}

// The flag follows the goods mode at the time of the call. It has to be the one vRegister was
// given, so this must run before a selection changes m_iGoodsMode.
void C_SubsMixQuoManager::vUnregister() { m_oData.vUnregisterPush(m_iGoodsMode == 3 || m_iGoodsMode == 1); }

void C_SubsMixQuoManager::vRegister() { m_oData.vRegisterPush(m_iGoodsMode == 3 || m_iGoodsMode == 1); }

void C_SubsMixQuoManager::vFirstSelection(int32_t iType) {
    // Start types 27 and 28 ask for the calls or the puts and overrule the saved selection. Other
    // types restore what was saved.
    if (iType == 27) {
        vShowWarrantCategory("007");
        if (m_iGoodsMode != 1) vShowAllWarrants();
        return;
    }
    if (iType == 28) {
        vShowWarrantCategory("008");
        if (m_iGoodsMode != 2) vShowAllWarrants();
        return;
    }
    switch (m_iGoodsMode) {
        case 1:
            vShowWarrantCategory("007");
            // The saved mode is already 1 here, so the mode cannot show that the category was
            // missing. The empty row list does, and all warrants are shown instead.
            if (m_iGoodsMode != 1 || m_oData.m_vRows.empty()) vShowAllWarrants();
            break;
        case 2:
            vShowWarrantCategory("008");
            if (m_iGoodsMode != 2 || m_oData.m_vRows.empty()) vShowAllWarrants();
            break;
        case 0:
            // Mode 0 stores stocks and issuers in the same key without saying which, so the text
            // is tried as a stock first, then as an issuer, and all warrants are the last resort.
            if (!bShowWarrantsOfStock(sSubsMixQuoScreenCut(m_strSelectKey, 29)) && !bShowWarrantsOfIssuer(m_strSelectKey))
                vShowAllWarrants();
            break;
        default: vShowAllWarrants(); break;
    }
}

void C_SubsMixQuoManager::vBuildSelectionLists(std::vector<T_SearchItem>& vTitles,
                                               std::vector<std::vector<T_SearchItem>>& vItems) {
    // The first text is what the dialog lists, the second what it returns. vApplySelection
    // compares the returned texts, so the two methods must be changed together.
    auto item = [](const std::string& sName, const std::string& sReturn, int32_t iColour) {
        T_SearchItem t;
        t.sUpperCode(sName, sReturn, iColour);
        return t;
    };
    vTitles = {item(kSelectByKind, kSelectByKind, 15), item(kSelectByStock, kSelectByStock, 15),
               item(kSelectByIssuer, kSelectByIssuer, 15), item(kSelectDisplay, kSelectDisplay, 15)};
    // vItems runs parallel to vTitles: the entries at index 1 belong to the title at index 1. A
    // title without entries still needs its empty vector.
    vItems.assign(4, {});
    vItems[0] = {item("全部權證 ~", "全部權證", 14), item("認購權證 007", "認購權證", 14),
                 item("認售權證 008", "認售權證", 14)};
    // Without a loaded warrant list the underlying and issuer titles stay empty.
    std::vector<std::string> v;
    if (N_TRANS_SUBS::bGetSubsStockList(v))
        for (const std::string& sCode : v) {
            const std::string c = sSubsMixQuoScreenCut(sCode, 80);
            C_Commodity o(c.c_str());
            // Codes that give no valid commodity are left out, since choosing them could not load
            // a list.
            if (!o.bIsValid()) continue;
            vItems[1].push_back(item(sSubsMixQuoScreenCut(c + " " + o.sGetName(), 199), c, 14));
        }
    v.clear();
    if (N_TRANS_SUBS::bGetSubsBrokerList(v))
        for (const std::string& sIssuer : v) {
            const std::string c = sSubsMixQuoScreenCut(sIssuer, 80);
            vItems[2].push_back(item(c, c, 14));
        }
    vItems[3] = {item("全報價畫面", "全報價畫面", 14), item("綜合報價畫面", "綜合報價畫面", 14)};
}

void C_SubsMixQuoManager::vRunSelectionDialog() {
    std::vector<T_SearchItem> vTitles;
    std::vector<std::vector<T_SearchItem>> vItems;
    vBuildSelectionLists(vTitles, vItems);
    int32_t iResult = 2;
    std::string sTitle, sValue;
    {
        // The dialog lives in a block of its own and is gone before the selection draws. Its
        // results are copied out first; the preset 2 means cancelled.
        N_TEXT_SEARCH::C_TextSearchDialog d(vTitles, vItems, "切換(TAB)", 159);
        d.bDoModal();
        iResult = d.m_iResult;
        sTitle = d.sGetResultText(0);
        sValue = d.sGetResultText(1);
    }
    vApplySelection(iResult, sTitle, sValue);
    vRedrawPanels();
}

void C_SubsMixQuoManager::vApplySelection(int32_t iResult, const std::string& sTitle, const std::string& sValue) {
    // Result 2 is a cancel and 1 a choice. A title without an item is logged and changes nothing.
    if (iResult == 2) {
        iBugOut(0, "取消選取");
        return;
    }
    if (iResult != 1 || sValue.empty()) {
        iBugOut(0, "選取標題[%s]", sTitle.c_str());
        return;
    }
    const bool bDisplay = sTitle == kSelectDisplay;
    // A failed selection keeps the rows on view; their push keys are put
    // back so that they go on getting real-time pushes.
    const std::vector<T_StockInfoKeys> vKeptPush = m_oData.m_vPushKeys;
    const uint32_t uSelections = m_uSelections;
    // Must come before the selection, while m_iGoodsMode is still the mode the keys were
    // registered under. A display choice keeps the rows and their registration.
    if (!bDisplay) vUnregister();
    vSetCursorTop();
    iBugOut(0, "選取[%s]中的子選項[%s]", sTitle.c_str(), sValue.c_str());
    if (sTitle == kSelectByKind) {
        if (sValue == "全部權證") vShowAllWarrants();
        else vShowWarrantCategory(sValue == "認購權證" ? "007" : "008");
    } else if (sTitle == kSelectByStock) {
        bShowWarrantsOfStock(sSubsMixQuoScreenCut(sValue, 80));
    } else if (sTitle == kSelectByIssuer) {
        bShowWarrantsOfIssuer(sValue);
    } else if (bDisplay) {
        // The focus goes to the grid first, because the layout may take away the panel that has
        // it.
        m_oGrid.vSetFocus(true);
        m_iShowMode = sValue == "全報價畫面" ? 0 : 1;
        if (m_iShowMode == 1) vFollowCursor();
        vLayout();
        vRedrawPanels();
        return;
    }
    // vSelectTail raises the count, so an equal count means that no rows were loaded and the old
    // keys still belong to the rows on view.
    if (m_uSelections == uSelections) m_oData.m_vPushKeys = vKeptPush;
    vRegister();
}

// ---- sorting ----------------------------------------------------------------------

void C_SubsMixQuoManager::vSyncShuttleList() {
    if (!m_pShuttle) return;
    std::vector<T_StockInfoKeys> v;
    // Gives the shuttle the keys in the order on view, so that stepping through its list follows
    // the sort. An empty list is not handed over and leaves the shuttle's list as it was.
    m_oData.vGetKeysInOrder(v);
    if (!v.empty()) m_pShuttle->iSetListKeys(v);
}

void C_SubsMixQuoManager::vToggleSort(const std::string& sName) {
    if (m_oData.iGetRowCount() == 0) return;
    // With automatic sorting on, each call sorts again by the given column and never switches the
    // sort off. It does not beep either, because the timer comes through here.
    if (m_bAutoSort) {
        m_strSortItem = sName;
        m_oData.bSortByColumn(std::string(m_strSortItem));
        vSyncShuttleList();
        return;
    }
    vBeep();
    // Choosing the sorted column a second time clears the sort index and brings back the unsorted
    // order. The index is tested too: with an empty one, the same name sorts instead.
    if (sName == m_strSortItem && !m_oData.m_vSortIndex.empty()) {
        m_oData.m_vSortIndex.clear();
        m_strSortItem = "名稱";
        m_bSorted = false;
    } else if (sName == "名稱") {
        m_oData.m_vSortIndex.clear();
        m_bSorted = false;
    } else {
        // Together with the beep above this makes three for a new sort, against one for a sort
        // taken off.
        vBeep();
        vBeep();
        m_strSortItem = sName;
        m_oData.bSortByColumn(sName);
        m_bSorted = true;
        vSyncShuttleList();
    }
}

void C_SubsMixQuoManager::vResort() {
    // A copy is passed because vToggleSort takes a reference and writes to m_strSortItem. Passing
    // the member itself would change the name while it is being used.
    vToggleSort(std::string(m_strSortItem));
    vSetTitleColumn();
    m_oGrid.vDraw();
    vFollowCursor();
    vUpdateCodeLabel();
}

void C_SubsMixQuoManager::vOnHeaderDoubleClick(const std::string& sBinding) {
    vToggleSort(sBinding);
    vSetTitleColumn();
    m_oGrid.vDraw();
    vFollowCursor();
    vUpdateCodeLabel();
}

// The saved sort name may equal the column under the cursor; vToggleSort still sorts, and does not
// clear, as long as the sort index is empty. iRun therefore calls this once, before any other
// sort.
void C_SubsMixQuoManager::vRestoreHandSort() {
    // SPACE to the grid: its column event sorts by the column under the
    // column cursor, whose place came back with the grid's settings.
    C_GridViewEntity* e = pEntity();
    if (!e) return;
    N_GUI::T_GuiEvent ev;
    ev.iKind = N_GUI::GUI_EVENT_KEY;
    ev.iCode = KEY_SPACE;
    e->vOnKey(&ev);
}

void C_SubsMixQuoManager::vSwitchAutoSort() {
    if (m_bAutoSort) {
        // With both flags off and the item set to the name column, vResort reaches one of the two
        // branches that clear the sort index, so the list returns to its unsorted order.
        m_bAutoSort = m_bSorted = false;
        m_strSortItem = "名稱";
        vResort();
        return;
    }
    vBeep();
    vBeep();
    m_strSortItem = m_strAutoSortItem;
    // The flags are set before vResort so that vToggleSort takes its automatic branch. In the
    // other branch, an item that is already sorted would be unsorted instead.
    m_bAutoSort = m_bSorted = true;
    vResort();
    // The clock is read after the beeps and the sort, so the first period is a full one.
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_uSortLast = dwNow;
    m_uSortDue = dwNow + static_cast<uint32_t>(m_iSortInterval);
}

void C_SubsMixQuoManager::vAutoSortStep() {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // The tests come before any work, so most timer passes end here. The period starts again after
    // each sort.
    if (!m_bAutoSort || !bWindowPassed(dwNow, m_uSortLast, m_uSortDue)) return;
    vToggleSort(std::string(m_strSortItem));
    vSetTitleColumn();
    // Sorting moves the rows and the title puts the cursor at the top, so grid, panels and code
    // label are brought up to date in that order.
    m_oGrid.vDraw();
    vFollowCursor();
    vUpdateCodeLabel();
    m_uSortLast = dwNow;
    m_uSortDue = dwNow + static_cast<uint32_t>(m_iSortInterval);
}

std::string C_SubsMixQuoManager::sAutoSortMenuText() {
    std::string s = "<Menu>    <Item Set='標題' BColor='暗灰'>         自 動 排 序 設 定       </Item>";
    if (std::vector<T_GridColumn>* p = m_oGrid.pGetColumns())
        for (const T_GridColumn& c : *p) {
            // The header comes from the saved grid settings: escaped for
            // the menu text and bounded like the line it goes into.
            const std::string h = N_PopMenu::sMenuEscape(sSubsMixQuoScreenCut(c.HeaderText, 40));
            char sz[200];
            // Four bytes are two Big5 characters. These short headings get other padding than the
            // longer ones, so that the text behind them lines up in the menu.
            if (c.HeaderText.size() == 4)
                std::snprintf(sz, sizeof sz, "<Item Return='%s'\tHotKey=''>     %7s       排  序    </Item>", h.c_str(),
                              h.c_str());
            else
                std::snprintf(sz, sizeof sz, "<Item Return='%s'\tHotKey=''>     %6s    排  序    </Item>", h.c_str(),
                              h.c_str());
            s += sz;
        }
    return s + "</Menu>";
}

void C_SubsMixQuoManager::vChooseAutoSortColumn() {
    N_PopMenu::T_PopMenuCall call(sAutoSortMenuText());
    call.m_iPreselected = 1;
    // Leaving the menu without a choice changes neither the column nor the sort state.
    if (!call.bRun(0, 0, "游標頁循環") || call.m_sReturn.empty()) return;
    m_strAutoSortItem = call.m_sReturn;
    // Choosing a column also turns automatic sorting on and sorts at once; the flags are set first
    // for the same reason as in vSwitchAutoSort.
    m_strSortItem = m_strAutoSortItem;
    m_bAutoSort = m_bSorted = true;
    vResort();
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_uSortLast = dwNow;
    m_uSortDue = dwNow + static_cast<uint32_t>(m_iSortInterval);
}

void C_SubsMixQuoManager::vSetSortTime() {
    N_DialogBoxes::C_SetTimeDialog d(N_DialogBoxes::C_SetTimeDialog::kSortSeconds);
    // The dialog works in seconds: a period of 5000 is shown as 5. An entry of 99 comes back as
    // 32000 and an entry without a number as the default.
    d.vSetValue(m_iSortInterval / 1000);
    if (!d.bDoModal()) return;
    // The edit text itself, parsed in 64 bits: a huge number saturates
    // instead of wrapping into some other period.
    m_iSortInterval = iSortIntervalFromSeconds(llParseSeconds(d.m_tEdit.sGetText()));
    // The running period is replaced, so a shorter time takes effect from now and not after the
    // old one has ended.
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_uSortLast = dwNow;
    m_uSortDue = dwNow + static_cast<uint32_t>(m_iSortInterval);
}

// ---- keys -------------------------------------------------------------------------

std::string C_SubsMixQuoManager::sPopupMenuText() const {
    using R = N_Frame::T_HelpMenuRow;
    constexpr auto row = [](const char* pszKey, const char* pszText) { return R{pszKey, pszKey, pszText, "", " "}; };
    // A chosen row is turned into its key code and posted to the input queue, so a row added here
    // needs a key that one of the key handlers takes.
    static const R kRows[] = {
        row("ESC", "返回"),
        row("F3", "自選股票報價"),
        row("F4", "上市股票報價"),
        row("A_F2", "台指期貨報價"),
        row("A_F3", "上櫃股票報價"),
        row("A_F7", "國際重要指數"),
        row("C_F2", "興櫃股票報價"),
        row("C_F8", "國際商品報價"),
        row("C_F9", "期貨價差商品報價"),
        row("C_F10", "國際指數報價"),
        row("S_F3", "黃金操盤畫面"),
        row("F8", "日線技術分析"),
        row("F9", "分線技術分析"),
        row("F2", "大盤走勢"),
        row("F5", "九/十九大類股走勢"),
        row("F6", "大盤分時明細"),
        row("F7", "潮汐分析圖"),
        N_Frame::oHelpSeparator("", N_Frame::E_HelpMenuRow::SeparatorShut),
        row("A_D", "畫面資訊列切換"),
        row("C_TAB", "切換主操作視窗"),
        row("-", "報價欄位設定"),
        row("DEL", "自動翻頁開關"),
        row("S_DEL", "翻頁時間設定"),
        row("S", "自動排序功能切換"),
        row("C_S", "自動排序方式設定"),
        row("C_T", "自動排序時間設定"),
        row("F10", "權證資訊設定"),
        row("C_B", "即時資料補送"),
        row("ENTER", "進入走勢圖"),
        row("Z", "股票類股資訊"),
        row("~", "全部權證"),
    };
    return N_Frame::sHelpMenuText(kRows, false);
}

// Makes the row the shuttle's current stock, which the screen opened next works with. Without a
// shuttle nothing happens.
void C_SubsMixQuoManager::vMakeCurrent(const T_SubsQuoRow& r) {
    if (!m_pShuttle) return;
    m_pShuttle->m_wMarketWord = 0;
    T_CommodityLocator loc;
    loc.vSetKey(r.m_tKey);
    m_pShuttle->iSetCurStockKey(loc);
}

// The list: its lower line, font, page turning, detail and the grid's own keys.
int32_t C_SubsMixQuoManager::iOnListKey(int32_t k) {
    // In the four handlers iOnScreenKey asks in turn, kKeyNotTaken passes the key on, 0 stays on
    // this screen and a positive value is the next screen's code.
    switch (k) {
        case 0: case KEY_CHAR_EVENT: case MOUSE_MOVE: return 0;
        case 'L':
            // Steps through the six flags, 5 going back to 0. The whole screen is laid out again
            // because the flag changes how much height the frame takes.
            m_iLowerFlag = (m_iLowerFlag + 1) % 6;
            vRelayout();
            return 0;
        case 'U':
            if (iRunFontSizeDialog(5, 2, 0)) {
                m_iFontSize = iGetFontSize();
                if (C_GridViewEntity* e = pEntity()) e->vSetAttribute("字型大小", m_iFontSize);
                m_oGrid.vDraw();
            }
            return 0;
        case KEY_DEL: vTogglePageCycle(); return 0;
        case KEY_SHIFT | KEY_DEL:  // S_DEL
            m_oPageCycle.vInit();
            return 0;
        case kAltD:
            // The grid takes the focus before the panels can disappear. vFollowCursor then binds
            // the panels, which were not kept up to date in the full grid, before the screen is
            // painted.
            m_oGrid.vSetFocus(true);
            m_iShowMode = m_iShowMode == 0 ? 1 : 0;
            if (m_iShowMode == 1) vFollowCursor();
            vRelayout();
            return 0;
        case kRedrawRequest:
            vLayout();
            vRedrawPanels();
            return 0;
        // The grid's own keys never open the typed-code entry.
        case KEY_SPACE: case 'S': case '-': case kKeyTilde: case kKeyBackquote: return 0;
        default: break;
    }
    return kKeyNotTaken;
}

// The keys that lead to another screen, most of them with the cursor row.
int32_t C_SubsMixQuoManager::iOnLeaveKey(int32_t k) {
    T_SubsQuoRow* pRow = pCursorRow();
    const int32_t qt = iQuoteType();
    auto toTrend = [&](int32_t iCode) -> int32_t {
        // Without a cursor row the key is swallowed and the screen stays.
        if (!pRow) return 0;
        vSetQuoType(qt);
        // An interface row is a market index: its trend and charts are the
        // weighted index's.
        if (pRow->m_bInterface) {
            if (m_pShuttle) m_pShuttle->iSetCurStockKey(T_CommodityLocator(0, "1000"));
            // For an interface row, code 145 is replaced by the market trend; other codes are
            // returned unchanged and open on the index set above.
            return iCode == 145 ? SCREEN_MARKET_TREND : iCode;
        }
        vMakeCurrent(*pRow);
        return iCode;
    };
    switch (k) {
        case KEY_ENTER: return toTrend(SCREEN_STOCK_TICK);
        case KEY_ESC:
        case kClosing:
            if (m_pShuttle) m_pShuttle->m_wMarketWord = 0;
            vSetQuoType(qt);
            // Goes back to the sector quotes when the shuttle is in a sector mode, otherwise to
            // the start screen.
            return m_pShuttle && m_pShuttle->m_iSectorMode != 0 ? SCREEN_SECTOR_QUOTES : SCREEN_START;
        case 'Z': {
            if (!pRow || !m_pShuttle) return 0;
            vMakeCurrent(*pRow);
            if (m_pShuttle->rActive().m_iCount <= 0) return 0;
            T_CommodityLocator tChosen;
            int32_t iCategory = 0;
            // The panel answers with a code: 142 and 155 are passed on as screens, 145 is a chosen
            // stock and 144 a chosen category. Anything else returns to this screen, which has to
            // be painted again.
            const int32_t r = vDrawStockInfoPanel(m_pShuttle->m_CurStock.tKey.wCode(),
                                                  m_pShuttle->m_CurStock.tKey.wKind(), tChosen, iCategory);
            if (r == 142 || r == 155) return r;
            if (r == 145) {
                m_pShuttle->iSetCurStockKey(tChosen);
                return SCREEN_STOCK_TICK;
            }
            if (r == 144) {
                m_pShuttle->rActive().m_iCategory = iCategory;
                m_pShuttle->iSetListType(6);
                return SCREEN_QUOTE_MAIN;
            }
            vRelayout();
            return 0;
        }
        case KEY_F2: vSetQuoType(qt); return SCREEN_MARKET_TREND;                            // F2
        case KEY_F4: vSetQuoType(1); return SCREEN_QUOTE_MAIN;                             // F4
        case KEY_F5: vSetQuoType(qt); return SCREEN_SECTOR_TREND;                            // F5
        case KEY_F6: vSetQuoType(qt); return SCREEN_MARKET_DETAIL;                            // F6
        case KEY_F7: vSetQuoType(qt); return SCREEN_WAVE_ANALYSIS;                            // F7
        case KEY_F8: return toTrend(SCREEN_DAY_CHART);                                    // F8
        case KEY_F9: return toTrend(SCREEN_MINUTE_CHART);                                    // F9
        case KEY_SHIFT | KEY_F3: vSetQuoType(26); return SCREEN_SCREENED_QUOTE_BOARD;                            // S_F3
        case KEY_F3: {                                                       // F3
            C_ReadWrite_SCREEN t;
            t.bReadSetting();
            const int32_t q = N_Frame::iSelectUserStockList(t.iGetUserStockItem());
            // Without a chosen list the stored quote type stays as it was read, but the quote main
            // screen is opened all the same.
            if (q > 0) t.bSetQuoType(static_cast<uint8_t>(q));
            t.bSaveSetting();
            return SCREEN_QUOTE_MAIN;
        }
        default: break;
    }
    return kKeyNotTaken;
}

// The keys that leave for the quote main screen's other lists and markets.
int32_t C_SubsMixQuoManager::iOnQuoteTypeKey(int32_t k) {
    const int32_t qt = iQuoteType();
    switch (k) {
        case KEY_CTRL | KEY_F2: vSetQuoType(12); return SCREEN_QUOTE_MAIN;                            // C_F2
        case KEY_CTRL | KEY_F3: vSetQuoType(3); return SCREEN_QUOTE_MAIN;                             // C_F3
        case KEY_CTRL | KEY_F8: vSetQuoType(16); return SCREEN_QUOTE_MAIN;                            // C_F8
        case KEY_CTRL | KEY_F9: vSetQuoType(18); return SCREEN_SPREAD_QUOTE_LIST;                            // C_F9
        case KEY_CTRL | KEY_F10: vSetQuoType(23); return SCREEN_INTERNATIONAL_QUOTE_LIST;                            // C_F10
        // The futures mode is set along with the type: 0 with type 4 here, 1 with type 46 for
        // A_F6.
        case KEY_ALT | KEY_F2: if (m_pShuttle) m_pShuttle->m_iFutMode = 0; vSetQuoType(4); return SCREEN_QUOTE_MAIN;   // A_F2
        case KEY_ALT | KEY_F3: vSetQuoType(2); return SCREEN_QUOTE_MAIN;                            // A_F3
        case KEY_ALT | KEY_F6: if (m_pShuttle) m_pShuttle->m_iFutMode = 1; vSetQuoType(46); return SCREEN_QUOTE_MAIN;  // A_F6
        case KEY_ALT | KEY_F7: vSetQuoType(qt); return SCREEN_INTERNATIONAL_INDICES;                           // A_F7
        default: break;
    }
    return kKeyNotTaken;
}

// The web pages and the news.
int32_t C_SubsMixQuoManager::iOnServiceKey(int32_t k) {
    switch (k) {
        case KEY_SHIFT | KEY_F11: {                                                       // S_F11
            char sz[100] = {};
            // Without a valid commodity the code stays empty and the pages are opened with an
            // empty code.
            if (m_pCommodity && m_pCommodity->bIsValid()) {
                const std::string c = sSubsMixQuoScreenCut(m_pCommodity->sGetCode(), 99);
                std::memcpy(sz, c.data(), c.size());
                bMakeDisplayCode(sz, 16);
            }
            N_Frame::vOpenWebPage("基本分析", sz);
            N_Frame::bOpenBrowserWindow("基本分析", sz);
            return SCREEN_WARRANT_QUOTE;
        }
        case KEY_CTRL | 'I':                                                         // C_I
            N_Frame::bRunServiceKey(KEY_CTRL | 'I');
            N_Frame::bOpenBrowserWindow("產業總覽(加值功能)", "");
            return SCREEN_WARRANT_QUOTE;
        case KEY_CTRL | 'N':                                                         // C_N
            N_Frame::bRunServiceKey(k);
            vRelayout();
            return 0;
        default: break;
    }
    return kKeyNotTaken;
}

int32_t C_SubsMixQuoManager::iOnScreenKey(N_GUI::T_GuiEvent& ev) {
    const int32_t k = ev.iCode;
    // The first handler that takes the key decides. A new key belongs in exactly one of them, or
    // the earlier one hides the later.
    for (const auto pfn : {&C_SubsMixQuoManager::iOnListKey, &C_SubsMixQuoManager::iOnLeaveKey, &C_SubsMixQuoManager::iOnQuoteTypeKey, &C_SubsMixQuoManager::iOnServiceKey})
        if (const int32_t r = (this->*pfn)(k); r != kKeyNotTaken) return r;
    T_SubsQuoRow* pRow = pCursorRow();
    const int32_t qt = iQuoteType();
    // Only a digit or a point, and only with a shuttle, gets past here and opens the typed-code
    // entry. All else stays on this screen.
    if (k < '0' || k > '9' || !m_pShuttle) {
        if (k != '.' || !m_pShuttle) return 0;
    }
    C_ShuttleKeyinNavigator nav(*m_pShuttle);
    N_Frame::C_KeyinID box;
    T_StockInfoKeys tFound;
    int n = 0;
    int r = N_Frame::iKeyInCommodity(box, k, &nav, tFound, n, pRow ? pRow->m_tKey : T_StockInfoKeys());
    // Results 301 to 400 are the user sectors 0 to 99: 301 loads KINDST0.DAT and 400 loads
    // KINDST99.DAT. The active list is cleared before the load, so entries of the old list do not
    // remain.
    if (r >= 301 && r <= 400) {
        // A user sector: its file becomes the navigator's list (kind 33).
        C_StockList& l = m_pShuttle->rActive();
        l.vClear();
        char sz[32];
        std::snprintf(sz, sizeof sz, "KINDST%d.DAT", r - 301);
        l.bLoadFile(sz, true);
        l.m_iCurIndex = 0;
        l.m_iCategory = r - 301;
        l.m_iListType = 33;
        vBroadcastLink();
        vSetQuoType(33);
        return SCREEN_QUOTE_MAIN;
    }
    // The call and put warrant categories switch this list in place.
    if (n == 3 && box.m_sText == "007") r = 160;
    if (n == 3 && box.m_sText == "008") r = 161;
    if (r < 1) {
        // An entry that found nothing leaves for the quote main screen with type 6 when n is 1 to
        // 3. Otherwise the picture is restored and the screen stays.
        if (n < 1 || n > 3) {
            vRedrawPanels();
            return 0;
        }
        vSetQuoType(6);
        return SCREEN_QUOTE_MAIN;
    }
    if (r == 160 || r == 161) {
        vBroadcastLink();
        iBugOut(0, r == 160 ? "KeyInID到007認購權證" : "KeyInID到008認售權證");
        // Same order as for any new selection: unregister under the old mode, cursor to the top,
        // load, then register under the new mode.
        vUnregister();
        vSetCursorTop();
        vShowWarrantCategory(r == 160 ? "007" : "008");
        vRegister();
        return 0;
    }
    vBroadcastLink();
    vSetQuoType(qt);
    return r;
}

int32_t C_SubsMixQuoManager::iOnGridKey(N_GUI::T_GuiEvent& ev) {
    // The grid has already handled the event itself when this runs, so the cursor position read
    // here is the new one.
    switch (ev.iCode) {
        case KEY_SPACE:
            // The grid has just sorted by the column under its cursor. Turning automatic sorting
            // off keeps that order as a sort by hand, and the title's background goes from 8 to 1.
            m_bAutoSort = false;
            vSetTitleColumn();
            vDrawGridFrame(12);
            m_oGrid.vDraw();
            break;
        case 'S': vSwitchAutoSort(); break;
        case '-': {
            const int32_t r = N_GridViewSet::iRunGridViewSetDialog(m_oGrid, m_oData, false, 0, "");
            // Result 2 asks for the default columns; both 0 and 2 need the title column rebuilt
            // and the screen repainted.
            if (r == 0 || r == 2) {
                vSetTitleColumn();
                if (r == 2) vSetDefaultColumns();
                vRedrawPanels();
            }
            break;
        }
        case kKeyTilde:
        case kKeyBackquote:
            vUnregister();
            vSetCursorTop();
            vShowAllWarrants();
            vRegister();
            break;
        case KEY_PGUP: case KEY_PGDN: case KEY_CTRL | KEY_END: case KEY_CTRL | KEY_HOME: case MOUSE_WHEEL_UP: case MOUSE_WHEEL_DOWN:
            vFollowCursor();
            vUpdateCodeLabel();
            vBroadcastLink();
            // These moves can bring other rows into view, so their records are queued. The single
            // steps below leave the waiting list and its clock alone.
            vCollectRowsInView();
            break;
        case KEY_END: case KEY_HOME: case KEY_UP: case KEY_DOWN: case MOUSE_LBUTTON_DOWN:
            vFollowCursor();
            vUpdateCodeLabel();
            vBroadcastLink();
            break;
        case KEY_F1:
        case MOUSE_RBUTTON_DOWN: {
            vBroadcastLink();
            N_PopMenu::T_PopMenuCall call(sPopupMenuText());
            // The choice is posted as a key and handled on a later pass of the loop, so it runs
            // through the same path as a real key press and not from inside this handler.
            if (call.bRun(2, 0, nullptr) && call.m_iKeyCode) bPostKey(call.m_iKeyCode, 0);
            vRedrawPanels();
            break;
        }
        case KEY_F10: vRunSelectionDialog(); break;  // F10
        case kCtrlTab: m_oTickChart.vSetFocus(true); break;
        case kSubsMixQuoScreenCtrlB:
            if (T_SubsQuoRow* r = pCursorRow()) {
                T_CommodityLocator loc;
                loc.vSetKey(r->m_tKey);
                // Asks for the cursor row's record at once, whether or not the row is already
                // marked and without the one-second wait.
                N_Feed::vReqCurStatus(loc);
            }
            break;
        case kCtrlS: vChooseAutoSortColumn(); break;
        case kCtrlT: vSetSortTime(); break;
        default: break;
    }
    return 0;
}

void C_SubsMixQuoManager::vTogglePageCycle() {
    m_oPageCycle.vToggle();
    vShowErrorMessage(0, m_oPageCycle.m_bOn ? "自動翻頁開啟" : "自動翻頁關閉", 1.0f);
}

int32_t C_SubsMixQuoManager::iOnPanelKey(N_GUI::T_GuiEvent& ev, bool bChart) {
    switch (ev.iCode) {
        case KEY_PGUP:
        case KEY_PGDN: {
            // Page turning is switched off, since it would move the cursor away from the row being
            // followed in the panel.
            if (m_oPageCycle.m_bOn) vTogglePageCycle();
            N_GUI::T_GuiEvent e = ev;
            // In the panels the page keys move the grid cursor by one row, so the panels step
            // through the warrants while keeping the focus.
            e.iCode = ev.iCode == KEY_PGUP ? KEY_UP : KEY_DOWN;
            if (C_GridViewEntity* g = pEntity()) g->vOnKey(&e);
            vFollowCursor();
            vUpdateCodeLabel();
            break;
        }
        case kCtrlTab:
            // CTRL-TAB goes round from grid to chart to facts panel and back to the grid.
            if (bChart) m_oBasicInfo.vSetFocus(true);
            else m_oGrid.vSetFocus(true);
            break;
        default: break;
    }
    return 0;
}

int32_t C_SubsMixQuoManager::iOnMouse(N_GUI::T_GuiEvent& ev) {
    if (ev.iCode != MOUSE_LBUTTON_DBLCLK) return 0;
    // A positive hit is the screen code of a strip in the frame, 0 is the news row and a negative
    // value is outside the strips.
    const int h = m_oFrame.iHitTest(ev.iX, ev.iY);
    if (h > 0) {
        vSetQuoType(iQuoteType());
        return h;
    }
    if (h == 0) {  // the news row: as C_N, the news viewer
        N_GUI::T_GuiEvent e = ev;
        e.iKind = N_GUI::GUI_EVENT_KEY;
        e.iCode = KEY_CTRL | 'N';
        return iOnScreenKey(e);
    }
    if (m_bRowPicked) {
        N_GUI::T_GuiEvent e = ev;
        e.iKind = N_GUI::GUI_EVENT_KEY;
        e.iCode = KEY_ENTER;
        // The copy is now a key event, so iOnEvent takes its key branch and does not come back
        // here.
        return iOnEvent(e);
    }
    return 0;
}

int32_t C_SubsMixQuoManager::iOnEvent(N_GUI::T_GuiEvent& ev) {
    int32_t r = 0;
    if (ev.iKind == N_GUI::GUI_EVENT_KEY) r = iOnScreenKey(ev);
    else if (ev.iKind == N_GUI::GUI_EVENT_MOUSE) r = iOnMouse(ev);
    // A screen code ends the visit at once. The focused control gets its turn when the result is
    // 0, so the screen keys come before the panel keys.
    if (r != 0) return r;
    if (ev.iKind != N_GUI::GUI_EVENT_KEY && ev.iKind != N_GUI::GUI_EVENT_MOUSE) return 0;
    // The focus may lie on the grid or on the entity inside it; both count as the grid. Mouse
    // events come this way too, for the wheel and the buttons.
    if (m_pFocus == &m_oGrid || (m_pFocus && m_pFocus == pEntity())) return iOnGridKey(ev);
    if (m_pFocus == &m_oTickChart) return iOnTickChartKey(ev);
    if (m_pFocus == &m_oBasicInfo) return iOnBasicInfoKey(ev);
    return 0;
}

void C_SubsMixQuoManager::vOnTimers() {
    m_oFrame.bUpdate(0);
    // At most one notice is handled on each pass, and it is removed after its text has been
    // copied.
    if (m_oReload.bHasMessage()) {
        vTakeReloadNotice(sSubsMixQuoScreenFront(m_oReload));
        m_oReload.vPopFront();
    }
    vAutoSortStep();
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (m_oPageCycle.m_bOn && bCountdownExpired(dwNow, m_oPageCycle.m_uStart, m_oPageCycle.m_uDue)) {
        // The saved period is read when the countdown first runs out, and before the next due time
        // is worked out from it.
        if (!m_bPageCycleLoaded) {
            bLoadPageCycleSettings(m_oPageCycle);
            m_bPageCycleLoaded = true;
        }
        m_oPageCycle.m_uStart = dwNow;
        m_oPageCycle.m_uDue = dwNow + static_cast<uint32_t>(m_oPageCycle.m_iPeriod);
        N_GUI::T_GuiEvent e;
        e.iKind = N_GUI::GUI_EVENT_KEY;
        e.iCode = KEY_PGDN;
        // The key goes to the grid first to move the page and then to iOnGridKey, the same order
        // as a real key, so panels, code label and pending rows follow the new page.
        if (C_GridViewEntity* g = pEntity()) g->vOnKey(&e);
        iOnGridKey(e);
    }
    bRequestStep();
    static const char* const pszDump = std::getenv("TWQUOTE_CELL_DUMP");
    // The unsigned difference stays right when the tick count wraps. The environment variable is
    // read once, so changing it later has no effect on a running program.
    if (pszDump && *pszDump && dwNow - m_dwCellDump >= 1000) {
        m_dwCellDump = dwNow;
        vDumpCells(std::string(pszDump) + ".mixquo");
    }
}

void C_SubsMixQuoManager::vDumpCells(const std::string& sPath) {
    // The text is written under a temporary name and gets its final name after the file is closed,
    // so a reader of the final name does not meet a half-written table.
    const std::string sTemp = sPath + ".tmp";
    std::FILE* f = std::fopen(sTemp.c_str(), "wb");
    if (!f) return;
    std::vector<std::string> vNames;
    if (C_GridViewEntity* e = pEntity()) vNames.push_back(e->m_tLeaderColumn.DataBinding);
    if (std::vector<T_GridColumn>* p = m_oGrid.pGetColumns())
        for (const T_GridColumn& c : *p) vNames.push_back(c.DataBinding);
    vNames.push_back("代 碼");
    // The title column is listed by its visible heading, which shows the sort state, and the
    // others by their bindings. That is why the loop starts at 1.
    if (C_GridViewEntity* e = pEntity()) std::fprintf(f, "%s\t", e->m_tLeaderColumn.HeaderText.c_str());
    for (size_t i = 1; i < vNames.size(); ++i) std::fprintf(f, "%s\t", vNames[i].c_str());
    std::fputc('\n', f);
    for (int32_t i = 0; i < m_oData.iGetRowCount(); ++i) {
        void* pRow = m_oData.pGetRow(i);
        if (!pRow) continue;
        for (const std::string& s : vNames) {
            T_CellInfo cell;
            if (C_GridView::I_Item* p = m_oData.pFindItem(s)) p->vGetCellInfo(pRow, &cell, false);
            bool bCompact = false;
            for (char ch : cell.strData) {
                // Bytes 0x10 to 0x19 are the small decimal digits of a price. A point is written
                // before the first of a run and 0x20 is added to each, so '1' '2' 0x15 0x10 comes
                // out as 12.50.
                const bool b = ch >= 0x10 && ch <= 0x19;
                if (b && !bCompact) std::fputc('.', f);
                bCompact = b;
                std::fputc(b ? ch + 0x20 : ch, f);
            }
            std::fputc('\t', f);
        }
        std::fputc('\n', f);
    }
    std::fclose(f);
    std::rename(sTemp.c_str(), sPath.c_str());
}

int32_t C_SubsMixQuoManager::iRun() {
    // One run belongs to one constructed manager: the rows were loaded by the constructor and are
    // released at the end of this method.
    vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    vSetFillStyle(1, 0);
    vDrawBar(m_iWorkX, m_iWorkY, m_iWorkX + m_iWorkW - 1, m_iWorkY + m_iWorkH - 1);
    N_TRANS_SUBS::rSubsInfoList().bApplyReloadRule();
    vFollowCursor();
    vRedrawPanels();
    m_oFrame.bUpdate(0);
    m_oGrid.vSetFocus(true);
    vBroadcastLink();
    vRegister();
    // The rows queued by the first selection get a fresh wait that starts with the visit, not with
    // the construction.
    const uint32_t dwStart = N_Platform::dwGetTickCount();
    m_uPendingLast = dwStart;
    m_uPendingDue = dwStart + 1000;
    m_oReload.iOpenListener("需要重新Reload的Kernel");
    // A sort by hand is brought back through the grid's column cursor. An automatic one sorts by
    // its saved name directly and starts its period now.
    if (m_bSorted && !m_bAutoSort) {
        vRestoreHandSort();
    } else if (m_bAutoSort) {
        m_oData.bSortByColumn(m_strSortItem);
        m_uSortLast = dwStart;
        m_uSortDue = dwStart + static_cast<uint32_t>(m_iSortInterval);
    }
    iBugOut(0, "[權證綜合報價]模式[%d]商品[%d]筆", m_iGoodsMode, m_oData.iGetRowCount());
    int32_t iResult = 0;
    while (iResult <= 0) {
        N_GUI::T_GuiEvent ev = N_GUI::vGetEvent();
        // An event without a code means there was no input, and only then may a scripted key be
        // offered.
        if (ev.iCode == 0) bOfferScriptedKey();
        // The controls see the event before iOnEvent does; the handlers for cursor moves depend on
        // this order.
        bDispatchEvent(&ev);
        iResult = iOnEvent(ev);
        // An exit request wins over whatever the event returned. The timers are skipped once a
        // code has been set.
        if (rKeyFilterHooks().bCheckExitRequest()) iResult = 101;
        if (iResult <= 0) vOnTimers();
    }
    // The push keys and the row order are both taken from m_oData, so unregistering and handing
    // the order to the shuttle must come before the rows are released.
    vUnregister();
    vSyncShuttleList();
    vSaveSettings();
    m_oData.vReleaseRows();
    m_oReload.vClose();
    return iResult;
}

}  // namespace N_SUBS_MixQuo
