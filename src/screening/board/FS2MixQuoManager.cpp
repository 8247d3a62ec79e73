/*
 * Runs a quote board screen with a stock grid, an analysis chart and a tick panel, which share one
 * settings record and one set of rows. The loop in iRun hands an event to the controls first and
 * then turns it into a number: 0 stays on the board, a positive number ends the loop and becomes
 * the answer to the caller. Loading lists, recomputing gold hits and reading or writing settings
 * are numbered jobs started through vRunJob. The grid's cursor row decides what the charts, the
 * navigator and the linkage show, so code that replaces or reorders rows must be followed by
 * iSelectCurrentStock. Stored quote types, list files, menus and dialogs are reached through
 * I_FS2BoardServices, which a caller can replace.
 */
#include "screening/board/FS2MixQuoManager.h"

#include "alarm/AlarmSetupEntry.h"
#include "display/DrawApi.h"
#include "display/FontSizeDialog.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "feed/RequestPackets.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "frame/ServiceKeys.h"
#include "frame/MainMenu.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenFrame.h"
#include "frame/StockPageHelpers.h"
#include "frame/WebPages.h"
#include "gui/GridViewEntity.h"
#include "lists/GridViewSetDialog.h"
#include "gui/Lable.h"
#include "kernel/Commodity.h"
#include "lists/Shuttle.h"
#include "lists/StockListFile.h"
#include "platform/Clock.h"
#include "screening/board/FS2QuoData.h"
#include "screening/board/FS2TekAnalysis.h"
#include "screening/board/FS2TickChart.h"
#include "screening/board/FS2TimeDialog.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace N_FS2MixQuo {

using N_GUI::T_GuiEvent;

namespace {

// Guards the factory below, both when it is replaced and while a board's constructor calls it. The
// mutex is not recursive, so a factory must not call vSetFS2TickPanelFactory itself.
std::mutex g_mFS2TickFactory;
T_FS2TickPanelFactory g_fnFS2TickFactory;

// The slot's stand-in while no tick panel is installed: a framed empty area.
class C_FS2EmptyTickPanel : public I_FS2TickPanel {
public:
    class C_Area : public N_GUI::C_Control {
    public:
        void vDraw() override {
            // An area that has not been laid out yet has no size, and there is nothing to fill or
            // frame.
            if (m_iWidth <= 0 || m_iHeight <= 0) return;
            N_GUI::vFillScreenRect(m_iX, m_iY, iRight(), iBottom(), 0);
            N_GUI::vFrameScreenRect(m_iX, m_iY, iRight(), iBottom(), 3);
        }
    };
    N_GUI::C_Control& rControl() override { return m_oArea; }
    void vSetCommodity(const C_Commodity*) override {}
    // With a constant false here, the page keys in iTickChartKey move the grid cursor whenever
    // this panel has the focus.
    bool bDetailView() const override { return false; }

private:
    C_Area m_oArea;
};

// The program's tick panel: the board's tick chart with its detail view.
class C_FS2ProgramTickPanel : public I_FS2TickPanel {
public:
    N_GUI::C_Control& rControl() override { return m_oChart; }
    void vSetCommodity(const C_Commodity* pCommodity) override { m_oChart.vSetCommodity(pCommodity); }
    // Read from the chart's settings at each call, so iTickChartKey sees a switch of view at once.
    bool bDetailView() const override { return m_oChart.m_tSettings.bDetailView; }

private:
    C_FS2TickChart m_oChart;
};

// The default implementation of the board's outside effects, used when the constructor is given no
// services object.
class C_FS2ProgramServices : public I_FS2BoardServices {
public:
    uint32_t dwNow() override { return N_Platform::dwGetTickCount(); }
    void vSetQuoType(int iType) override {
        C_ReadWrite_SCREEN rw;
        // The type is stored as one byte, so it has to lie in 0 to 255. A failed store is only
        // logged and the caller goes on.
        if (!rw.bSetQuoType(static_cast<uint8_t>(iType))) iBugOut(0, "[FS2MixQuo] quote type %d not stored", iType);
    }
    void vSelectUserStockList() override {
        C_ReadWrite_SCREEN rw;
        // The settings are read first because the selection starts from the stored user list item.
        // They are saved after the chosen type has been set, so both go out together.
        rw.bReadSetting();
        const int32_t iType = N_Frame::iSelectUserStockList(rw.iGetUserStockItem());
        if (!rw.bSetQuoType(static_cast<uint8_t>(iType))) iBugOut(0, "[FS2MixQuo] quote type %d not stored", iType);
        rw.bSaveSetting();
        iBugOut(0, "[FS2MixQuo] self-select list %d, quote type %d", rw.iGetUserStockItem(), iType);
    }
    void vOpenWebPage(const std::string& sPage, const std::string& sText) override {
        N_Frame::vOpenWebPage(sPage.c_str(), sText.c_str());
    }
    void vSendLinkage(const std::string& sKeyText) override { N_Frame::vSendQuoteLinkage(145, sKeyText); }
    // Answers a key code, or 0 when nothing was chosen. The two callers treat the result
    // differently: the popup menu posts it as a key, the save menu accepts only the characters '0'
    // to '9'.
    int iRunMenu(const std::string& sText, bool bMouse, int x, int y) override {
        if (bMouse) return N_PopMenu::iRunScreenMenu(sText, bMouse, x, y);
        // The save menu returns a digit, which names no key: its text is the answer.
        N_PopMenu::T_PopMenuCall call(sText);
        if (!call.bRun(2, 0, nullptr)) return 0;
        // A one-digit text is answered as its character code, so "3" gives '3' (51) and not 3.
        // vSaveToPotentialGroup subtracts '0' again.
        if (call.m_sReturn.size() == 1 && call.m_sReturn[0] >= '0' && call.m_sReturn[0] <= '9') return call.m_sReturn[0];
        return call.m_iKeyCode;
    }
    bool bSaveGroup(const std::string& sFile, const std::vector<T_StockInfoKeys>& vKeys) override {
        C_StockListFile f;
        f.m_sListName = sFile;
        f.vSetGroupKeys(vKeys);
        return f.bSave(sFile);
    }
    bool bLoadList(const std::string& sFile, std::vector<T_StockInfoKeys>& vKeys) override {
        C_StockListFile f;
        // On failure vKeys is left as the caller passed it; it is cleared only once the file has
        // been read.
        if (!f.bLoad(-1, sFile)) return false;
        // An empty group expands to nothing: it is read all the same.
        vKeys.clear();
        f.bExpandKeys(vKeys);
        return true;
    }
    // iMinutes goes in as the value shown at the start and is overwritten only when the dialog is
    // confirmed.
    bool bAskMinutes(int32_t& iMinutes) override {
        C_ReSetAlarmDataTimeDialog dlg;
        dlg.vSetValue(iMinutes);
        if (!dlg.bDoModal()) return false;
        iMinutes = dlg.m_iValue;
        return true;
    }
    bool bHasVolumeEstimate(N_Frame::C_ScreenFrame& rFrame) override {
        return rFrame.m_oLeadingStrip.iEstimatedVolume() > 0;
    }
    void vAlarmSetup() override { N_TarnAlarm::vAlarmSetupMain(1); }
    // Futures are requested by the bare key, other commodities by a locator that carries the key.
    void vRequestCurStatus(const T_StockInfoKeys& tKey, bool bFutures) override {
        if (bFutures) {
            N_Feed::vReqCurStatusNewKey(&tKey);
            return;
        }
        T_CommodityLocator t;
        t.tKey = tKey;
        N_Feed::vReqCurStatus(t);
    }
    int32_t iRunColumnDialog(N_GUI::N_Controls::C_GridView& rGrid,
                             N_GUI::N_Controls::C_GridView::I_Data& rSource) override {
        return N_GridViewSet::iRunGridViewSetDialog(rGrid, rSource, false, 0, std::string());
    }
    int32_t iKeyInCode(int32_t iKey, C_SHUTTLE* pNavigator) override {
        if (!pNavigator) return 0;
        int32_t iKind = 0;
        // The kind reported through iKind is dropped; the board acts on the returned number alone.
        return N_Quote::rQuoteBlockServices().iKeyInCommodity(iKey, *pNavigator, iKind);
    }
};

// Checks a key text by building a commodity from it, and answers the commodity's own key text
// instead of the input. sOut is untouched when the text names no valid commodity.
// vCalculateAlarmCondition hands this to the gathering of gold hits.
bool bFS2ValidKey(const std::string& sText, std::string& sOut) {
    C_Commodity o(sText.c_str());
    if (!o.bIsValid()) return false;
    sOut = o.sGetKeyText();
    return true;
}

// Matches a letter in either case. c must be a capital: 'L' is 76, so 76 and 108 match.
bool bFS2KeyIs(int32_t k, char c) { return k == c || k == c + ('a' - 'A'); }

}  // namespace

// Takes effect for boards constructed afterwards; a board that exists keeps the panel it was built
// with.
void vSetFS2TickPanelFactory(T_FS2TickPanelFactory fn) {
    std::lock_guard<std::mutex> hold(g_mFS2TickFactory);
    g_fnFS2TickFactory = std::move(fn);
}

std::unique_ptr<I_FS2BoardServices> pMakeProgramBoardServices() { return std::make_unique<C_FS2ProgramServices>(); }

// Anything below one minute counts as one: 0 gives 60000 and 5 gives 300000. The product fits an
// int32_t up to 35791 minutes.
int32_t iFS2RefreshMsOfMinutes(int32_t iMinutes) { return iMinutes < 1 ? 60000 : iMinutes * 60000; }

std::string sFS2PageCode(const std::string& sCode) { return N_Frame::sUrlEncode(sCode); }

// The order of the steps matters: panels, data and frame exist before the settings job runs, and
// the settings are read before the controls are laid out by them. With bHeadlessJobs set, jobs run
// without a waiting label and without taking input.
C_FS2MixQuoManager::C_FS2MixQuoManager(C_SHUTTLE* pNavigator, std::unique_ptr<I_FS2BoardServices> pServices,
                                       bool bHeadlessJobs)
    : m_pNavigator(pNavigator),
      m_pServices(pServices ? std::move(pServices) : pMakeProgramBoardServices()),
      m_bHeadlessJobs(bHeadlessJobs) {
    m_pTek = std::make_unique<C_FS2TekAnalysis>(pNavigator);
    {
        std::lock_guard<std::mutex> hold(g_mFS2TickFactory);
        // The factory is called under the lock, so it cannot be replaced halfway through the call.
        m_pTick = g_fnFS2TickFactory ? g_fnFS2TickFactory() : std::make_unique<C_FS2ProgramTickPanel>();
    }
    // A factory may answer null. The empty panel then fills the slot, so the other methods use
    // m_pTick without a check.
    if (!m_pTick) m_pTick = std::make_unique<C_FS2EmptyTickPanel>();
    m_pData = std::make_unique<C_FS2QuoData>();
    m_pFrame = std::make_unique<N_Frame::C_ScreenFrame>();
    m_iScreenWidth = iGetScreenWidth();
    m_iScreenHeight = iGetScreenHeight();
    m_pFrame->m_iMode = m_tSettings.iLowerMode;
    m_pFrame->vLayout();
    // The board takes the rows above the frame: a frame top of 700 gives a height of 699. This
    // first value uses the default lower mode; vLayout computes it again with the mode read from
    // the settings.
    m_iBoardHeight = std::max(0, m_pFrame->m_iFrameTop - 1);
    // Reads the saved settings, or builds the default gold list and columns. It has to come before
    // vLayout and vArmTimer, which use the screen mode, lower mode and refresh time it may change.
    vRunJob(1);
    for (N_GUI::C_Control* p : {static_cast<N_GUI::C_Control*>(m_pTek.get()), &m_pTick->rControl(),
                                static_cast<N_GUI::C_Control*>(&m_oGrid)}) {
        p->vSetApplication(this);
        // The check keeps a control from being entered twice in the application's list.
        if (std::find(m_vControls.begin(), m_vControls.end(), p) == m_vControls.end()) vAddControl(p);
    }
    vLayout();
    vSetGridOptions();
    vArmTimer();
    if (I_FS2GoldSource* g = pFS2GoldSource()) m_tGoldHits = g->tCopyGoldHits();
}

// Detaches the rows from the grid and takes the three controls out of the application before the
// members are destroyed, so that no list is left with a pointer to a dead object.
C_FS2MixQuoManager::~C_FS2MixQuoManager() {
    m_oGrid.m_pEntity->vSetDataSource(nullptr);
    for (N_GUI::C_Control* p : {static_cast<N_GUI::C_Control*>(m_pTek.get()), &m_pTick->rControl(),
                                static_cast<N_GUI::C_Control*>(&m_oGrid)})
        vRemoveControl(p);
}

void C_FS2MixQuoManager::vArmTimer() {
    m_dwArmed = m_pServices->dwNow();
    // Unsigned arithmetic wraps together with the 32-bit tick count. Armed at 1000 with a refresh
    // time of 300000, the next refresh falls at 301000.
    m_dwNext = m_dwArmed + static_cast<uint32_t>(m_tSettings.iRefreshMs);
}

// Connects the grid to this board. It may be called repeatedly, and vGridColumnSettings does so
// after the dialog has changed the layout.
void C_FS2MixQuoManager::vSetGridOptions() {
    N_GUI::N_Controls::C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    // The hooks are static functions; this is handed over with them and comes back as their first
    // argument.
    e->vSetFocusHandler(this, &C_FS2MixQuoManager::vFocusHook);
    e->vSetNotifyHandler(0, this, &C_FS2MixQuoManager::vHeaderHook);
    e->vSetNotifyHandler(1, this, &C_FS2MixQuoManager::vRowHook);
    e->vSetOption("顯示標題游標");
    e->vSetOption("顯示游標");
    e->vSetOption("游標頁循環");
    e->vSetAttribute("字型大小", iGetFontSize());
    e->vSetAttribute("欄位間隔比例(%)", 10);
    e->vSetDataSource(m_pData.get());
}

void C_FS2MixQuoManager::vSetNameColumnTitle() { vSetBoardNameColumn(*m_oGrid.m_pEntity, m_tSettings); }

// Fits frame, grid and charts to the current screen mode and lower mode. Screen mode 1 leaves the
// grid as the only one of the three controls in the application, so the charts get no events
// there; other modes put all three back. It draws the frame but not the board, which callers
// follow up with vRedraw.
void C_FS2MixQuoManager::vLayout() {
    m_pFrame->m_iMode = m_tSettings.iLowerMode;
    m_pFrame->vLayout();
    m_pFrame->bUpdate(1);
    // The lower mode can move the top of the frame, so the height is taken after the frame's
    // layout and before the board's.
    m_iBoardHeight = std::max(0, m_pFrame->m_iFrameTop - 1);
    const T_FS2Layout t = tFS2Layout(m_tSettings.iScreenMode, m_iScreenWidth, m_iBoardHeight);
    // With the grid taken out first, the loop below adds it again behind the chart and the tick
    // panel, also on the way back from the grid-only layout.
    vRemoveControl(&m_oGrid);
    m_tGridArea = t.tGridArea;
    m_oGrid.vSetRect(t.tGrid.x, t.tGrid.y, t.tGrid.w, t.tGrid.h);
    if (m_tSettings.iScreenMode == 1) {
        vAddControl(&m_oGrid);
        m_oGrid.vSetApplication(this);
        vRemoveControl(m_pTek.get());
        vRemoveControl(&m_pTick->rControl());
        return;
    }
    m_pTek->vSetRect(t.tChart.x, t.tChart.y, t.tChart.w, t.tChart.h);
    m_pTick->rControl().vSetRect(t.tTick.x, t.tTick.y, t.tTick.w, t.tTick.h);
    for (N_GUI::C_Control* p : {static_cast<N_GUI::C_Control*>(m_pTek.get()), &m_pTick->rControl(),
                                static_cast<N_GUI::C_Control*>(&m_oGrid)}) {
        p->vSetApplication(this);
        if (std::find(m_vControls.begin(), m_vControls.end(), p) == m_vControls.end()) vAddControl(p);
    }
}

void C_FS2MixQuoManager::vDrawGridBorder() {
    const T_FS2Rect& r = m_tGridArea;
    if (r.w > 0 && r.h > 0) {
        // Colour 12 marks the focused grid and 3 the unfocused one; vFocusHook must use the same
        // pair.
        const int c = m_oGrid.m_pEntity->m_bFocus ? 12 : 3;
        N_GUI::vFrameScreenRect(r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, c);
        // A second frame one pixel further in makes the border two pixels wide. For x 10 and width
        // 100 the frames run from 10 to 109 and from 11 to 108.
        N_GUI::vFrameScreenRect(r.x + 1, r.y + 1, r.x + r.w - 2, r.y + r.h - 2, c);
    }
    m_oGrid.vDraw();
}

void C_FS2MixQuoManager::vRedraw() {
    // In the grid-only layout the charts keep their old rectangles, and drawing them would paint
    // over the grid.
    if (m_tSettings.iScreenMode == 0) {
        m_pTek->vDraw();
        m_pTick->rControl().vDraw();
    }
    vDrawGridBorder();
    m_pFrame->bUpdate(0);
}

// Repaints only the border when the focus changes. It takes the new state from the event rather
// than from the grid's own flag, and a null event counts as unfocused.
void C_FS2MixQuoManager::vFocusHook(void* p, T_GuiEvent* pEvent) {
    auto* m = static_cast<C_FS2MixQuoManager*>(p);
    const T_FS2Rect& r = m->m_tGridArea;
    if (r.w <= 0 || r.h <= 0) return;
    const int c = pEvent && pEvent->cState ? 12 : 3;
    N_GUI::vFrameScreenRect(r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, c);
    N_GUI::vFrameScreenRect(r.x + 1, r.y + 1, r.x + r.w - 2, r.y + r.h - 2, c);
}

void C_FS2MixQuoManager::vHeaderHook(void* p, T_GuiEvent*) {
    auto* m = static_cast<C_FS2MixQuoManager*>(p);
    const N_GUI::N_Controls::T_GridColumn* c = m->m_oGrid.m_pEntity->m_pNotifiedColumn;
    // The header text doubles as the name of the sort column, so bSortRows compares against the
    // very captions the columns show.
    if (c) m->vChangeSortColumn(c->HeaderText);
}

// Notes that a row was picked. iMouseKey asks for this before it lets a double click count as
// Enter.
void C_FS2MixQuoManager::vRowHook(void* p, T_GuiEvent*) { static_cast<C_FS2MixQuoManager*>(p)->m_bRowChosen = true; }

// The cursor position if it names a row, otherwise -1. With five rows, positions 0 to 4 pass, and
// a cursor left at 5 by a longer list gives -1.
int32_t C_FS2MixQuoManager::iCursorRow() {
    const int32_t n = m_pData->iGetRowCount();
    if (n <= 0) return -1;
    const int32_t r = m_oGrid.m_pEntity->iGetAttribute("游標位置");
    return r >= 0 && r < n ? r : -1;
}

// The row belongs to m_pData, so the pointer must not be kept across a load. Null means an empty
// list or a cursor outside it.
const T_FS2QuoRow* C_FS2MixQuoManager::pCursorRow() {
    const int32_t r = iCursorRow();
    return r < 0 ? nullptr : static_cast<const T_FS2QuoRow*>(m_pData->pGetRow(r));
}

// Carries the cursor row to the commodity, the navigator and the two charts, in that order.
// Without a row, or with a key that gives no valid commodity, the charts are emptied and the
// navigator keeps its current stock.
void C_FS2MixQuoManager::iSelectCurrentStock() {
    const T_FS2QuoRow* pRow = pCursorRow();
    // In the full layout the panels are off the screen: their flags are
    // cleared without drawing them over the grid.
    auto clear = [this] {
        m_pTick->vSetCommodity(nullptr);
        if (m_tSettings.iScreenMode == 1) {
            // The fields are reset directly here because the panel must forget its commodity
            // without any drawing.
            m_pTek->m_pCommodity = nullptr;
            m_pTek->m_bBound = 0;
            return;
        }
        m_pTick->rControl().vDraw();
        m_pTek->vSetCommodity(nullptr, false);
        m_pTek->vDraw();
    };
    if (!pRow) {
        clear();
        return;
    }
    // This frees the previous commodity. The panels are handed a raw pointer to the new one, so
    // m_pCommodity has to outlive their use of it.
    m_pCommodity = std::make_unique<C_Commodity>(pRow->m_tKey);
    if (!m_pCommodity->bIsValid()) {
        clear();
        return;
    }
    // The navigator follows the cursor in the grid-only layout too, so the screen opened next
    // finds the right stock.
    if (m_pNavigator) {
        T_CommodityLocator t;
        t.tKey = pRow->m_tKey;
        m_pNavigator->iSetCurStockKey(t);
    }
    // The charts are not bound while they are hidden; Shift+F3 calls this method again after
    // switching back.
    if (m_tSettings.iScreenMode == 1) return;
    m_pTick->vSetCommodity(m_pCommodity.get());
    m_pTek->vSetCommodity(m_pCommodity.get(), true);
    m_pTek->vDraw();
}

// Sends the cursor row's key text to the linkage, and does nothing when quote control is switched
// off or there is no row.
void C_FS2MixQuoManager::vSendLinkage() {
    if (!g_tConfig.bQuoControl) return;
    const T_FS2QuoRow* pRow = pCursorRow();
    if (pRow) m_pServices->vSendLinkage(pRow->m_sKeyText);
}

// Sorts by filling m_vSortIndex with row numbers; the rows themselves stay where they are. Each
// row gives one record whose value sits in iValue, fValue or szText, depending on the column.
// Returns false, with the index untouched, for an empty list or when no sort column is set.
bool C_FS2MixQuoManager::bSortRows() {
    const int32_t n = static_cast<int32_t>(m_pData->m_vRows.size());
    if (n == 0 || m_tSettings.sSortColumn == kUnsorted) return false;
    const std::string& sColumn = m_tSettings.sSortColumn;
    m_pData->m_vSortIndex.clear();
    const std::string sField = sFS2SortField(sColumn);
    std::vector<T_FS2SortRecord> v;
    v.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const T_FS2QuoRow& row = m_pData->m_vRows[static_cast<size_t>(i)];
        T_FS2SortRecord r;
        r.iRow = i;
        const int32_t trade = row.iValue(T_FS2QuoRow::kTrade), ref = row.iValue(T_FS2QuoRow::kReference);
        if (sColumn == "漲跌") {
            // A row without a trade or reference price counts as unchanged. Trade 105 against
            // reference 100 gives 5, while trade 0 gives 0 and not -100.
            r.iValue = trade != 0 && ref != 0 ? trade - ref : 0;
        } else if (sColumn == "代碼") {
            // Codes are compared as text; snprintf cuts a long one to the size of szText and keeps
            // it terminated.
            std::snprintf(r.szText, sizeof r.szText, "%s", row.sText(T_FS2QuoRow::kInputCode).c_str());
        } else if (sColumn == "買賣氣") {
            r.fValue = fFS2Ratio(row.iValue(T_FS2QuoRow::kOuterVolume), row.iValue(T_FS2QuoRow::kInnerVolume));
        } else if (sColumn == "量增率") {
            r.fValue = fFS2Ratio(row.iValue(T_FS2QuoRow::kTotalVolume), row.iValue(T_FS2QuoRow::kPrevVolume));
        } else if (sColumn == "漲幅") {
            // The change as a percentage of the reference price: 105 against 100 gives 5.0. The
            // test for zero also guards the division.
            r.fValue = trade != 0 && ref != 0
                           ? static_cast<float>(trade - ref) * 100.0f / static_cast<float>(ref)
                           : 0.0f;
        } else if (!sField.empty()) {
            // Other columns are sorted by the status field that belongs to their header. The index
            // is looked up per row, since each row has its own status object. A header without a
            // field leaves the record's value unset here.
            const int iIndex = row.m_oStatus.iGetIndexByName(sField);
            r.iValue = row.iStatusValue(iIndex);
        }
        v.push_back(r);
    }
    vOrderFS2SortRecords(v, sColumn);
    for (const T_FS2SortRecord& r : v) m_pData->m_vSortIndex.push_back(r.iRow);
    // Pulls a cursor that lies past the end back to the last row: position 7 in a list of five
    // becomes 4.
    if (m_oGrid.m_pEntity->iGetAttribute("游標位置") >= n) m_oGrid.m_pEntity->vSetAttribute("游標位置", n - 1);
    return true;
}

// A first click on a header sorts by it, and a second click on the same header returns to the
// unsorted order. Only a sort passes the new order on to the navigator.
void C_FS2MixQuoManager::vChangeSortColumn(const std::string& sHeader) {
    if (m_pData->iGetRowCount() == 0) return;
    // The name alone is not enough: if the settings name this column but no index has been built,
    // the click sorts instead of switching the sort off.
    if (sHeader == m_tSettings.sSortColumn && !m_pData->m_vSortIndex.empty()) {
        m_pData->m_vSortIndex.clear();
        m_tSettings.sSortColumn = kUnsorted;
        m_oGrid.vDraw();
    } else {
        m_pData->m_vSortIndex.clear();
        if (sHeader == kUnsorted) {
            m_oGrid.vDraw();
        } else {
            m_tSettings.sSortColumn = sHeader;
            if (bSortRows()) m_oGrid.vDraw();
            vStoreListToShuttle();
        }
    }
    // The cursor keeps its position while the rows move under it, so it may now stand on another
    // stock.
    iSelectCurrentStock();
}

// Hands the list to the navigator in the grid's row order, leaving out rows whose key has no text.
// If nothing remains, the navigator keeps the list it had.
void C_FS2MixQuoManager::vStoreListToShuttle() {
    std::vector<T_StockInfoKeys> v;
    const int32_t n = m_pData->iGetRowCount();
    for (int32_t i = 0; i < n; ++i) {
        const auto* r = static_cast<const T_FS2QuoRow*>(m_pData->pGetRow(i));
        if (r && !T_StockInfoKeys::sKeyText(r->m_tKey).empty()) v.push_back(r->m_tKey);
    }
    if (!v.empty() && m_pNavigator) {
        m_pNavigator->iSetListKeys(v);
        m_pNavigator->iSetCurFromList();
    }
}

// The body of a job, called through bRunFS2Job by vRunJob. It must leave drawing and file lists to
// vRunJob, which prepares m_vListKeys beforehand and redraws afterwards where needed.
void C_FS2MixQuoManager::vJob(int iJob) {
    switch (iJob) {
    case 0: {
        C_FS2QuoSettings s(m_tSettings, *m_oGrid.m_pEntity);
        bRewriteFS2QuoFile([&s](C_DataSet& ds) { s.bWriteSettings(ds, false); });
        break;
    }
    case 1: {
        C_DataSet ds;
        C_FS2QuoSettings s(m_tSettings, *m_oGrid.m_pEntity);
        // When the file or its table cannot be read, job 2 runs inside this one, so the board
        // still gets a gold list and default columns.
        if (!bLoadFS2QuoFile(ds) || !s.bReadSettings(ds, false)) vJob(2);
        break;
    }
    case 2: vLoadGoldListFromShuttle(); break;
    // These three differ only in what vRunJob read beforehand; by now the source is settled by the
    // gold mode and m_vListKeys.
    case 3: case 4: case 5: iLoadRowsFromList(); break;
    case 6: vProcessAlarmData(); break;
    case 7: vCalculateAlarmCondition(); break;
    default: break;
    }
}

// Runs a job from start to finish: reads the list file if one is needed, sets up the waiting text,
// runs the job and redraws after jobs 6 and 7.
void C_FS2MixQuoManager::vRunJob(int iJob) {
    // The list file is read on the screen thread's behalf before the worker
    // starts, so the worker touches only the board.
    m_vListKeys.clear();
    if (!m_tSettings.bGoldMode && (iJob == 4 || iJob == 5)) {
        const std::string sFile = iJob == 4 ? sPotentialGroupFile(m_tSettings.iListIndex)
                                            : sUserListFile(m_tSettings.iListIndex);
        // The program's own services leave m_vListKeys empty on failure, so the board then shows
        // no rows instead of those of the previous list.
        if (!m_pServices->bLoadList(sFile, m_vListKeys)) iBugOut(0, "[FS2MixQuo] %s could not be read", sFile.c_str());
    }
    m_vWaitingShown.clear();
    // An application of its own receives what is typed during the wait, so those events do not
    // reach the grid or the charts.
    N_GUI::C_Application oWaitApp;
    N_GUI::N_Controls::C_Lable oLabel;
    // Job 1 runs in the constructor before the board is laid out, so its text is centred on the
    // whole screen. For a height of 700 and a font of 20 the label starts at 330.
    const int32_t h = iJob == 1 ? m_iScreenHeight : m_iBoardHeight;
    oLabel.vSetRect(0, std::max(0, h / 2 - iGetFontSize()), m_iScreenWidth, iGetFontSize());
    oLabel.vSetTextColor(15);
    if (!m_bHeadlessJobs) oWaitApp.vAddControl(&oLabel);
    // The hooks capture locals by reference, so they must not be called once this function has
    // returned.
    T_FS2JobHooks hooks;
    hooks.fnNow = [this] { return m_pServices->dwNow(); };
    if (!m_bHeadlessJobs)
        hooks.fnPump = [this, &oWaitApp] {
            // The waiting label's application takes what the user types
            // meanwhile; a waiting text asks for no input, so no scripted key
            // is offered here.
            I_InputHost& host = rInputHost();
            host.vFlushScreen();
            host.vPauseForWork(10);
            T_InputEvent raw;
            // Events read here are used up; they do not come back in iRun once the job is done.
            if (iReadInputEvent(raw) != 0) {
                T_GuiEvent ev;
                ev.iKind = bIsMouseCode(raw.wCode) ? N_GUI::GUI_EVENT_MOUSE : N_GUI::GUI_EVENT_KEY;
                ev.iCode = raw.wCode;
                oWaitApp.bDispatchEvent(&ev);
            }
            m_pFrame->bUpdate(0);
        };
    hooks.fnShow = [this, &oLabel](const char* p) {
        // The texts are recorded in headless runs too, where nothing is drawn.
        m_vWaitingShown.push_back(p);
        if (m_bHeadlessJobs) return;
        oLabel.vSetText(p);
        oLabel.vDraw();
    };
    bRunFS2Job(iJob, [this, iJob] { vJob(iJob); }, hooks);
    // The label is declared after the application and so destroyed before it; it has to be taken
    // out first.
    if (!m_bHeadlessJobs) oWaitApp.vRemoveControl(&oLabel);
    // These two jobs can replace the rows of a board already on the screen. For the loading jobs
    // the callers draw and select themselves.
    if (iJob == 6 || iJob == 7) {
        vDrawGridBorder();
        iSelectCurrentStock();
    }
}

// Fills the gold keys from the navigator's list of type 1 and sets the default columns. The
// navigator stays switched to that list type afterwards. Without a navigator the gold list is
// empty.
void C_FS2MixQuoManager::vLoadGoldListFromShuttle() {
    m_tSettings.vGoldKeys.clear();
    if (m_pNavigator) {
        m_pNavigator->iSetListType(1);
        const C_StockList& l = m_pNavigator->rActive();
        for (int32_t i = 0; i < l.m_iCount; ++i)
            if (const T_CommodityLocator* t = l.pEntry(i)) m_tSettings.vGoldKeys.push_back(T_StockInfoKeys::sKeyText(t->tKey));
    }
    vSetBoardDefaultColumns(*m_oGrid.m_pEntity, m_tSettings);
}

// Replaces the rows from the gold keys or from the list vRunJob has read, then applies the current
// sort. It relies on m_vListKeys being fresh, so it should be reached through vRunJob.
int32_t C_FS2MixQuoManager::iLoadRowsFromList() {
    if (m_tSettings.bGoldMode) {
        if (!pFS2GoldSource()) iBugOut(0, "[FS2MixQuo] no alarm kernel installed: the gold-stock list is empty");
        // Without a gold source no rows are shown, but the stored gold keys are kept in the
        // settings.
        m_pData->vLoadKeyTexts(pFS2GoldSource() ? m_tSettings.vGoldKeys : std::vector<std::string>{});
    } else {
        m_pData->vLoadKeys(m_vListKeys);
    }
    bSortRows();
    return m_pData->iGetRowCount();
}

// True when a gold source exists, its groups can be loaded and one of them is active. The groups
// are loaded anew at each call, so a change in the alarm setup counts at once.
bool C_FS2MixQuoManager::bIsGoldSettingActive(const char* pszCaller) {
    I_FS2GoldSource* g = pFS2GoldSource();
    std::vector<T_FS2GoldGroup> vGroups;
    return g && g->bLoadGroups(vGroups) && pActiveGoldGroup(vGroups, pszCaller) != nullptr;
}

// Turns the current hits into the board's rows. With no source, no active group or no hits, it
// returns early and the rows stay as they were.
void C_FS2MixQuoManager::vProcessAlarmData() {
    I_FS2GoldSource* g = pFS2GoldSource();
    if (!g || !bIsGoldSettingActive("vProcessAlarmData") || g->iCountGoldHits() < 1) return;
    m_tGoldHits = g->tCopyGoldHits();
    m_tSettings.vGoldKeys = vGoldKeysOfHits(m_tGoldHits);
    m_pData->vLoadKeyTexts(m_tSettings.vGoldKeys);
    // The keys are rebuilt from the rows just loaded, so they match what the board holds and each
    // appears once. Rows A, B, A give the keys A, B.
    m_tSettings.vGoldKeys.clear();
    for (const T_FS2QuoRow& r : m_pData->m_vRows)
        if (std::find(m_tSettings.vGoldKeys.begin(), m_tSettings.vGoldKeys.end(), r.m_sKeyText) ==
            m_tSettings.vGoldKeys.end())
            m_tSettings.vGoldKeys.push_back(r.m_sKeyText);
    // The second load brings the rows into line with the reduced keys.
    m_pData->vLoadKeyTexts(m_tSettings.vGoldKeys);
    bSortRows();
}

// Gathers the hits anew, replaces the stored ones and shows the result. If nothing is hit, the
// stored hits become empty but the rows stay, because vProcessAlarmData stops at fewer than one
// hit.
void C_FS2MixQuoManager::vCalculateAlarmCondition() {
    I_FS2GoldSource* g = pFS2GoldSource();
    if (!g || !bIsGoldSettingActive("vCalculateAlarmCondition")) return;
    // The hits of the group's conditions that are on, from a session of its own.
    std::vector<T_FS2GoldGroup> vGroups;
    T_FS2GoldGroup tNone;
    const T_FS2GoldGroup* pGroup = g->bLoadGroups(vGroups) ? pFindGoldGroup(vGroups) : nullptr;
    // An empty group stands in when none is found, so the stored hits are replaced in that case
    // too.
    g->vReplaceGoldHits(tGatherGoldHits(*g, pGroup ? *pGroup : tNone, bFS2ValidKey));
    vProcessAlarmData();
}

void C_FS2MixQuoManager::vLoadList() {
    // Gold mode takes job 3; otherwise list kind 0 takes job 4 and other kinds take job 5, which
    // decides the file vRunJob reads.
    vRunJob(m_tSettings.bGoldMode ? 3 : (m_tSettings.iListKind == 0 ? 4 : 5));
}

// Choosing a list leaves gold mode. The settings are changed first, because the column title and
// the load both read them.
void C_FS2MixQuoManager::vChooseList(int iKind, int iIndex) {
    m_tSettings.bGoldMode = false;
    m_tSettings.iListKind = iKind;
    m_tSettings.iListIndex = iIndex;
    vSetNameColumnTitle();
    vLoadList();
    iBugOut(0, "[FS2MixQuo] list %d/%d: %d rows", iKind, iIndex, m_pData->iGetRowCount());
    vDrawGridBorder();
    iSelectCurrentStock();
    vSendLinkage();
}

void C_FS2MixQuoManager::vToggleGold() {
    // The list kind and index are left alone, so leaving gold mode brings back the list shown
    // before.
    m_tSettings.bGoldMode = !m_tSettings.bGoldMode;
    vSetNameColumnTitle();
    vLoadList();
    vDrawGridBorder();
    iSelectCurrentStock();
    vSendLinkage();
}

// Shows the board and stays in its loop until some input gives a positive number, which is
// returned. On the way out the navigator gets the list and the settings are saved, unless writing
// is blocked.
int32_t C_FS2MixQuoManager::iRun() {
    N_GUI::vFillScreenRect(0, 0, m_iScreenWidth - 1, m_iBoardHeight, 0);
    vSetNameColumnTitle();
    vLoadList();
    iSelectCurrentStock();
    vRedraw();
    m_oGrid.vSetFocus(true);
    vSendLinkage();
    iBugOut(0, "[FS2MixQuo] board shown: %d rows, mode %d, gold %d, list %d/%d", m_pData->iGetRowCount(),
            m_tSettings.iScreenMode, m_tSettings.bGoldMode ? 1 : 0, m_tSettings.iListKind, m_tSettings.iListIndex);
    int32_t r = 0;
    while (r < 1) {
        T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        // The controls act first, so when the key methods look at the grid its cursor has already
        // moved. Reversing these two calls would make the charts follow one step behind.
        bDispatchEvent(&ev);
        r = iDispatchInput(&ev);
        m_pFrame->bUpdate(0);
        const uint32_t dwNow = m_pServices->dwNow();
        // Only gold mode reloads rows, but the timer is set again in either case; otherwise it
        // would stay due on every pass.
        if (bRefreshDue(dwNow)) {
            if (m_tSettings.bGoldMode) {
                iBugOut(0, "報價商品重整時間到！m_iAlarmSec[%d]", m_tSettings.iRefreshMs);
                vRunJob(6);
            }
            vArmTimer();
        }
    }
    vStoreListToShuttle();
    if (!bFS2QuoWritesBlocked()) vRunJob(0);
    iBugOut(0, "[FS2MixQuo] board left for %d", r);
    return r;
}

// The grid counts as focused when either the control or its entity holds the focus flag.
bool C_FS2MixQuoManager::bGridFocused() const { return m_oGrid.m_pEntity->m_bFocus != 0 || m_oGrid.m_bFocus != 0; }
bool C_FS2MixQuoManager::bTekFocused() const { return m_pTek->m_bFocus != 0; }
bool C_FS2MixQuoManager::bTickFocused() { return m_pTick->rControl().m_bFocus != 0; }

// Common keys and the mouse come first, and a nonzero answer ends the matter. An answer of 0
// passes the same event on to the focused control, so a key handled in iCommonKey with answer 0
// must not have a meaning in the control's method as well.
int32_t C_FS2MixQuoManager::iDispatchInput(T_GuiEvent* pEvent) {
    if (pEvent->iCode == 0) return 0;
    int32_t r = 0;
    if (pEvent->iKind == N_GUI::GUI_EVENT_KEY) r = iCommonKey(pEvent);
    else if (pEvent->iKind == N_GUI::GUI_EVENT_MOUSE) r = iMouseKey(pEvent);
    if (r != 0) return r;
    if (bGridFocused()) return iGridKey(pEvent);
    if (bTickFocused()) return iTickChartKey(pEvent);
    if (bTekFocused()) return iTekAnalysisKey(pEvent);
    return 0;
}

// Keys that work whatever has the focus. The answer is the number to leave with, or 0 to stay;
// many leaving keys store a quote type first through quo, which does nothing while writing is
// blocked.
int32_t C_FS2MixQuoManager::iCommonKey(T_GuiEvent* pEvent) {
    const int32_t k = pEvent->iCode;
    auto quo = [this](int t) {
        if (!bFS2QuoWritesBlocked()) m_pServices->vSetQuoType(t);
    };
    // Makes the cursor row the navigator's current stock. False means there is no row; a missing
    // navigator still gives true.
    auto rowToNavigator = [this]() -> bool {
        const T_FS2QuoRow* p = pCursorRow();
        if (!p) return false;
        if (m_pNavigator) {
            T_CommodityLocator t;
            t.tKey = p->m_tKey;
            m_pNavigator->iSetCurStockKey(t);
        }
        return true;
    };
    if (bFS2KeyIs(k, 'L')) {
        m_tSettings.iLowerMode = iNextLowerMode(m_tSettings.iLowerMode);
        vLayout();
        vRedraw();
        return 0;
    }
    if (bFS2KeyIs(k, 'U')) {
        // As every screen asks it: five rows, the second font, saved.
        if (iRunFontSizeDialog(5, 2, 0)) {
            m_oGrid.m_pEntity->vSetAttribute("字型大小", iGetFontSize());
            m_oGrid.vDraw();
        }
        return 0;
    }
    switch (k) {
    case KEY_F2: quo(26); return 142;
    case KEY_F3:
        if (!bFS2QuoWritesBlocked()) m_pServices->vSelectUserStockList();
        return 144;
    case KEY_F4: quo(1); return 144;
    case KEY_F5: quo(26); return 147;
    case KEY_F6: quo(26); return 148;
    case KEY_F7: quo(26); return 150;
    case KEY_F8:
    case KEY_F9:
        // Both keys need a stock for the screen they open, so without a cursor row the board
        // stays.
        if (!rowToNavigator()) return 0;
        quo(26);
        return k == KEY_F8 ? 172 : 173;
    case KEY_SHIFT | KEY_F3:
        // The grid-only layout can be entered only while the grid has the focus, and is left from
        // any focus.
        if (m_tSettings.iScreenMode == 0 && bGridFocused()) m_tSettings.iScreenMode = 1;
        else if (m_tSettings.iScreenMode == 1) m_tSettings.iScreenMode = 0;
        iBugOut(0, "[FS2MixQuo] screen mode %d", m_tSettings.iScreenMode);
        // The layout comes before the selection because selecting draws the charts, which need
        // their new rectangles.
        vLayout();
        iSelectCurrentStock();
        vRedraw();
        return 0;
    case KEY_SHIFT | KEY_F4: quo(35); return 144;
    case KEY_SHIFT | KEY_F5: return 164;
    case KEY_SHIFT | KEY_F6: return 325;
    case KEY_SHIFT | KEY_F11: {
        // The code stays empty when no valid commodity is chosen or its kind is not listed below;
        // the page is opened all the same.
        std::string sCode;
        if (m_pCommodity && m_pCommodity->bIsValid()) {
            const int iKind = m_pCommodity->iGetOldKind();
            if (iKind == 0 || iKind == 1 || iKind == 2 || iKind == 5 || iKind == 112) sCode = m_pCommodity->sGetCode();
        }
        m_pServices->vOpenWebPage("基本分析", sFS2PageCode(sCode));
        return 0;
    }
    case KEY_CTRL | 'I': N_Frame::bRunServiceKey(k); return 0;
    case KEY_CTRL | 'N':
        N_Frame::bRunServiceKey(k);
        // The service key may have changed the frame, so the board is fitted to it again.
        vLayout();
        vRedraw();
        return 0;
    case KEY_CTRL | 'P': quo(47); return 144;
    case KEY_CTRL | KEY_F2: quo(12); return 144;
    case KEY_CTRL | KEY_F3: quo(3); return 144;
    case KEY_CTRL | KEY_F8: quo(16); return 471;
    case KEY_ALT | KEY_F2:
        // Alt+F2 and Alt+F6 both answer 144; the sector mode, 0 here and 1 there, and the stored
        // quote type tell them apart.
        if (m_pNavigator) m_pNavigator->m_iSectorMode = 0;
        quo(4);
        return 144;
    case KEY_ALT | KEY_F3: quo(2); return 144;
    case KEY_ALT | KEY_F5: quo(48); return 144;
    case KEY_ALT | KEY_F6:
        if (m_pNavigator) m_pNavigator->m_iSectorMode = 1;
        quo(46);
        return 144;
    case KEY_ALT | KEY_F7: quo(26); return 153;
    case KEY_CLOSING: quo(26); return 101;
    case KEY_REDRAW:
        vLayout();
        vRedraw();
        return 0;
    default: return 0;
    }
}

void C_FS2MixQuoManager::vFollowCursor() {
    iSelectCurrentStock();
    vSendLinkage();
}

// Keys and mouse input while the grid has the focus. The cursor keys do not move the cursor here:
// the grid has already done so, and only the charts and the linkage are brought up to date.
int32_t C_FS2MixQuoManager::iGridKey(T_GuiEvent* pEvent) {
    const int32_t k = pEvent->iCode;
    if (pEvent->iKind == N_GUI::GUI_EVENT_MOUSE) {
        if (k == MOUSE_WHEEL_UP || k == MOUSE_WHEEL_DOWN || k == MOUSE_LBUTTON_DOWN) vFollowCursor();
        else if (k == MOUSE_RBUTTON_DOWN) vShowPopupMenu(true, pEvent->iX, pEvent->iY);
        return 0;
    }
    // Typed codes are caught before the list keys and the switch, so plain digits never reach
    // those.
    if (k == '.' || (k >= '0' && k <= '9')) return iTypedCode(k, true);
    // With Ctrl a list of kind 0 is chosen, with Alt one of kind 1. A negative index means the key
    // names no list.
    if (const int i = iListIndexOfKey(k, KEY_CTRL); i >= 0) {
        vChooseList(0, i);
        return 0;
    }
    if (const int i = iListIndexOfKey(k, KEY_ALT); i >= 0) {
        vChooseList(1, i);
        return 0;
    }
    switch (k) {
    case KEY_ENTER: {
        const T_FS2QuoRow* p = pCursorRow();
        if (!p) return 0;
        if (!bFS2QuoWritesBlocked()) m_pServices->vSetQuoType(26);
        if (m_pNavigator) {
            T_CommodityLocator t;
            t.tKey = p->m_tKey;
            m_pNavigator->iSetCurStockKey(t);
        }
        return 145;
    }
    case KEY_ESC:
        if (!bFS2QuoWritesBlocked()) m_pServices->vSetQuoType(26);
        return 101;
    case 'B': case 'b':
        if (I_FS2GoldSource* g = pFS2GoldSource(); g && g->iCountGoldHits() > 0)
            iBugOut(0, "[FS2MixQuo] gold hits %d: %s", g->iCountGoldHits(), g->sAlarmKeysText().c_str());
        else
            iBugOut(0, "[FS2MixQuo] gold hits 0");
        return 0;
    case '-': vGridColumnSettings(); return 0;
    case 'G': case 'g': m_pServices->vAlarmSetup(); return 324;
    case 'R': case 'r': vRecomputeGold(); return 0;
    case 'T': case 't': vSetTimeDialog(); return 0;
    case 'V': case 'v': vSaveToPotentialGroup(); return 0;
    case '`': case '~': vToggleGold(); return 0;
    case KEY_PGUP: case KEY_PGDN: case KEY_END: case KEY_HOME: case KEY_UP: case KEY_DOWN: vFollowCursor(); return 0;
    case KEY_F1: vShowPopupMenu(false, 0, 0); return 0;
    case KEY_CTRL | KEY_TAB: m_pTek->vSetFocus(true); return 0;
    case KEY_CTRL | 'B': vRealTimeBackFill(); return 0;
    default: return 0;
    }
}

// Lets the user finish typing a code. An answer below 1 changes nothing; other answers store the
// quote type, send the linkage and leave the board. Answers 301 to 400 stay on the board when
// typing began in the grid, but leave it when typing began in the tick panel.
int32_t C_FS2MixQuoManager::iTypedCode(int32_t iKey, bool bFromGrid) {
    const int32_t r = m_pServices->iKeyInCode(iKey, m_pNavigator);
    if (bFromGrid && r >= 301 && r <= 400) {
        // A user kind: the navigator's list becomes it and the board stays.
        if (m_pNavigator) {
            // The number counts from 301, so an answer of 305 gives 4 and the file KINDST4.DAT.
            const int32_t n = r - 301;
            C_StockList& l = m_pNavigator->rActive();
            l.vClear();
            char sz[32];
            std::snprintf(sz, sizeof sz, "KINDST%d.DAT", n);
            l.bLoadFile(sz, true);
            m_pNavigator->iSetListType(33);
            l.m_iCurIndex = 0;
            l.m_iCategory = n;
        }
        iBugOut(0, "[FS2MixQuo] typed user kind %d", r);
        return 0;
    }
    if (r < 1) return 0;
    if (!bFS2QuoWritesBlocked()) m_pServices->vSetQuoType(26);
    vSendLinkage();
    return r;
}

int32_t C_FS2MixQuoManager::iTickChartKey(T_GuiEvent* pEvent) {
    const int32_t k = pEvent->iCode;
    if (k == '.' || (k >= '0' && k <= '9')) return iTypedCode(k, false);
    switch (k) {
    // Enter acts on the grid's cursor row here as well, so the grid's method answers it.
    case KEY_ENTER: return iGridKey(pEvent);
    case KEY_ESC:
        if (!bFS2QuoWritesBlocked()) m_pServices->vSetQuoType(26);
        return 101;
    case KEY_PGUP:
    case KEY_PGDN:
        // In the detail view the page keys do not move the grid cursor.
        if (m_pTick->bDetailView()) return 0;
        // The key is sent straight to the grid, which moves its cursor by one row although the
        // focus stays here.
        m_oGrid.vSendKey(k == KEY_PGUP ? KEY_UP : KEY_DOWN);
        iSelectCurrentStock();
        return 0;
    case KEY_CTRL | KEY_TAB: m_pTek->vSetFocus(true); return 0;
    // The wheel becomes a posted key that comes back through iRun, so the panel sees it first and
    // the page key case above handles it afterwards.
    case MOUSE_WHEEL_UP: bPostKey(KEY_PGUP, 0); return 0;
    case MOUSE_WHEEL_DOWN: bPostKey(KEY_PGDN, 0); return 0;
    default: return 0;
    }
}

int32_t C_FS2MixQuoManager::iTekAnalysisKey(T_GuiEvent* pEvent) {
    const int32_t k = pEvent->iCode;
    // The chart has already acted on the event and may have asked to leave. This is checked before
    // anything else, and the chart's own next screen is the answer. After F3 the stored quote type
    // is left as it is.
    if (m_pTek->m_bLeave) {
        iBugOut(0, "技術分析要求離開");
        if (k != KEY_F3 && !bFS2QuoWritesBlocked()) m_pServices->vSetQuoType(26);
        return m_pTek->m_iNextScreen;
    }
    if (m_pTek->m_bRedraw) {
        // The flag is cleared first so that one request causes one redraw. The event then still
        // goes through the switch below.
        m_pTek->m_bRedraw = 0;
        iBugOut(0, "技術分析要求重畫");
        vLayout();
        vRedraw();
    }
    switch (k) {
    case KEY_PGUP:
    case KEY_PGDN:
        m_oGrid.vSendKey(k == KEY_PGUP ? KEY_UP : KEY_DOWN);
        iSelectCurrentStock();
        return 0;
    case KEY_CTRL | KEY_TAB: m_oGrid.vSetFocus(true); return 0;
    case MOUSE_WHEEL_UP: bPostKey(KEY_PGUP, 0); return 0;
    case MOUSE_WHEEL_DOWN: bPostKey(KEY_PGDN, 0); return 0;
    default: return 0;
    }
}

// Only a double click counts. A positive hit is the number to leave with, 0 acts like Ctrl+N, and
// a negative one lies outside the frame's parts and becomes Enter if a row was picked.
int32_t C_FS2MixQuoManager::iMouseKey(T_GuiEvent* pEvent) {
    if (pEvent->iCode != MOUSE_LBUTTON_DBLCLK) return 0;
    const int r = m_pFrame->iHitTest(pEvent->iX, pEvent->iY);
    if (r > 0) {
        if (!bFS2QuoWritesBlocked()) m_pServices->vSetQuoType(26);
        return r;
    }
    // A copy is changed, so the caller's event stays a mouse event. As a key event it also cannot
    // lead back into this method.
    T_GuiEvent ev = *pEvent;
    ev.iKind = N_GUI::GUI_EVENT_KEY;
    if (r == 0) {
        ev.iCode = KEY_CTRL | 'N';
        return iCommonKey(&ev);
    }
    if (!m_bRowChosen) return 0;
    ev.iCode = KEY_ENTER;
    return iDispatchInput(&ev);
}

void C_FS2MixQuoManager::vShowPopupMenu(bool bMouse, int x, int y) {
    vSendLinkage();
    // The choice is posted as a key, so a menu item takes the same path as the typed shortcut.
    if (const int k = m_pServices->iRunMenu(sFS2PopupMenuText(), bMouse, x, y); k > 0) bPostKey(k, 0);
}

void C_FS2MixQuoManager::vSaveToPotentialGroup() {
    const int k = m_pServices->iRunMenu(sFS2SaveMenuText(), false, 0, 0);
    // Anything but a digit character, including the 0 of a closed menu, means no group was chosen.
    if (k < '0' || k > '9') {
        iBugOut(0, "[FS2MixQuo] save menu closed without a choice (%d)", k);
        return;
    }
    // The character becomes the group number: '3' gives 3.
    const std::string sFile = sSaveGroupFile(k - '0');
    std::vector<T_StockInfoKeys> v;
    const int32_t n = m_pData->iGetRowCount();
    for (int32_t i = 0; i < n; ++i)
        if (const auto* r = static_cast<const T_FS2QuoRow*>(m_pData->pGetRow(i))) v.push_back(r->m_tKey);
    if (!m_pServices->bSaveGroup(sFile, v)) iBugOut(0, "[FS2MixQuo] %s could not be written", sFile.c_str());
    else iBugOut(0, "[FS2MixQuo] %d keys saved to %s", static_cast<int>(v.size()), sFile.c_str());
}

// Requests the current status of the cursor row. A futures row uses the key of m_pCommodity, which
// iSelectCurrentStock keeps in step with the cursor.
void C_FS2MixQuoManager::vRealTimeBackFill() {
    const T_FS2QuoRow* p = pCursorRow();
    if (!p) return;
    if (!p->bIsFutures()) {
        m_pServices->vRequestCurStatus(p->m_tKey, false);
        return;
    }
    // A futures row asks by the current commodity's own key, when it resolved.
    const T_StockInfoKeys* pKey = m_pCommodity && m_pCommodity->bIsValid() ? m_pCommodity->pGetKey() : nullptr;
    if (pKey) m_pServices->vRequestCurStatus(*pKey, true);
    else
        iBugOut(0, "[FS2MixQuo] Ctrl+B: the futures row %s names no valid commodity",
                T_StockInfoKeys::sKeyText(p->m_tKey).c_str());
}

// Runs the column dialog on the live grid and then keeps, undoes or resets the layout. Answer 0
// accepts, 1 cancels and 2 returns to the default columns; other answers leave the grid as the
// dialog left it.
void C_FS2MixQuoManager::vGridColumnSettings() {
    N_GUI::N_Controls::C_GridViewEntity& e = *m_oGrid.m_pEntity;
    // The layout the board has: what a cancel returns to when the file holds
    // no readable screen table (a board never closed yet).
    const std::vector<uint8_t> vBefore = vGridLayoutBytes(e);
    C_DataSet ds;
    if (!bLoadFS2QuoFile(ds)) iBugOut(0, "[FS2MixQuo] column settings: no readable FS2Quo.set, it is made anew");
    C_FS2QuoSettings s(m_tSettings, e);
    s.bReadSettings(ds, true);
    const int32_t r = m_pServices->iRunColumnDialog(m_oGrid, *m_pData);
    iBugOut(0, "[FS2MixQuo] column dialog answered %d", r);
    const int32_t iCursor = e.iGetAttribute("游標位置");
    auto takeNameColumn = [this, &e] {
        // The name column is not kept with the other columns: its width and style live in the
        // settings and have to be copied back from the grid.
        m_tSettings.iNameWidth = e.m_tLeaderColumn.WidthByAsciiNumber;
        m_tSettings.iNameStyle = e.m_tLeaderColumn.HorizontalStyle;
    };
    switch (r) {
    case 0:
        takeNameColumn();
        vSetNameColumnTitle();
        vSetGridOptions();
        // The cursor stands at 0 while the tables are written; the saved position is put back
        // further down.
        e.vSetAttribute("游標位置", 0);
        s.bWriteSettings(ds, true);
        s.bWriteSettings(ds, false);
        break;
    case 1:
        // A cancel restores the stored screen layout, or the bytes taken before the dialog if the
        // file has none.
        if (!s.bReadScreenLayout(ds))
            bLoadGridLayout(vBefore.data(), static_cast<int>(vBefore.size()), e);
        takeNameColumn();
        vSetNameColumnTitle();
        vSetGridOptions();
        break;
    case 2:
        m_tSettings.iNameWidth = 6;
        m_tSettings.iNameStyle = 0;
        s.vSetDefaultColumns();
        vSetGridOptions();
        e.vSetAttribute("游標位置", 0);
        s.bWriteSettings(ds, true);
        s.bWriteSettings(ds, false);
        break;
    default: break;
    }
    if (r >= 0 && r <= 2) {
        e.vSetAttribute("游標位置", iCursor);
        m_oGrid.vDraw();
    }
    // The file is saved after every answer, a cancel included. A failure is logged only when
    // writing is not blocked on purpose.
    if (!bSaveFS2QuoFile(ds) && !bFS2QuoWritesBlocked()) iBugOut(0, "[FS2MixQuo] FS2Quo.set could not be written");
}

void C_FS2MixQuoManager::vSetTimeDialog() {
    // Whole minutes are shown, so 150000 ms appears as 2.
    int32_t iMinutes = m_tSettings.iRefreshMs / 60000;
    if (!m_pServices->bAskMinutes(iMinutes)) return;
    m_tSettings.iRefreshMs = iFS2RefreshMsOfMinutes(iMinutes);
    // The new interval counts from now, not from the last refresh.
    vArmTimer();
}

// Without a volume estimate, gold mode is switched on and the hits are computed anew by job 7,
// with the timer restarted. With an estimate, job 6 only loads the hits already there, and only in
// gold mode.
void C_FS2MixQuoManager::vRecomputeGold() {
    if (!m_pServices->bHasVolumeEstimate(*m_pFrame)) {
        if (!m_tSettings.bGoldMode) {
            m_tSettings.bGoldMode = true;
            vSetNameColumnTitle();
        }
        vRunJob(7);
        vArmTimer();
    } else if (m_tSettings.bGoldMode) {
        iBugOut(0, "按下[R]直接載入重整結果！");
        vRunJob(6);
    }
}

// The board lives for this one call; the settings were already saved inside iRun when it is
// destroyed.
int32_t iFS2MixQuoMain(C_SHUTTLE& rNavigator) {
    C_FS2MixQuoManager oManager(&rNavigator);
    return oManager.iRun();
}

void vRegisterScreenedQuoteBoard() {
    // The navigator is fetched when the entry is run, not when it is registered.
    vRegisterEntry("iScreenedQuoteBoard", [](T_EntryCall&) { return iFS2MixQuoMain(rScreenShuttle()); });
}

}  // namespace N_FS2MixQuo
