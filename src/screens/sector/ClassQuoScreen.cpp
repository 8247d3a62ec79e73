#include "screens/sector/ClassQuoScreen.h"

#include "display/DrawApi.h"
#include "display/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "foundation/BugOut.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "platform/Big5.h"
#include "lists/StockList.h"
#include "platform/Clock.h"
#include "screens/quote/QuoteMain.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/SystemConfig.h"
#include "shell/AppAccessors.h"
#include "shell/ScreenEntries.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace N_ClassQuo {

using N_GUI::T_GuiEvent;
using N_GUI::N_Controls::C_GridViewEntity;
using N_GUI::N_Controls::T_GridColumn;

namespace {

constexpr int32_t kKeyEsc = 27;
constexpr int32_t kScreenQuoteMain = 144;

// The default columns of the category grid: title, width in half-width characters.
struct T_DefaultColumn {
    const char* pszTitle;
    int32_t iWidth;
    int32_t iStyle;
};
// The category grid's columns after its leader column 名稱.
constexpr T_DefaultColumn kColumns[] = {{"代碼", 6, 0},   {"漲跌", 7, 1},   {"漲跌幅", 8, 1},
                                        {"振幅", 7, 1},   {"總量", 9, 1},   {"創今高", 8, 1},
                                        {"破今低", 8, 1}, {"買賣氣", 8, 1}, {"估昨比", 8, 1}};
// The stock grids' columns until their saved layouts are read.
constexpr T_DefaultColumn kKindColumns[] = {{"代碼", 6, 0}, {"成交", 7, 1}, {"漲跌", 7, 1},
                                            {"漲幅", 8, 1}, {"總量", 7, 1}, {"買進", 7, 1}, {"賣出", 7, 1},
                                            {"最高", 7, 1}, {"最低", 7, 1}, {"昨收", 7, 1}, {"狀態", 12, 0}};

void vSetColumns(N_GUI::N_Controls::C_GridView& grid, const T_DefaultColumn* p, size_t n) {
    std::vector<T_GridColumn>& cols = *grid.pGetColumns();
    cols.clear();
    for (size_t i = 0; i < n; ++i) {
        T_GridColumn col;
        col.vSet(p[i].pszTitle, p[i].pszTitle, p[i].iWidth, p[i].iStyle);
        cols.push_back(col);
    }
}

void vGridOptions(N_GUI::N_Controls::C_GridView& grid, N_GUI::N_Controls::C_GridView::I_Data* pData) {
    if (C_GridViewEntity* e = grid.m_pEntity.get()) {
        e->vSetOption("顯示標題游標");
        e->vSetOption("顯示游標");
        e->vSetAttribute("欄位間隔比例(%)", 10);
        e->vSetDataSource(pData);
        e->m_tState.bUseLeaderColumn = 1;
    }
}

// A leader column 名稱 with its header and fill.
T_GridColumn tLeader(const std::string& sHeader, int32_t iWidth, int32_t iStyle, int32_t iBack) {
    T_GridColumn c;
    c.vSet(sHeader, "名稱", iWidth, iStyle);
    c.ColorFront1 = 15;
    c.ColorFront2 = 0;
    c.ColorBack1 = iBack;
    c.ColorBack2 = 0;
    return c;
}

// Two nested rectangles of a pane in a colour.
void vOutline(int x1, int y1, int x2, int y2, int iColour) {
    vDrawRectangleColor(x1, y1, x2, y2, iColour);
    vDrawRectangleColor(x1 + 1, y1 + 1, x2 - 1, y2 - 1, iColour);
}

}  // namespace

namespace {

std::unique_ptr<C_SystemClassQuoData> pClassSource(int32_t iKind, I_ClassMembers* pMembers) {
    if (iKind == C_ClassQuoMain::kUserKind)
        return std::make_unique<C_UserClassQuoData>(iGetCurrentScreenIndex(), tClassQuoSettingsFromConfig(),
                                                    std::string(), pMembers);
    return std::make_unique<C_SystemClassQuoData>(iGetCurrentScreenIndex(), tClassQuoSettingsFromConfig(),
                                                  std::string(), pMembers);
}

const char* const kKernelReloads[] = {"台灣櫃檯", "台灣上市", "台灣權證",
                                      // The OTC kernel names itself so: both forms rebuild.
                                      "台灣上櫃"};

constexpr const char* kKindLinkChannel = "分類股連動機制";

// A category number as the linkage writes it: digits only.
bool bStrictNumber(const std::string& s, int32_t& n) {
    if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    n = std::atoi(s.c_str());
    return true;
}

std::vector<std::string> vSplit(const std::string& s) {
    std::vector<std::string> v(1);
    for (char c : s)
        if (c == ',') v.emplace_back();
        else v.back() += c;
    return v;
}

std::string sFront(N_System::N_Channel::C_Channel& ch) {
    const unsigned char* p = ch.pFrontData();
    const int n = ch.iFrontSize();
    return p && n > 0 ? std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), size_t(n)))
                      : std::string();
}

}  // namespace

C_ClassQuoMain::C_ClassQuoMain(C_SHUTTLE* pShuttle, I_ClassMembers* pMembers, int32_t iKind)
    : m_iKind(iKind == kUserKind ? kUserKind : kSystemKind),
      m_pShuttle(pShuttle),
      m_pClassData(pClassSource(m_iKind, pMembers)),
      m_pKindData(std::make_unique<C_SystemKindQuoData>(
          m_pClassData.get(), pMembers ? pMembers : m_iKind == kUserKind ? &rUserSectorMembers() : nullptr)) {
    m_oKernelReload.iOpenListener("需要重新Reload的Kernel");
    m_oUserReload.iOpenListener("需要重新Reload的自設類股");
    m_oKindLink.iOpenListener(kKindLinkChannel);
    vGridOptions(m_oClassGrid, m_pClassData.get());
    vSetColumns(m_oClassGrid, kColumns, std::size(kColumns));
    vGridOptions(m_oKindGrid, m_pKindData.get());
    vSetColumns(m_oKindGrid, kKindColumns, std::size(kKindColumns));
    vAddControl(&m_oClassGrid);
    vSetClassTitleColumn();
    m_oKindGrid.vSetLeaderColumn(tLeader("系統分類股", m_iNameColumnWidth, m_iNameColumnStyle, 6));
}

void C_ClassQuoMain::vSetClassTitleColumn() {
    const std::string sPrefix = m_iKind == kUserKind ? "自設 " : "系統 ";
    T_GridColumn c;
    if (m_byClassAutoOn && m_sClassAutoTitle != "名稱") {
        c = tLeader(sPrefix + m_sClassAutoTitle, m_iClassColumnWidth, m_iClassColumnStyle, 8);
    } else if (m_byClassSortOn && m_sClassSortTitle != "名稱") {
        c = tLeader(sPrefix + m_sClassSortTitle, m_iClassColumnWidth, m_iClassColumnStyle, 1);
    } else {
        c = tLeader(m_iKind == kUserKind ? "自設分類股" : "系統分類股", m_iClassColumnWidth, m_iClassColumnStyle, 6);
        m_byClassAutoOn = m_byClassSortOn = 0;
    }
    m_oClassGrid.vSetLeaderColumn(c);
    if (m_oClassGrid.m_pEntity) m_oClassGrid.m_pEntity->bNeedLayout = 1;
}

void C_ClassQuoMain::vSetKindTitleColumn() {
    T_GridColumn c;
    if (m_byKindAutoOn && m_sKindAutoTitle != "名稱") {
        c = tLeader(m_sKindAutoTitle == "總量" ? "成交量" : m_sKindAutoTitle, m_iNameColumnWidth, m_iNameColumnStyle, 8);
    } else if (m_byKindSortOn && m_sKindSortTitle != "名稱") {
        c = tLeader(m_sKindSortTitle, m_iNameColumnWidth, m_iNameColumnStyle, 1);
    } else {
        const int32_t p = iCursor(m_oClassGrid);
        std::string sHeader;
        if (p < 0) {
            sHeader = "自設類";
        } else {
            const T_ClassQuoRow* r = static_cast<const T_ClassQuoRow*>(m_pClassData->pGetRow(p));
            // No such row: the leader column stays as it was.
            if (!r) return;
            sHeader.assign(r->name, strnlen(r->name, sizeof r->name));
            if (sHeader == "自設分類股") sHeader = "自設類";
        }
        c = tLeader(sHeader, m_iNameColumnWidth, m_iNameColumnStyle, 6);
    }
    m_oKindGrid.vSetLeaderColumn(c);
    if (m_oKindGrid.m_pEntity) m_oKindGrid.m_pEntity->bNeedLayout = 1;
}

void C_ClassQuoMain::vSortClassByTitle(const std::string& sTitle) {
    if (sTitle == "名稱" || m_pKindData->iGetRowCount() == 0) return;
    if (sTitle == m_sClassSortTitle && m_byClassSortOn && !m_pClassData->m_aSortIndex.empty()) {
        m_byClassAscending = m_byClassAscending ? 0 : 1;
    } else {
        m_byClassSortOn = 1;
        m_byClassAutoOn = 0;
        m_byClassAscending = 1;
        m_pClassData->m_aSortIndex.clear();
        m_sClassSortTitle = sTitle;
    }
    vSortClassRows(*m_pClassData, m_sClassSortTitle, m_byClassSortOn, m_byClassAscending);
    vSetClassTitleColumn();
    m_oClassGrid.vDraw();
}

int32_t C_ClassQuoMain::iOpenClassInQuote() {
    const int32_t iSector = iCursorSector();
    if (iSector < 0 || !m_pShuttle) return 0;
    if (m_iKind == kUserKind) {
        // The group file of the user sector becomes the navigator's list.
        C_StockList& l = m_pShuttle->rActive();
        l.vClear();
        char sz[32];
        std::snprintf(sz, sizeof sz, "KINDST%d.DAT", static_cast<int>(iSector));
        l.bLoadFile(sz, true);
        l.m_iCurIndex = 0;
        m_pShuttle->iSetListType(33);
        m_pShuttle->m_iViaCQ = 2;
        C_ReadWrite_SCREEN t;
        t.bSetQuoType(33);
        t.vSetUserKindItem(static_cast<uint16_t>(iSector));
        t.bSaveSetting();
        iBugOut(0, "[C_ClassQuoMain]自設類股[%d]報價 -> 144", iSector);
        return kScreenQuoteMain;
    }
    m_pShuttle->rActive().m_iCategory = iSector;
    m_pShuttle->iSetListType(6);
    m_pShuttle->m_iViaCQ = 1;
    // The quote main screen's active block shows the sector.
    C_ReadWrite_SCREEN t;
    t.bSetQuoType(6);
    t.vSetHandle(iSector);
    t.bSaveSetting();
    iBugOut(0, "[C_ClassQuoMain]類股[%d]報價 -> 144", iSector);
    return kScreenQuoteMain;
}

C_ClassQuoMain::~C_ClassQuoMain() {
    vRemoveControl(&m_oKindGrid);
    vRemoveControl(&m_oClassGrid);
    if (m_oClassGrid.m_pEntity) m_oClassGrid.m_pEntity->vSetDataSource(nullptr);
    if (m_oKindGrid.m_pEntity) m_oKindGrid.m_pEntity->vSetDataSource(nullptr);
}

// The last pixel row above the frame's lower strips, plus the outline's margin.
int32_t C_ClassQuoMain::iContentBottom() const { return m_oFrame.m_iFrameTop + 2; }

bool C_ClassQuoMain::bKindFocused() const { return m_pFocus == &m_oKindGrid; }

void C_ClassQuoMain::vFocus(N_GUI::N_Controls::C_GridView& grid) { grid.vSetFocus(true); }

int32_t C_ClassQuoMain::iCursor(N_GUI::N_Controls::C_GridView& grid) const {
    const C_GridViewEntity* e = grid.m_pEntity.get();
    return e ? e->m_tState.iPageBegin + e->m_tState.iCursor : 0;
}

void C_ClassQuoMain::vSetCursor(N_GUI::N_Controls::C_GridView& grid, int32_t i) {
    if (C_GridViewEntity* e = grid.m_pEntity.get()) {
        e->m_tState.iPageBegin = 0;
        e->m_tState.iCursor = 0;
        if (i > 0) e->vSetCursorPosition(i);
    }
}

void C_ClassQuoMain::vSetBounds() {
    m_oFrame.vLayout();
    vLayoutClassQuo();
}

void C_ClassQuoMain::vDrawScreen() {
    vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, iGetMaxX(), iGetMaxY());
    vLayoutClassQuo();
    m_oFrame.bUpdate(1);
}

void C_ClassQuoMain::vFrameLeftPane() {
    const int32_t W = iGetScreenWidth(), B = iContentBottom(), h = (W - 1) / 2;
    vOutline(h, 0, W - 1, B - 3, 0);
    vOutline(0, 0, h - 1, B - 3, 3);
    vDrawRectangleColor(h, 0, h, B - 3, 6);
}

void C_ClassQuoMain::vFrameRightPane() {
    const int32_t W = iGetScreenWidth(), B = iContentBottom(), h = (W - 1) / 2;
    vOutline(0, 0, h - 1, B - 3, 0);
    vOutline(h, 0, W - 1, B - 3, 3);
    vDrawRectangleColor(h, 0, h, B - 3, 6);
}

void C_ClassQuoMain::vLayoutClassQuo() {
    const int32_t W = iGetScreenWidth(), B = iContentBottom(), h = (W - 1) / 2;
    vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, W - 1, B - 1);
    if (!m_bKindView) {
        m_oClassGrid.vSetRect(2, 2, W - 4, B - 8);
        m_oClassGrid.vDraw();
        vOutline(0, 0, W - 1, B - 3, 3);
        return;
    }
    if (m_iRightMode == 1) {
        m_oClassGrid.vSetRect(2, 2, h - 4, B - 8);
        m_oClassGrid.vDraw();
        m_oKindGrid.vSetRect(h + 2, 2, h - 4, B - 8);
    } else {
        // The category grid keeps its cursor behind the stock grid.
        m_oClassGrid.vSetRect(0, 0, 0, 0);
        m_oKindGrid.vSetRect(2, 2, W - 4, B - 8);
        vFocus(m_oKindGrid);
    }
    m_oKindGrid.vDraw();
    if (m_iRightMode == 1) bKindFocused() ? vFrameRightPane() : vFrameLeftPane();
}

int32_t C_ClassQuoMain::iCursorSector() {
    const int32_t p = iCursor(m_oClassGrid);
    const std::vector<int32_t>& a = m_pClassData->m_aSortIndex;
    const int32_t r = a.empty() ? p : p < static_cast<int32_t>(a.size()) ? a[size_t(p)] : -1;
    const std::vector<int32_t>& s = m_pClassData->m_aSectors;
    return r >= 0 && r < static_cast<int32_t>(s.size()) ? s[size_t(r)] : -1;
}

void C_ClassQuoMain::vSortKindByTitle(const std::string& sTitle) {
    if (m_pKindData->iGetRowCount() == 0 || sTitle == "名稱") return;
    if (sTitle == m_sKindSortTitle && m_byKindSortOn && !m_pKindData->m_vSortIndex.empty()) {
        m_byKindAscending = m_byKindAscending ? 0 : 1;
    } else {
        m_byKindSortOn = 1;
        m_byKindAscending = 1;
        m_pKindData->m_vSortIndex.clear();
        m_sKindSortTitle = sTitle;
    }
    m_pKindData->vSortByTitle(m_sKindSortTitle, m_byKindSortOn, m_byKindAscending);
    vSetKindTitleColumn();
    m_oKindGrid.vDraw();
}

void C_ClassQuoMain::vReloadKindGrids() {
    if (!m_bKindView) return;
    const int32_t p = iCursor(m_oClassGrid);
    m_pKindData->vLoadKindRows(p);
    if (m_byKindSortOn) m_pKindData->vSortByTitle(m_sKindSortTitle, m_byKindSortOn, m_byKindAscending);
    vSetCursor(m_oKindGrid, 0);
    vSetKindTitleColumn();
    iBugOut(0, "[C_ClassQuoMain]類股[%d]成分股[%d]檔", m_pKindData->m_iSectorId, m_pKindData->iGetRowCount());
    m_oKindGrid.vDraw();
    vBroadcastClass();
}

void C_ClassQuoMain::vCycleKindView() {
    bool bChanged = false;
    if (m_iRightMode == 0) {
        m_iRightMode = 1;
        bChanged = true;
        m_bKindView = 1;
    } else if (m_iRightMode == 1) {
        m_iRightMode = 2;
    } else {
        m_iRightMode = 0;
        m_bKindView = 0;
    }
    if (m_bKindView && bChanged) {
        vAddControl(&m_oKindGrid);
        vSetCursor(m_oKindGrid, 0);
    } else if (!m_bKindView) {
        vRemoveControl(&m_oKindGrid);
        vFocus(m_oClassGrid);
    }
    vLayoutClassQuo();
    if (bChanged) vReloadKindGrids();
}

int32_t C_ClassQuoMain::iHandStockOn(int32_t iScreen) {
    void* p = m_pKindData->pGetRow(iCursor(m_oKindGrid));
    if (!p || !m_pShuttle) return 0;
    const T_KindQuoRow& row = *static_cast<T_KindQuoRow*>(p);
    // The navigator steps through the grid's rows in their shown order.
    std::vector<T_StockInfoKeys> v;
    for (int32_t i = 0; i < m_pKindData->iGetRowCount(); ++i)
        if (void* q = m_pKindData->pGetRow(i)) v.push_back(static_cast<T_KindQuoRow*>(q)->tKey);
    if (!v.empty()) m_pShuttle->iSetListKeys(v);
    m_pShuttle->iSetCurStock(row.tKey.wKind(), row.tKey.wCode());
    m_pShuttle->m_iCurStockIndex = -1;
    m_pShuttle->m_iViaCQ = m_iKind == kUserKind ? 2 : 1;
    m_pShuttle->rClassQuoReturn() = 1;
    return iScreen;
}

int32_t C_ClassQuoMain::iOnKey(int32_t iCode) {
    switch (iCode) {
    case kKeyEsc: return kScreenQuoteMain;
    // C_Q: the other kind of sectors.
    case 593: return m_iKind;
    case KEY_INS: vCycleKindView(); return 0;
    case KEY_TAB:
        if (m_bKindView && m_iRightMode == 1) {
            if (bKindFocused()) {
                vFocus(m_oClassGrid);
                vFrameLeftPane();
            } else {
                vFocus(m_oKindGrid);
                vFrameRightPane();
            }
        }
        return 0;
    case KEY_ENTER:
        if (m_bKindView && bKindFocused()) return iHandStockOn(145);
        return iOpenClassInQuote();
    case KEY_SPACE: {
        // The column under the focused grid's column cursor.
        N_GUI::N_Controls::C_GridView& g = m_bKindView && bKindFocused() ? m_oKindGrid : m_oClassGrid;
        C_GridViewEntity* e = g.m_pEntity.get();
        const T_GridColumn* c = e ? e->pHeaderColumn(e->m_tState.iColumnCursor) : nullptr;
        if (!c) return 0;
        if (&g == &m_oKindGrid) vSortKindByTitle(c->DataBinding);
        else vSortClassByTitle(c->DataBinding);
        return 0;
    }
    case KEY_PGUP: case KEY_PGDN: case KEY_END: case KEY_HOME: case KEY_UP: case KEY_DOWN:
        if (m_pFocus == &m_oClassGrid) m_bKindView ? vReloadKindGrids() : vBroadcastClass();
        else if (bKindFocused()) vBroadcastStock();
        return 0;
    default: return 0;
    }
}

void C_ClassQuoMain::vTraceRows() {
    int32_t iTraded = 0, iVolume = 0;
    for (const T_ClassQuoRow& r : m_pClassData->m_aRows)
        if (r.volume != 0) {
            ++iTraded;
            iVolume += r.volume;
        }
    iBugOut(0, "[C_ClassQuoMain]類股[%d]列 有量[%d]列 總量[%d]", m_pClassData->iGetRowCount(), iTraded, iVolume);
}

void C_ClassQuoMain::vOnTimers() {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (!m_tRefresh.bElapsed(dwNow)) return;
    // Entered before the name table was read: the sectors are listed once it is.
    if (m_pClassData->iGetRowCount() == 0) {
        m_pClassData->vLoadClassRows();
        m_pClassData->vReadClassHighLow();
    }
    m_pClassData->vRefreshClassRows();
    m_tRefresh.vRestart(dwNow, kRefreshPeriod);
    m_pClassData->vResetHighLowIfIdle();
    vTraceRows();
    m_oClassGrid.vDraw();
}

void C_ClassQuoMain::vBroadcastClass() {
    if (!g_tConfig.bKindQuoControl) return;
    const int32_t iSector = iCursorSector();
    if (iSector < 0) return;
    char sz[64];
    std::snprintf(sz, sizeof sz, m_iKind == kUserKind ? "報價畫面,USER_STOCK_KINDSELF,%d" : "報價畫面,USER_STOCK_KIND,%d",
                  static_cast<int>(iSector));
    N_System::N_Channel::C_Channel out;
    out.iOpenBroadcaster(kKindLinkChannel);
    out.iSend(sz, static_cast<int>(std::strlen(sz)) + 1);
    out.vClose();
}

void C_ClassQuoMain::vBroadcastStock() {
    if (!g_tConfig.bQuoControl) return;
    const void* p = m_pKindData->pGetRow(iCursor(m_oKindGrid));
    if (!p) return;
    C_Quote_Main::vSendLinkage(static_cast<const T_KindQuoRow*>(p)->tKey);
}

void C_ClassQuoMain::vLinkClass(int32_t iSector) {
    if (!bKindFocused() || m_pKindData->bIsShownSector(iSector)) return;
    // Only a sector the category grid lists.
    const std::vector<int32_t>& a = m_pClassData->m_aSectors;
    if (std::find(a.begin(), a.end(), iSector) == a.end()) return;
    m_pKindData->m_iSectorId = iSector;
    m_bLinked = 1;
    m_pKindData->vLoadKindRows(-1);
    vSetCursor(m_oClassGrid, m_pKindData->m_iSectorPosition);
    if (m_byKindSortOn) m_pKindData->vSortByTitle(m_sKindSortTitle, m_byKindSortOn, m_byKindAscending);
    vSetCursor(m_oKindGrid, 0);
    vSetKindTitleColumn();
    iBugOut(0, "[C_ClassQuoMain]連動類股[%d]成分股[%d]檔", iSector, m_pKindData->iGetRowCount());
    m_oKindGrid.vDraw();
}

int32_t C_ClassQuoMain::iCheckChannels() {
    while (m_oKernelReload.bHasMessage()) {
        const std::string sText = sFront(m_oKernelReload);
        m_oKernelReload.vPopFront();
        // Single-byte letters fold only: a trail byte such as the 0x57 of "灣" stays.
        for (const char* p : kKernelReloads)
            if (N_Platform::bBig5EqualNoCase(sText, p)) return m_iKind == kUserKind ? 2 : 1;
    }
    while (m_oUserReload.bHasMessage()) {
        const std::string sText = sFront(m_oUserReload);
        m_oUserReload.vPopFront();
        if (m_iKind != kUserKind) continue;
        if (std::count(sText.begin(), sText.end(), ',') == 1) {
            if (m_pShuttle) m_pShuttle->m_iViaCQ = 2;
            return 157;
        }
        m_pClassData->vReloadClassNames();
        vLayoutClassQuo();
    }
    while (m_oKindLink.bHasMessage()) {
        const std::vector<std::string> f = vSplit(sFront(m_oKindLink));
        m_oKindLink.vPopFront();
        int32_t n = 0;
        if (m_byKindLinkIn && bKindFocused() && m_iRightMode == 2 && f.size() == 3 && bStrictNumber(f[2], n) &&
            f[1] == (m_iKind == kUserKind ? "USER_STOCK_KINDSELF" : "USER_STOCK_KIND"))
            vLinkClass(n);
        m_bLinked = 0;
    }
    return 0;
}

int32_t C_ClassQuoMain::iRun() {
    // Back here: the return marks are spent.
    if (m_pShuttle) {
        m_pShuttle->m_iViaCQ = 0;
        m_pShuttle->rClassQuoReturn() = 0;
    }
    m_pClassData->vLoadClassRows();
    m_pClassData->vReadClassHighLow();
    m_pClassData->vResetHighLowIfIdle();
    vTraceRows();
    m_tRefresh.vRestart(N_Platform::dwGetTickCount(), kRefreshPeriod);
    vSetBounds();
    m_oClassGrid.vSetFocus(true);
    vDrawScreen();
    vBroadcastClass();
    int32_t iResult = 0;
    while (iResult <= 0) {
        if ((iResult = iCheckChannels()) > 0) break;
        T_GuiEvent ev = N_GUI::vGetEvent();
        if (ev.iCode == 0) bOfferScriptedKey();
        bDispatchEvent(&ev);
        if (ev.iKind == N_GUI::GUI_EVENT_KEY && ev.iCode != 0) iResult = iOnKey(ev.iCode);
        // The program is closing: leave at once.
        if (rKeyFilterHooks().bCheckExitRequest() || ev.iCode == KEY_CLOSING) iResult = 101;
        m_oFrame.bUpdate(0);
        if (iResult <= 0) vOnTimers();
    }
    return iResult;
}

int32_t iClassQuoLoop(C_SHUTTLE* pShuttle, I_ClassMembers* pSystem, I_ClassMembers* pUser) {
    // The kind the screen was left for: 2 the user's sectors, else the market's.
    int32_t iMode = pShuttle && pShuttle->m_iViaCQ == 2 ? 2 : 1;
    for (;;) {
        const int32_t iKind = iMode == 2 ? C_ClassQuoMain::kUserKind : C_ClassQuoMain::kSystemKind;
        C_ClassQuoMain screen(pShuttle, iKind == C_ClassQuoMain::kUserKind ? pUser : pSystem, iKind);
        const int32_t r = screen.iRun();
        if (r != 1 && r != 2) return r;
        iMode = r;
    }
}

int32_t iClassQuoMain(C_SHUTTLE* pShuttle) {
    return iRunGuardedScreen("iClassQuoMain", [pShuttle] { return iClassQuoLoop(pShuttle, nullptr, nullptr); });
}

void vRegisterClassQuoScreen() {
    vRegisterEntry("iSectorQuotes", [](T_EntryCall&) {
        if (!bScreenShuttleReady()) rScreenShuttle().bInit();
        return iClassQuoMain(&rScreenShuttle());
    });
}

}  // namespace N_ClassQuo
