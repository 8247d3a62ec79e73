/*
 * Shows a rolling list of single trades for the quote screen, with an optional order size panel
 * beneath it. A timer drains messages from the new-trade channel; each is checked, turned into a
 * row and written over the oldest slot of the ring m_tRing, which the grid shows through m_oRows.
 * The ring's capacity follows the number of rows the grid reports, so nothing can be stored until
 * vDraw has run the row count check. Column layout and trade rows go to settings files, the rows
 * as a data set nested in a binary cell. Keys either act on the window itself or change the shared
 * screen record and return the code of the screen to open next.
 */
#include "screens/quote/QuoteBigTrade.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "frame/WebPages.h"
#include "gui/GridViewEntity.h"
#include "history/HisFileSys.h"
#include "kernel/Commodity.h"
#include "kernel/DIRodeReader.h"
#include "lists/GridViewSetDialog.h"
#include "lists/Shuttle.h"
#include "lists/StockListFile.h"
#include "lists/UserGroupEdit.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "quotefields/OrderSizePanel.h"
#include "screens/quote/NewTradeRegistry.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/quote/ReadWriteScreen.h"
#include "frame/StockPageHelpers.h"
#include "shell/ScreenCodes.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace N_Quote {

using N_GUI::T_GuiEvent;
using N_GUI::N_Controls::C_GridViewEntity;
using N_GUI::N_Controls::T_GridColumn;

namespace {

// Atomic because it is set from outside the window. The window's constructor reads it once, so a
// maker set later reaches only windows built afterwards.
std::atomic<PFN_MakeOrderSizePanel> g_pfnPanel{nullptr};

struct T_Width {
    const char* pszTitle;
    int32_t iWidth;
};
// The columns the list creates, and (without 股名 and with 漲跌 or 漲幅) its defaults.
const T_Width kColumns[] = {{"股名", 6}, {"代碼", 6}, {"成交", 4}, {"漲跌", 4}, {"漲幅", 4},
                            {"現量", 5}, {"總量", 6}, {"買進", 4}, {"賣出", 4}, {"內盤", 5},
                            {"外盤", 5}, {"開盤", 4}, {"最高", 4}, {"最低", 4}};

// The INT32 columns of a saved row, in the file's order, with their fields.
struct T_IntColumn {
    const char* pszName;
    int32_t T_BigTradeRow::*pInt;
    uint8_t T_BigTradeRow::*pFlag;
};
// Exactly one of the two member pointers is set in each entry: pInt for a plain number, pFlag for
// a 0 or 1 byte. Saving and loading both walk this table and fall back to pFlag when pInt is null,
// so an entry with neither would dereference null.
const T_IntColumn kIntColumns[] = {
    {"成交", &T_BigTradeRow::iTrade, nullptr},        {"漲停價", &T_BigTradeRow::iLimitUp, nullptr},
    {"跌停價", &T_BigTradeRow::iLimitDown, nullptr},  {"是否漲停", nullptr, &T_BigTradeRow::byAtLimitUp},
    {"是否跌停", nullptr, &T_BigTradeRow::byAtLimitDown}, {"是否外盤", nullptr, &T_BigTradeRow::byAtAsk},
    {"該商品所屬盤別", &T_BigTradeRow::iMarket, nullptr}, {"參考價", &T_BigTradeRow::iReference, nullptr},
    {"現量", &T_BigTradeRow::iTradeVolume, nullptr},  {"總量", &T_BigTradeRow::iTotalVolume, nullptr},
    {"買進", &T_BigTradeRow::iBid, nullptr},          {"賣出", &T_BigTradeRow::iAsk, nullptr},
    {"內盤", &T_BigTradeRow::iInner, nullptr},        {"外盤", &T_BigTradeRow::iOuter, nullptr},
    {"開盤", &T_BigTradeRow::iOpen, nullptr},         {"最高", &T_BigTradeRow::iHigh, nullptr},
    {"最低", &T_BigTradeRow::iLow, nullptr},          {"小數位數", &T_BigTradeRow::iDecimals, nullptr},
};

// Tells a filled slot from an empty one by its key. A code of 0 still counts as filled if the high
// byte of the kind is set: kind 0x0100 gives 1 and passes, kind 0x0005 gives 0 and does not.
bool bRowSet(const T_BigTradeRow& r) { return r.tKey.wCode() != 0 || (r.tKey.wKind() >> 8) != 0; }

// Cuts the text to fit and always ends it with a zero byte. uSize must be at least 1, since uSize
// - 1 is unsigned and would wrap to a huge length.
void vCopyText(char* pOut, size_t uSize, const std::string& s) {
    const size_t n = std::min(s.size(), uSize - 1);
    std::memcpy(pOut, s.data(), n);
    pOut[n] = 0;
}

// Asked before reading a cell whose column may be absent from a stored table, so that the caller
// can keep its present value or use 0.
bool bHasColumn(C_DataSetTable* p, const char* pszName) {
    return p && p->pBody() && p->pBody()->iFindColumn(pszName) >= 0;
}

// The live rows of a table in order.
std::vector<int> vLiveRows(C_DataSetTable* p) {
    std::vector<int> v;
    const C_DataSetTableBody* b = p ? p->pBody() : nullptr;
    // A null table or body gives an empty list, so callers may pass the result of pFindTable
    // straight in.
    if (!b) return v;
    for (int i = b->iFirstRow(); i >= 0; i = b->iNextRow(i))
        if (b->bIsRowValid(i)) v.push_back(i);
    return v;
}

std::string sLayoutTable(bool bUser) {
    return std::string(C_Quote_BigTrade::kLayoutTable) + (bUser ? "(用戶自訂)" : "");
}

// The yyyymmdd text of a local calendar date.
std::string sDateText(int iYear, int iMonth, int iDay) {
    // Three ints of at most 11 characters each and the final zero need 34 bytes, so 40 hold even
    // absurd values. The zero padding matters to vDeleteOldDataFile, which compares these texts in
    // place of dates.
    char sz[40];
    std::snprintf(sz, sizeof sz, "%04d%02d%02d", iYear, iMonth, iDay);
    return sz;
}

}  // namespace

void vSetOrderSizePanelMaker(PFN_MakeOrderSizePanel pfn) { g_pfnPanel = pfn; }
bool bOrderSizePanelAttached() { return g_pfnPanel.load() != nullptr; }

namespace {

// Owns a commodity and the panel that draws it. vSetCommodity has to come before vSetArea, because
// the area call is what hands the panel the commodity pointer.
class C_CommodityOrderSizePanel : public I_OrderSizePanel {
public:
    void vSetCommodity(const std::string& sCode) override {
        // The panel is reset before the next line destroys the old commodity, whose raw pointer it
        // was given in vSetArea.
        m_oPanel.vReset();
        m_pCommodity = std::make_unique<C_Commodity>(sCode.c_str());
        // An unknown code leaves no commodity at all, so bHasCommodity turns false and the window
        // lays itself out without the panel.
        if (!m_pCommodity->bIsValid()) m_pCommodity.reset();
    }
    bool bHasCommodity() const override { return m_pCommodity != nullptr; }
    void vSetArea(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight, int32_t iView) override {
        // The panel takes inclusive corners, not sizes: x 10 with a width of 100 ends at 109.
        m_oPanel.vSetArea(x, y, x + iWidth - 1, y + iHeight - 1, m_pCommodity.get(), iView);
    }
    void vForceRedraw() override { m_oPanel.m_byForceRedraw = 1; }
    void vDraw() override {
        if (m_pCommodity) m_oPanel.vDraw();
    }

private:
    // Declared before m_oPanel so that it is destroyed after it; the panel has been given a raw
    // pointer to this object.
    std::unique_ptr<C_Commodity> m_pCommodity;
    C_OrderSizePanel m_oPanel;
};

}  // namespace

std::unique_ptr<I_OrderSizePanel> pMakeCommodityOrderSizePanel() {
    return std::make_unique<C_CommodityOrderSizePanel>();
}

// ---- construction

C_Quote_BigTrade::C_Quote_BigTrade() {
    vAddChild(&m_oGrid);
    if (PFN_MakeOrderSizePanel pfn = g_pfnPanel.load()) m_pPanel = pfn();
}

// The order matters: trades are cut off first, then the rows are saved while the grid can still
// report how many it shows, and the data source is detached before the column items behind it are
// deleted.
C_Quote_BigTrade::~C_Quote_BigTrade() {
    // A window whose bInit failed or never ran has registered nothing and must not unregister the
    // screen.
    if (m_bRegistered) vRegisterNewTradeScreen(rInputHost().iCurrentScreenIndex(), false);
    m_oTrades.vClose();
    vSaveBTVDataSetFile();
    vSetTimer(vOnTimerTick, 0);
    vRemoveChild(&m_oGrid);
    if (m_oGrid.m_pEntity) m_oGrid.m_pEntity->vSetDataSource(nullptr);
    // The column items are owned through raw pointers, so they are freed here by hand and the list
    // is emptied to leave no dangling entries.
    for (auto* p : m_oRows.m_vItems) delete p;
    m_oRows.m_vItems.clear();
    m_oRows.m_pList = nullptr;
}

// Refuses a null record before anything is registered. pShuttle may be null; the key handlers test
// it before use.
bool C_Quote_BigTrade::bInit(C_SHUTTLE* pShuttle, C_ReadWrite_SCREEN* pRecord, int32_t iBlock) {
    if (!pRecord) return false;
    m_pShuttle = pShuttle;
    m_pRecord = pRecord;
    m_iBlock = iBlock;
    m_tRing.sDriverTitle = "股名";
    vCreateColumns();
    const int32_t iScreen = rInputHost().iCurrentScreenIndex();
    vRegisterNewTradeScreen(iScreen, true);
    m_bRegistered = true;
    m_oTrades.iOpenListener(C_NewTradeRegistry::kChannel);
    {
        C_StockListFile f;
        // These keys filter messages of universe 1 in bMakeRow. If the file cannot be loaded the
        // list stays empty and every message of that universe is dropped.
        m_vSelfKeys.clear();
        if (f.bLoad(iScreen, "USERSTK.DAT")) f.bExpandKeys(m_vSelfKeys);
    }
    {
        C_AddUserSelfFS fs;
        // The same filter for universe 4, filled from the stock group that block 0 of the record
        // names.
        m_vPotentialKeys.clear();
        if (fs.bLoadGroup(pRecord->blocks[0].iFsStockItem())) fs.vGetKeys(m_vPotentialKeys);
    }
    m_bRise = iNewTradeCondition() == 1;
    if (m_pPanel) m_pPanel->vSetCommodity("1000");
    return true;
}

void C_Quote_BigTrade::vCreateColumns() {
    // Frees the items of an earlier call, so the function can be repeated without leaking. A title
    // for which pNewItem gives null is left out of the list.
    for (auto* p : m_oRows.m_vItems) delete p;
    m_oRows.m_vItems.clear();
    for (const T_Width& c : kColumns)
        if (auto* p = C_Quote_AlarmField::pNewItem(c.pszTitle, c.iWidth)) m_oRows.m_vItems.push_back(p);
}

// Called again after the layout dialog, to put handlers, options and data source back on the grid.
// The timer and focus handlers are set before the entity is tested, so they work even without one.
void C_Quote_BigTrade::vInitGrid() {
    vSetTimer(vOnTimerTick, 333);
    vSetFocusHandler(this, vOnFocus);
    m_oGrid.vSetFocusHandler(this, vOnGridFocus);
    C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    if (!e) return;
    e->vSetNotifyHandler(2, this, vOnGridCursor);
    e->vSetNotifyHandler(1, this, vOnGridActivate);
    if (iQuoteFontSize() > 0) e->vSetAttribute("字型大小", iQuoteFontSize());
    e->vSetOption("關閉更新反白");
    e->vSetOption("關閉標題游標");
    e->vSetOption("顯示游標");
    e->vSetOption("游標頁循環");
    e->vSetAttribute("欄位間隔比例(%)", 40);
    e->vSetDataSource(&m_oRows);
    // Asks the grid to work out its layout again, since font size and column spacing have just
    // been set.
    e->bNeedLayout = 1;
}

void C_Quote_BigTrade::vSetCursorHandler(void* pObject, PFN_QuoteCursor pfn) {
    m_pCursorObject = pObject;
    m_pfnCursor = pfn;
}

// Builds the fixed leading column from m_iNameWidth and m_iNamePos, so both must hold their final
// values before this is called.
void C_Quote_BigTrade::vApplyTitle() {
    T_GridColumn c;
    c.vSet("成交股", "股名", m_iNameWidth, m_iNamePos);
    c.ColorBack1 = 6;
    m_oGrid.vSetLeaderColumn(c);
    if (m_oGrid.m_pEntity) m_oGrid.m_pEntity->bNeedLayout = 1;
}

void C_Quote_BigTrade::vDefaultColumns() {
    vApplyTitle();
    std::vector<T_GridColumn>* p = m_oGrid.pGetColumns();
    if (!p) return;
    p->clear();
    for (const T_Width& w : kColumns) {
        const std::string s = w.pszTitle;
        // The name is already the leader column, and only one of the two change columns is kept.
        // With m_bRise set 漲跌 is skipped and 漲幅 stays, otherwise the reverse, so 14 entries give
        // 12 columns.
        if (s == "股名" || s == (m_bRise ? "漲跌" : "漲幅")) continue;
        T_GridColumn c;
        c.vSet(s, s, w.iWidth, 1);
        p->push_back(c);
    }
    if (m_oGrid.m_pEntity) m_oGrid.m_pEntity->bNeedLayout = 1;
}

// ---- the layout in NQUOSCRN.SET

void C_Quote_BigTrade::vReadQuoteSettingFile(bool bUser) {
    // A failed load is only logged. The search for the table then decides, and when it finds none
    // the defaults are used.
    C_DataSet set;
    if (!C_ScreenSetting::bLoadSetting(set, C_ReadWrite_SCREEN::kFileName))
        iBugOut(0, "[C_Quote_BigTrade]vReadQuoteSettingFile(%s)設定檔不存在", C_ReadWrite_SCREEN::kFileName);
    C_DataSetTable* p = set.pFindTable(sLayoutTable(bUser));
    if (!p) {
        // A missing user table is created from the grid as it stands now, before the defaults
        // replace those columns.
        if (bUser) vSaveQuoteSettingFile(true);
        vDefaultColumns();
        return;
    }
    const std::vector<int> v = vLiveRows(p);
    // The block number counts live rows, not raw row indexes: block 1 takes the second live row
    // wherever it sits in the table. A block without a row gets the defaults.
    if (m_iBlock < 0 || m_iBlock >= static_cast<int32_t>(v.size())) {
        vDefaultColumns();
        return;
    }
    C_DataSetRow r(p);
    r.vSeek(v[static_cast<size_t>(m_iBlock)]);
    // Only the window's own table carries the panel switch, so reading the user layout leaves the
    // panel as it is.
    if (!bUser && bHasColumn(p, "ShowIndex")) m_bShowPanel = r.tGetCell("ShowIndex").lGetInt32() != 0;
    // A stored width of 0 counts as not set and keeps the present width.
    if (bHasColumn(p, "股名欄位寬度"))
        if (const int32_t w = r.tGetCell("股名欄位寬度").lGetInt32()) m_iNameWidth = w;
    if (bHasColumn(p, "股名欄位位置"))
        if (const int32_t w = r.tGetCell("股名欄位位置").lGetInt32()) m_iNamePos = w;
    int iLength = 0;
    const uint8_t* pData = bHasColumn(p, "Data") ? r.tGetCell("Data").pGetBinary(iLength) : nullptr;
    if (pData && iLength > 0 && m_oGrid.m_pEntity) {
        std::istringstream in(std::string(reinterpret_cast<const char*>(pData), static_cast<size_t>(iLength)));
        C_DataSet grid;
        grid.vRead(in);
        // A damaged layout gives the defaults, never a half-loaded grid.
        C_GridViewEntity probe;
        // The stored layout is tried on a throwaway entity first. It must read cleanly, load, and
        // yield at least one column before the real grid is touched.
        if (in && probe.bLoadSettings(grid) && !probe.pGetColumns()->empty()) {
            m_oGrid.m_pEntity->bLoadSettings(grid);
            vApplyTitle();
            return;
        }
        iBugOut(0, "[C_Quote_BigTrade]vReadQuoteSettingFile(%s)欄位設定有誤，使用預設欄位", kLayoutTable);
    }
    vDefaultColumns();
}

void C_Quote_BigTrade::vSaveQuoteSettingFile(bool bUser) {
    C_DataSet set;
    if (!C_ScreenSetting::bLoadSetting(set, C_ReadWrite_SCREEN::kFileName))
        iBugOut(0, "[C_Quote_BigTrade]vSaveQuoteSettingFile(%s)設定檔不存在", C_ReadWrite_SCREEN::kFileName);
    // Without a grid entity this stays empty, and an empty Data cell makes the reader fall back to
    // the defaults.
    std::vector<uint8_t> vData;
    if (m_oGrid.m_pEntity) {
        C_DataSet grid;
        m_oGrid.m_pEntity->bSaveSettings(grid);
        std::ostringstream out;
        grid.vWrite(out);
        const std::string s = out.str();
        vData.assign(s.begin(), s.end());
    }
    const std::string sTable = sLayoutTable(bUser);
    // Must be asked before the next line, because pTable makes the table when it is absent and the
    // answer would then always be false.
    const bool bNew = set.pFindTable(sTable) == nullptr;
    C_DataSetTable* p = set.pTable(sTable);
    std::vector<const char*> vInts;
    if (!bUser) vInts.push_back("ShowIndex");
    vInts.push_back("股名欄位寬度");
    vInts.push_back("股名欄位位置");
    C_DataSetTableRef ref(p);
    if (!bHasColumn(p, "Data")) ref.bAddBinaryColumn("Data");
    // Columns are added one by one when absent, so a table that already exists but lacks some of
    // them is completed rather than replaced.
    for (const char* c : vInts)
        if (!bHasColumn(p, c)) ref.bAddInt32Column(c);
    if (bNew)
        for (int k = 0; k < 2; ++k) C_DataSetRow(p).iAppendRow();
    // Both blocks get the same layout: every live row is overwritten, not just the one for
    // m_iBlock. A new table was given two rows above, one for each block.
    for (int i : vLiveRows(p)) {
        C_DataSetRow r(p);
        r.vSeek(i);
        r.tGetCell("Data").vSetBinary(vData.data(), static_cast<int>(vData.size()));
        if (!bUser) r.tGetCell("ShowIndex").vSetInt32(m_bShowPanel ? 1 : 0);
        r.tGetCell("股名欄位寬度").vSetInt32(m_iNameWidth);
        r.tGetCell("股名欄位位置").vSetInt32(m_iNamePos);
    }
    if (!C_ScreenSetting::bSaveSetting(set, C_ReadWrite_SCREEN::kFileName))
        iBugOut(0, "[C_Quote_BigTrade]vSaveQuoteSettingFile(%s)寫入失敗", kLayoutTable);
    vDeleteOldDataFile();
}

// ---- receiving trades

void C_Quote_BigTrade::vOnTimerTick(N_GUI::C_Control* pControl, T_GuiEvent*) {
    static_cast<C_Quote_BigTrade*>(pControl)->vOnTimer();
}

// The panel is drawn on every tick, the grid only when vDrainChannel has stored a row.
void C_Quote_BigTrade::vOnTimer() {
    if (bPanelShown()) m_pPanel->vDraw();
    vDrainChannel();
    // TWQUOTE_CELL_DUMP: the shown cells as text, once a second.
    static const char* const pszDump = std::getenv("TWQUOTE_CELL_DUMP");
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // The environment variable is read once, at the first tick, so setting it later in the process
    // has no effect. An empty value turns the dump off.
    if (pszDump && *pszDump && dwNow - m_dwCellDump >= 1000) {
        m_dwCellDump = dwNow;
        vDumpCells(std::string(pszDump) + ".bigtrade");
    }
}

void C_Quote_BigTrade::vDrainChannel() {
    // With 20 rows and 50 messages waiting, the loop below pops 30, because their rows would be
    // overwritten before anyone saw them. With 0 rows the whole queue is emptied.
    const int32_t A = m_oRows.iGetRowCount();
    // Older messages than a screenful are passed over unread.
    for (int32_t B = m_oTrades.iQueueSize(); B > A && m_oTrades.bHasMessage(); --B) m_oTrades.vPopFront();
    bool bAny = false;
    while (m_oTrades.bHasMessage()) {
        T_NewTradeMessage m;
        const unsigned char* pData = nullptr;
        int iLength = 0;
        // The length must match the structure exactly, as the bytes are copied over it unchanged.
        // The copy avoids reading the buffer through a pointer that may not be aligned for the
        // type.
        if (m_oTrades.bFront(pData, iLength) && pData && iLength == static_cast<int>(sizeof m)) {
            std::memcpy(&m, pData, sizeof m);
            T_BigTradeRow r;
            if (bMakeRow(m, r)) {
                vInsertRow(r);
                bAny = true;
            }
        } else {
            iBugOut(0, "[C_Quote_BigTrade]成交股訊息長度有誤[%d]", iLength);
        }
        // Runs for refused and malformed messages too; otherwise the same message would stay in
        // front and the loop would never end.
        m_oTrades.vPopFront();
    }
    // One redraw serves the whole batch, and it is skipped while the window has no width.
    if (bAny && m_iWidth > 0) m_oGrid.vDraw();
}

// Fills r from the message and the commodity data, and returns false when the trade is not to be
// shown. On false r may be partly filled, so the caller must not store it.
bool C_Quote_BigTrade::bMakeRow(const T_NewTradeMessage& m, T_BigTradeRow& r) {
    r = T_BigTradeRow();
    const T_NewTradeRecord& t = m.tRecord;
    vSetCommodityKey(r.tKey, static_cast<uint16_t>(t.nKind), t.wCode);
    const std::string sKey = T_StockInfoKeys::sKeyText(r.tKey);
    // Keys are compared by their text form, the same form in which the saved file holds them.
    auto bAmong = [&sKey](const std::vector<T_StockInfoKeys>& v) {
        for (const T_StockInfoKeys& k : v)
            if (T_StockInfoKeys::sKeyText(k) == sKey) return true;
        return false;
    };
    if (m.iUniverse == 1 && !bAmong(m_vSelfKeys)) return false;
    if (m.iUniverse == 4 && !bAmong(m_vPotentialKeys)) return false;
    I_DIRodeReader& hub = rDIRodeReader();
    const int32_t iMode = hub.eGetRegistMode(r.tKey);
    // The reader does not know this commodity, so there is no name, code or decimal count to show
    // and the trade is dropped.
    if (iMode == -1) {
        iBugOut(0, "[C_Quote_BigTrade]收到BK不認得的商品[%s][%d]", sKey.c_str(), 66);
        return false;
    }
    // The keys placed in the map ask for the fields wanted: 0 comes back as the name and 1 as the
    // code, and below 3 as the number of decimals. The preset empty values remain if the reader
    // supplies nothing.
    std::map<int32_t, std::string> mText{{0, std::string()}, {1, std::string()}};
    hub.bGetCurString(iMode, r.tKey, mText);
    std::map<int32_t, int32_t> mInt{{3, 0}};
    hub.bGetCurInt32(iMode, r.tKey, mInt);
    vCopyText(r.szCode, sizeof r.szCode, mText[1].substr(0, 20));
    vCopyText(r.szName, sizeof r.szName, mText[0].substr(0, 30));
    r.iDecimals = mInt[3];
    using R = T_NewTradeRecord;
    r.iBid = t.iAt(R::kBid);
    r.iAsk = t.iAt(R::kAsk);
    r.iTrade = t.iAt(R::kPrice);
    r.iTradeVolume = t.iAt(R::kVolume);
    r.iTotalVolume = t.iAt(R::kTotal);
    r.iHigh = t.iAt(R::kHigh);
    r.iLow = t.iAt(R::kLow);
    r.iLimitUp = t.iAt(R::kLimitUp);
    r.iLimitDown = t.iAt(R::kLimitDown);
    r.iInner = t.iAt(R::kInner);
    r.iOuter = t.iAt(R::kOuter);
    r.iOpen = t.iAt(R::kOpen);
    r.iReference = t.iAt(R::kReference);
    // Prices are compared as integers, so the match is exact: a trade at 1100 with the limit at
    // 1099 is not marked.
    r.byAtLimitUp = r.iTrade == r.iLimitUp ? 1 : 0;
    r.byAtLimitDown = r.iTrade == r.iLimitDown ? 1 : 0;
    // The side field is reduced to a yes or no: 12 gives 1 and every other value gives 0.
    r.byAtAsk = t.nAt(R::kSide) == 12 ? 1 : 0;
    r.iMarket = iMode;
    if (r.byAtLimitUp)
        iBugOut(0, "[%s][BigTrade]商品[%s;%s]漲停，成交價[%d]漲停價[%d]最高價[%d]最低價[%d]", "NOT SPEC", r.szName,
                r.szCode, r.iTrade, r.iLimitUp, r.iHigh, r.iLow);
    if (r.byAtLimitDown)
        iBugOut(0, "[%s][BigTrade]商品[%s;%s]跌停，成交價[%d]跌停價[%d]最高價[%d]最低價[%d]", "NOT SPEC", r.szName,
                r.szCode, r.iTrade, r.iLimitDown, r.iHigh, r.iLow);
    return true;
}

void C_Quote_BigTrade::vInsertRow(const T_BigTradeRow& r) {
    const int32_t n = m_tRing.iCount;
    // A ring without capacity drops the row silently, and the test also keeps the modulo below
    // from dividing by zero.
    if (n <= 0) return;
    // The slot that was newest until now is marked as well as the new one, because both must be
    // drawn again.
    if (m_tRing.iNewest >= 0) m_tRing.mMarks[m_tRing.iNewest] = 1;
    // Starts at -1, so the first row goes to slot 0. With 3 slots, slot 2 is followed by slot 0,
    // which then holds the oldest row and is overwritten.
    m_tRing.iNewest = (m_tRing.iNewest + 1) % n;
    m_tRing.vRecords[static_cast<size_t>(m_tRing.iNewest)] = r;
    m_tRing.mMarks[m_tRing.iNewest] = 1;
}

std::vector<T_BigTradeRow> C_Quote_BigTrade::vRowsOldestFirst() const {
    std::vector<T_BigTradeRow> v;
    const int32_t n = m_tRing.iCount;
    for (int32_t i = 1; i <= n; ++i) {
        // Begins one slot after the newest, which is the oldest. With n 5 and newest 2 the order
        // is 3, 4, 0, 1, 2. Adding n keeps the sum positive, and with newest at -1 the walk starts
        // at slot 0.
        const T_BigTradeRow& r = m_tRing.vRecords[static_cast<size_t>((m_tRing.iNewest + i + n) % n)];
        if (bRowSet(r)) v.push_back(r);
    }
    return v;
}

// Takes a copy of the rows, empties the ring and inserts them again from oldest to newest.
// Shrinking therefore loses the oldest rows: 8 rows put into 5 slots leave the last 5. Pointers
// into vRecords are invalid afterwards.
void C_Quote_BigTrade::vResizeRing(int32_t iCapacity) {
    const std::vector<T_BigTradeRow> vOld = vRowsOldestFirst();
    m_tRing.iCount = std::max(iCapacity, 0);
    m_tRing.vRecords.assign(static_cast<size_t>(m_tRing.iCount), T_BigTradeRow());
    m_tRing.mMarks.clear();
    m_tRing.iNewest = -1;
    m_tRing.iCurrent = 0;
    for (const T_BigTradeRow& r : vOld) vInsertRow(r);
    // Every slot is drawn again.
    for (int32_t i = 0; i < m_tRing.iCount; ++i) m_tRing.mMarks[i] = 1;
}

// Ends every vDraw and makes the ring as large as the number of rows the grid reports. It redraws
// only the grid, not the whole window, so it does not call itself again through vDraw.
void C_Quote_BigTrade::vCheckRowCount() {
    C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    if (!e) return;
    const int32_t n = e->iGetAttribute("資料顯示數量");
    if (n == m_oRows.iGetRowCount()) return;
    vResizeRing(n);
    m_oGrid.vDraw();
    iBugOut(0, "[C_Quote_BigTrade] 重設資料顯示數量[%d][%d]", n, m_oRows.iGetRowCount());
}

// ---- the window's rows of the day

void C_Quote_BigTrade::vSaveBTVDataSetFile() {
    const int32_t iShown = m_oGrid.m_pEntity ? m_oGrid.m_pEntity->iGetAttribute("資料顯示數量") : 0;
    // A grid that shows no rows returns here and leaves the saved file untouched, so an unsized
    // window cannot overwrite the day's rows with nothing.
    if (iShown <= 0) return;
    C_DataSet set;
    if (!C_ScreenSetting::bLoadSetting(set, kDataFile))
        iBugOut(0, "[C_Quote_BigTrade]vSaveBTVDataSetFile(%s)設定檔不存在", kDataFile);
    // Holds pointers into the ring, so the ring must not be resized until the rows below are
    // written. The smaller of the shown count and the ring size keeps the index in range.
    std::vector<const T_BigTradeRow*> v;
    for (int32_t i = 0; i < std::min(iShown, m_tRing.iCount); ++i)
        if (bRowSet(m_tRing.vRecords[static_cast<size_t>(i)])) v.push_back(&m_tRing.vRecords[static_cast<size_t>(i)]);
    C_DataSet rows;
    C_DataSetTable* pRows = rows.pTable(kRowsTable);
    {
        C_DataSetTableRef ref(pRows);
        ref.bAddStringColumn("商品Key", "");
        ref.bAddStringColumn("股名", "");
        ref.bAddStringColumn("代碼", "");
        for (const T_IntColumn& c : kIntColumns) ref.bAddInt32Column(c.pszName);
        ref.bAddInt32Column("Tick條件註冊模式");
    }
    for (const T_BigTradeRow* p : v) {
        C_DataSetRow r(pRows);
        r.iAppendRow();
        r.tGetCell("商品Key").vSetString(T_StockInfoKeys::sKeyText(p->tKey));
        r.tGetCell("股名").vSetString(p->szName);
        r.tGetCell("代碼").vSetString(p->szCode);
        for (const T_IntColumn& c : kIntColumns)
            r.tGetCell(c.pszName).vSetInt32(c.pInt ? p->*c.pInt : p->*c.pFlag);
    }
    // The rows are written out as a complete data set, and those bytes become the Data cell of the
    // outer table. VectorSize records how many there are, and the loader skips a count of 0.
    std::ostringstream out;
    rows.vWrite(out);
    const std::string s = out.str();
    C_DataSetTable* p = set.pFindTable(kDataTable);
    if (!p) {
        p = set.pTable(kDataTable);
        C_DataSetTableRef ref(p);
        ref.bAddBinaryColumn("Data");
        ref.bAddInt32Column("VectorSize");
        C_DataSetRow(p).iAppendRow();
    }
    for (int i : vLiveRows(p)) {
        C_DataSetRow r(p);
        r.vSeek(i);
        r.tGetCell("Data").vSetBinary(s.data(), static_cast<int>(s.size()));
        r.tGetCell("VectorSize").vSetInt32(static_cast<int32_t>(v.size()));
    }
    if (!C_ScreenSetting::bSaveSetting(set, kDataFile))
        iBugOut(0, "[C_Quote_BigTrade]vSaveBTVDataSetFile(%s)寫入失敗", kDataFile);
}

// Puts saved rows back through vInsertRow, which ignores them while the ring has no capacity, so
// the grid must be drawn and the ring sized beforehand.
void C_Quote_BigTrade::vLoadBTVDataSetFile() {
    // Comes before the load so that rows from an earlier day are deleted instead of shown.
    vDeleteOldDataFile();
    C_DataSet set;
    if (!C_ScreenSetting::bLoadSetting(set, kDataFile)) {
        iBugOut(0, "[C_Quote_BigTrade]vLoadBTVDataSetFile(%s)設定檔不存在", kDataFile);
        return;
    }
    C_DataSetTable* p = set.pFindTable(kDataTable);
    for (int i : vLiveRows(p)) {
        C_DataSetRow r(p);
        r.vSeek(i);
        int iLength = 0;
        const uint8_t* pData = r.tGetCell("Data").pGetBinary(iLength);
        if (r.tGetCell("VectorSize").lGetInt32() <= 0 || !pData || iLength <= 0) continue;
        std::istringstream in(std::string(reinterpret_cast<const char*>(pData), static_cast<size_t>(iLength)));
        C_DataSet rows;
        rows.vRead(in);
        if (!in) {
            iBugOut(0, "[C_Quote_BigTrade]vLoadBTVDataSetFile(%s)資料有誤", kDataFile);
            // One unreadable cell is logged and passed over; the other rows of the outer table are
            // still tried.
            continue;
        }
        C_DataSetTable* pRows = rows.pFindTable(kRowsTable);
        for (int k : vLiveRows(pRows)) {
            C_DataSetRow x(pRows);
            x.vSeek(k);
            T_BigTradeRow b;
            vSetStockKeyFromText(b.tKey, x.tGetCell("商品Key").sGetString().c_str());
            vCopyText(b.szName, sizeof b.szName, x.tGetCell("股名").sGetString().substr(0, 30));
            vCopyText(b.szCode, sizeof b.szCode, x.tGetCell("代碼").sGetString().substr(0, 20));
            for (const T_IntColumn& c : kIntColumns) {
                // A column the saved table lacks gives 0 instead of failing, so a file written
                // with fewer columns can still be read.
                const int32_t v = bHasColumn(pRows, c.pszName) ? x.tGetCell(c.pszName).lGetInt32() : 0;
                if (c.pInt) b.*c.pInt = v;
                else b.*c.pFlag = static_cast<uint8_t>(v);
            }
            vInsertRow(b);
        }
    }
}

void C_Quote_BigTrade::vDeleteOldDataFile() {
    // The window's own file, dated by the local calendar (not UTC).
    const std::string sPath = N_Platform::sNativePath(sWindowSystemFile(kDataFile));
    struct stat st {};
    // No file means nothing to delete, which is the normal case before the first save.
    if (::stat(sPath.c_str(), &st) != 0) return;
    std::tm tm{};
    const std::time_t t = st.st_mtime;
    localtime_r(&t, &tm);
    // struct tm counts years from 1900 and months from 0, so both are shifted to calendar values.
    const std::string sFile = sDateText(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    const N_Platform::T_LocalTime now = N_Platform::tGetLocalTime();
    const std::string sToday = sDateText(now.iYear, now.iMonth, now.iDay);
    // Text order equals date order here because every part has a fixed width: month 9 is written
    // 09 and sorts before 10. A file of today, or one dated ahead, is kept.
    if (sFile >= sToday) return;
    iBugOut(0, "[刪除NEWTRADE.DAT檔案][%s], lastDay[%s]", sPath.c_str(), sFile.c_str());
    if (!bDeleteFileRetry(sPath, 2)) iBugOut(0, "[刪除NEWTRADE.DAT檔案]失敗");
}

// ---- layout and drawing

bool C_Quote_BigTrade::bTwoBlocks() const { return m_pRecord && m_pRecord->quo_no == 2; }

// The panel needs the switch on, a maker that supplied one, a valid commodity and a screen of two
// blocks. Layout, drawing and the timer all ask this one test, so they agree on whether it is
// there.
bool C_Quote_BigTrade::bPanelShown() const { return m_bShowPanel && m_pPanel && m_pPanel->bHasCommodity() && bTwoBlocks(); }

void C_Quote_BigTrade::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    N_GUI::C_Control::vSetRect(x, y, iWidth, iHeight);
    vLayOut();
}

void C_Quote_BigTrade::vLayOut() {
    // The 2 pixels left on each side are where vDrawFrame draws its two nested rectangles.
    const int32_t x = m_iX + 2, y = m_iY + 2, w = m_iWidth - 4, h = m_iHeight - 4;
    if (bPanelShown()) {
        // An inner height of 300 gives the grid 200 and the panel 100. Integer division may leave
        // a pixel over: 200 gives 133 and 66. The panel is then inset by 3 more on each side.
        const int32_t hGrid = 2 * h / 3, hPanel = h / 3;
        m_oGrid.vSetRect(x, y, w, hGrid);
        m_pPanel->vSetArea(x + 3, y + hGrid + 3, w - 6, hPanel - 6, 0);
    } else {
        m_oGrid.vSetRect(x, y, w, h);
    }
}

void C_Quote_BigTrade::vDrawFrame(int32_t iColor) {
    if (m_iWidth <= 0 || m_iHeight <= 0) return;
    // The view port is reset to the full screen first, because the rectangles are in screen
    // coordinates and other drawing may have narrowed it.
    vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    vDrawRectangleColor(m_iX, m_iY, m_iX + m_iWidth - 1, m_iY + m_iHeight - 1, iColor);
    vDrawRectangleColor(m_iX + 1, m_iY + 1, m_iX + m_iWidth - 2, m_iY + m_iHeight - 2, iColor);
}

void C_Quote_BigTrade::vDraw() {
    if (m_iWidth > 0 && m_iHeight > 0) {
        vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
        vSetFillStyle(1, 0);
        vDrawBar(m_iX, m_iY, m_iX + m_iWidth - 1, m_iY + m_iHeight - 1);
        vDrawFrame(m_bFocus ? 3 : 0);
        m_oGrid.vDraw();
        if (bPanelShown()) {
            // The bar drawn above has just painted over the panel's area, so the panel is told to
            // draw itself in full.
            m_pPanel->vForceRedraw();
            m_pPanel->vDraw();
        }
    }
    vCheckRowCount();
}

void C_Quote_BigTrade::vOnFocus(void* pData, T_GuiEvent* pEvent) {
    auto* self = static_cast<C_Quote_BigTrade*>(pData);
    const bool bGained = pEvent && pEvent->cState;
    // The active block is kept in the shared record, so only block numbers 0 and 1 are accepted.
    // Losing focus leaves it alone, as the window that gains focus sets its own.
    if (bGained && self->m_pRecord && self->m_iBlock >= 0 && self->m_iBlock <= 1)
        self->m_pRecord->active = static_cast<int16_t>(self->m_iBlock);
    self->vDrawFrame(bGained ? 3 : 0);
}

void C_Quote_BigTrade::vOnGridFocus(void* pData, T_GuiEvent* pEvent) {
    auto* self = static_cast<C_Quote_BigTrade*>(pData);
    // Focus given to the grid is passed up to the window, so that the frame and the active block
    // follow. The test avoids asking for focus the window already has.
    if (pEvent && pEvent->cState && !self->m_bFocus) self->vSetFocus(true);
}

// Posts key code 13 to the input queue instead of acting here, because a change of screen is
// decided by the return value of the key handling.
void C_Quote_BigTrade::vOnGridActivate(void*, T_GuiEvent*) { bPostKey(13, 0); }

// The cursor position is used directly as a slot index of the ring. The slot may be empty, so
// callers must test it with bRowSet, and the pointer must not be kept, as a new trade or a resize
// can replace what it points to.
T_BigTradeRow* C_Quote_BigTrade::pCursorRow() {
    const int32_t i = m_oGrid.m_pEntity ? m_oGrid.m_pEntity->iGetAttribute("游標位置") : -1;
    if (i < 0 || i >= m_tRing.iCount || i >= static_cast<int32_t>(m_tRing.vRecords.size())) return nullptr;
    return &m_tRing.vRecords[static_cast<size_t>(i)];
}

void C_Quote_BigTrade::vOnGridCursor(void* pData, T_GuiEvent*) {
    auto* self = static_cast<C_Quote_BigTrade*>(pData);
    const T_BigTradeRow* p = self->pCursorRow();
    // An empty slot sends no notice, so the receiver keeps the commodity it had.
    if (!p || !self->m_pfnCursor || !bRowSet(*p)) return;
    T_QuoteCursorNotice n;
    n.tKey = p->tKey;
    n.sCodeText = p->szCode;
    self->m_pfnCursor(self->m_pCursorObject, n);
}

void C_Quote_BigTrade::vDumpCells(const std::string& sPath) {
    // Written under another name in the same directory and renamed at the end, so a reader of
    // sPath does not meet a half-written file.
    const std::string sTemp = sPath + ".tmp";
    std::ofstream out(sTemp, std::ios::binary | std::ios::trunc);
    std::vector<T_GridColumn>* pColumns = m_oGrid.pGetColumns();
    C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    if (!out || !pColumns || !e) return;
    std::vector<std::string> vNames{e->m_tLeaderColumn.DataBinding};
    for (const T_GridColumn& c : *pColumns) vNames.push_back(c.DataBinding);
    for (const std::string& s : vNames) out << s << '\t';
    out << '\n';
    const int32_t iCurrent = m_tRing.iCurrent;
    for (int32_t i = 0; i < m_tRing.iCount && i < 40; ++i) {
        if (!bRowSet(m_tRing.vRecords[static_cast<size_t>(i)])) continue;
        // The column items take their row from iCurrent of the ring, so it is moved slot by slot
        // here and put back after the loop.
        m_tRing.iCurrent = i;
        for (const std::string& s : vNames) {
            N_GUI::N_Controls::T_CellInfo cell;
            if (auto* pItem = m_oRows.pFindItem(s)) pItem->vGetCellInfo(&m_tRing, &cell, false);
            // Codes 0x10 to 0x19 in cell text are written as plain digits: 0x13 plus 0x20 is 0x33,
            // the character 3. Other characters pass unchanged.
            for (char ch : cell.strData) out << (ch >= 0x10 && ch <= 0x19 ? static_cast<char>(ch + 0x20) : ch);
            out << '\t';
        }
        out << '\n';
    }
    m_tRing.iCurrent = iCurrent;
    out.close();
    std::rename(sTemp.c_str(), sPath.c_str());
}

// ---- events and keys

void C_Quote_BigTrade::vOnEvent(T_GuiEvent* pEvent) {
    if (!pEvent) return;
    if (pEvent->iKind == N_GUI::GUI_EVENT_KEY && pEvent->iCode == 0) return;
    // The grid sees the event before the window does; the window's own keys below are handled
    // afterwards, whatever the grid did with it.
    m_oGrid.vOnKey(pEvent);
    if (pEvent->iKind != N_GUI::GUI_EVENT_KEY) return;
    switch (pEvent->iCode) {
    case '-': {
        C_GridViewEntity* e = m_oGrid.m_pEntity.get();
        // Remembered before the layout is loaded and the dialog runs, and put back once vInitGrid
        // has set the grid up again.
        const int32_t iCursor = e ? e->iGetAttribute("游標位置") : 0;
        vReadQuoteSettingFile(true);
        const int32_t r = N_GridViewSet::iRunGridViewSetDialog(m_oGrid, m_oRows, false, 0, std::string());
        if (r == 0 || r == 1 || r == 2) {
            // Result 1 goes back to the window's own stored layout, 2 to the built-in defaults,
            // and 0 keeps what the dialog left in the grid. The user layout is saved for 0 and 2
            // only, so going back does not overwrite it.
            if (r == 1) vReadQuoteSettingFile(false);
            if (r == 2) {
                m_iNameWidth = 6;
                m_iNamePos = 0;
                vDefaultColumns();
            } else if (e) {
                // The leader column's width and position are copied back into the members, since
                // vApplyTitle and the save both work from those and not from the grid.
                m_iNameWidth = e->m_tLeaderColumn.WidthByAsciiNumber;
                m_iNamePos = e->m_tLeaderColumn.HorizontalStyle;
                vApplyTitle();
            }
            vInitGrid();
            if (e) e->vSetAttribute("游標位置", iCursor);
            if (r == 2) m_oGrid.pResetCursorState();
            vDraw();
            if (r != 1) vSaveQuoteSettingFile(true);
        }
        vSaveQuoteSettingFile(false);
        break;
    }
    case '=':
        // Works only when the list is alone on the screen: not two blocks, and block 0 holding the
        // list.
        if (m_pRecord && m_pRecord->quo_no != 2 && m_pRecord->blocks[0].quo_type == 2) {
            vOpenSettings();
            vDraw();
        }
        break;
    case 'W':
        // The layout must be redone before drawing, as grid and panel share the height. The switch
        // is not stored here; the next save of the window's own layout writes it.
        m_bShowPanel = !m_bShowPanel;
        vLayOut();
        vDraw();
        break;
    default: break;
    }
}

int32_t C_Quote_BigTrade::iListType() const {
    const int32_t t = m_pRecord ? m_pRecord->blocks[m_iBlock == 1 ? 1 : 0].user_type : 0;
    // Block 1 has its own list type and any other block number uses block 0. Values above 48
    // become 0, so 44 stays 44 and 60 gives 0.
    return t > 48 ? 0 : t;
}

// Makes the commodity under the cursor the shuttle's current one. False has two forms: p is null
// when there is no slot under the cursor, but set when the slot is empty or there is no shuttle.
// Some callers test only p.
bool C_Quote_BigTrade::bMakeCursorCurrent(T_BigTradeRow*& p) {
    p = pCursorRow();
    if (!p || !m_pShuttle) return false;
    m_pShuttle->iSetListType(iListType());
    if (!bRowSet(*p)) return false;
    T_CommodityLocator loc;
    loc.vSetKey(p->tKey);
    m_pShuttle->iSetCurStockKey(loc);
    m_pShuttle->m_iSectorMode = 0;
    m_pShuttle->m_iSectorIndex = 0;
    return true;
}

int32_t C_Quote_BigTrade::iOnKey(T_GuiEvent* pEvent) {
    // Returns the code of the screen to open, or 0 when there is nothing to open. Mouse events and
    // a window without a record give 0.
    if (!pEvent || (pEvent->iKind != N_GUI::GUI_EVENT_KEY && pEvent->iKind != N_GUI::GUI_EVENT_MOUSE)) return 0;
    if (pEvent->iKind != N_GUI::GUI_EVENT_KEY || !m_pRecord) return 0;
    C_ReadWrite_SCREEN& s = *m_pRecord;
    const int32_t k = pEvent->iCode;
    T_BigTradeRow* p = nullptr;
    switch (k) {
    case KEY_ENTER: return bMakeCursorCurrent(p) ? SCREEN_STOCK_TICK : 0;
    case KEY_F8:
    case KEY_F9:
    case KEY_CTRL | KEY_F5: {
        const bool bSet = bMakeCursorCurrent(p);
        // F8 and F9 need only a slot under the cursor, even an empty one, which leaves the
        // shuttle's current commodity as it was. The price and volume table also needs a filled
        // row and its table to open.
        if (!p) return 0;
        if (k == KEY_F8) return SCREEN_DAY_CHART;
        if (k == KEY_F9) return SCREEN_MINUTE_CHART;
        return bSet && m_pShuttle && rQuoteBlockServices().bOpenPriceVolumeTable(*m_pShuttle) ? SCREEN_PRICE_VOLUME_TABLE : 0;
    }
    case KEY_F11:
        bMakeCursorCurrent(p);
        return p ? SCREEN_STOCK_DOC_PAGES : 0;
    case KEY_SHIFT | KEY_F11:
        if ((p = pCursorRow()) != nullptr && bRowSet(*p)) {
            N_Frame::vOpenWebPage("基本分析", p->szCode);
            N_Frame::bOpenBrowserWindow("基本分析", p->szCode);
        }
        return SCREEN_QUOTE_MAIN;
    case KEY_INS:   // INS, S_INS: the list alone, or a quote grid with the list beside or below it
    case KEY_SHIFT | KEY_INS:
        s.pos_flag = k == KEY_INS ? 0 : 1;
        // Switches between two arrangements. Two blocks with the list second become the list alone
        // in block 0; a single block becomes a quote grid in block 0 with the list in block 1. Two
        // blocks without the list second keep their types.
        if (s.quo_no == 2 && s.blocks[1].quo_type == 2) {
            s.quo_no = 1;
            s.blocks[0].quo_type = 2;
            s.blocks[0].user_type = 44;
            s.active = 0;
        } else if (s.quo_no != 2) {
            s.quo_no = 2;
            s.pos_flag = 0;
            s.active = 0;
            s.blocks[0].quo_type = 1;
            s.blocks[1].quo_type = 2;
            s.blocks[1].user_type = 44;
        }
        vSaveQuoteSettingFile(false);
        vSaveBTVDataSetFile();
        s.bSaveSetting();
        return SCREEN_QUOTE_MAIN;
    case KEY_F4: case KEY_F3: case KEY_SHIFT | KEY_F4: case KEY_CTRL | 'P': case KEY_CTRL | KEY_F2: case KEY_CTRL | KEY_F3: case KEY_ALT | KEY_F2: case KEY_ALT | KEY_F3: case KEY_ALT | KEY_F6: {
        int32_t iType = 0;
        switch (k) {
        case KEY_F4: iType = 1; break;
        case KEY_F3: iType = N_Frame::iSelectUserStockList(s.iGetUserStockItem()); break;
        case KEY_SHIFT | KEY_F4: iType = 35; break;
        case KEY_CTRL | 'P': iType = 47; break;
        case KEY_CTRL | KEY_F2: iType = 12; break;
        case KEY_CTRL | KEY_F3: iType = 3; break;
        case KEY_ALT | KEY_F2: iType = 4; break;
        case KEY_ALT | KEY_F3: iType = 2; break;
        default: iType = 46; break;
        }
        if (m_pShuttle && (k == (KEY_ALT | KEY_F2) || k == (KEY_ALT | KEY_F6))) m_pShuttle->m_iFutMode = k == (KEY_ALT | KEY_F2) ? 0 : 1;
        // The chosen list replaces the trade list with a quote grid, in block 1 when there are two
        // blocks and in block 0 otherwise.
        T_StkScreen& b = s.blocks[s.quo_no == 2 ? 1 : 0];
        b.quo_type = 1;
        b.user_type = static_cast<uint8_t>(iType);
        s.bSaveSetting();
        return SCREEN_QUOTE_MAIN;
    }
    case KEY_ALT | KEY_F4: return SCREEN_QUOTE_MAIN;   // A_F4
    case KEY_CTRL | KEY_F1:                // C_F1: the list beside a quote grid, or gone
        s.active = 0;
        if (s.quo_no != 2) {
            s.quo_no = 2;
            s.pos_flag = 0;
            s.blocks[0].quo_type = 1;
            s.blocks[1].quo_type = 2;
            s.blocks[1].user_type = 44;
            // Set before the save below, which stores it as ShowIndex, so the panel is on when the
            // layout is read again.
            m_bShowPanel = true;
        } else {
            s.quo_no = 1;
            s.blocks[1].quo_type = 1;
        }
        vSaveQuoteSettingFile(false);
        return SCREEN_QUOTE_MAIN;
    case KEY_CTRL | KEY_F10:   // C_F10: a quote grid again, and the screen's own C_F10 goes on
        s.blocks[0].quo_type = 1;
        s.quo_no = 1;
        s.bSaveSetting();
        return 0;
    default: return 0;
    }
}

void C_Quote_BigTrade::vOpenSettings() {
    vRunNewTradeSettings();
    // The condition may have changed in the dialog. The columns on show stay as they are; the new
    // value decides between 漲跌 and 漲幅 the next time vDefaultColumns runs.
    m_bRise = iNewTradeCondition() == 1;
    vApplyTitle();
}

void C_Quote_BigTrade::vSetFontSize() {
    // A size of 0 or less means none is set, and the grid keeps the one it has.
    if (m_oGrid.m_pEntity && iQuoteFontSize() > 0) m_oGrid.m_pEntity->vSetAttribute("字型大小", iQuoteFontSize());
}

}  // namespace N_Quote
