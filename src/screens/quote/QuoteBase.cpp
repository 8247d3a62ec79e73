/*
 * Runs one quote block of a screen: its rows, its grid, its market tabs and its saved settings.
 * bInitBlock ties the block to entry 0 or 1 of the screen record and fills the items and tabs;
 * vSetupGrid then joins rows and grid and starts the timer, whose vPeriodicStep turns pages, sorts
 * again and follows reload notices. Grid events come back through static handlers that either post
 * a key or act on the rows. The grid's columns are the source of the row filters, so a changed
 * column set needs vBuildFilterConditions. The configuration and key hooks are shared by all
 * blocks.
 */
#include "screens/quote/QuoteBase.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/WholeFile.h"
#include "frame/StockPageHelpers.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "quotefields/FieldBase.h"
#include "quotefields/QuoteFieldRegistry.h"
#include "screens/quote/QuoteKindTable.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace N_Quote {

using N_GUI::T_GuiEvent;
using N_GUI::N_Controls::T_GridColumn;

namespace {

// When set, it replaces the system settings for every block; null means that tQuoteBlockConfig
// builds the values from g_tConfig.
const T_QuoteBlockConfig* g_pConfig = nullptr;
I_QuoteBlockKeys* g_pKeys = nullptr;

const char* const kOutOfRange = "[C_ReadWrite_SCREEN] bCanUseActive(%d) 超過可設定範圍";

struct T_NamedWidth {
    const char* pszName;
    int32_t iWidth;
};

const T_NamedWidth kBasicColumns[] = {{"買進", 4}, {"賣出", 4}, {"成交", 4}, {"漲跌", 4}, {"漲幅", 4},
                                      {"總量", 6}, {"現量", 5}, {"內盤", 5}, {"外盤", 5}, {"開盤", 4},
                                      {"最高", 4}, {"最低", 4}, {"狀態", 10}};

// The codes follow from the sums given below: S_F3 is 146 + 256 = 402, AS_F3 is 146 + 256 + 1024 =
// 1426, and C_D is 512 plus the letter's code 68, 580.
struct T_KeyName {
    const char* pszName;
    int32_t iCode;
};
// Function keys 144-155; Shift adds 256, Ctrl 512, Alt 1024.
const T_KeyName kKeyNames[] = {
    {"ESC", 27},      {"ENTER", 13},    {"TAB", 9},      {"PGDN", 130},    {"LEFT", 133},    {"RIGHT", 135},
    {"F1", 144},      {"F2", 145},      {"F3", 146},     {"F4", 147},      {"F5", 148},      {"F6", 149},
    {"F7", 150},      {"F10", 153},     {"S_F3", 402},   {"S_F4", 403},    {"S_F5", 404},    {"S_F6", 405},
    {"S_F10", 409},   {"C_D", 580},     {"C_P", 592},    {"C_Q", 593},     {"C_F2", 657},    {"C_F3", 658},
    {"C_F9", 664},    {"C_F10", 665},   {"C_TAB", 521},  {"A_F2", 1169},   {"A_F3", 1170},   {"A_F5", 1172},
    {"A_F6", 1173},   {"A_F7", 1174},   {"A_F8", 1175},  {"AS_F3", 1426},
};

// The all-columns list of the self-select blocks, with the switch that
// gates a column (0 none).
enum : int { SW_NONE, SW_SELECT, SW_DAYRSV, SW_MINRSV, SW_DAYDIF, SW_MINDIF, SW_DAYJ2, SW_MINJ2, SW_M1, SW_M2,
             SW_M3, SW_M4, SW_M5, SW_BULL };
// A row with iSwitch 0 is added under any configuration; one switch may gate several rows, as
// SW_DAYRSV does for "日RSV", "昨S" and "S比".
struct T_AllColumn {
    const char* pszName;
    int32_t iWidth;
    int iSwitch;
};
const T_AllColumn kAllColumns[] = {
    {"名稱", 6, 0}, {"代碼", 4, 0}, {"買進", 4, 0}, {"賣出", 4, 0}, {"成交", 4, 0}, {"漲跌", 4, 0},
    {"漲幅", 4, 0}, {"總量", 6, 0}, {"現量", 5, 0}, {"內盤", 5, 0}, {"外盤", 5, 0}, {"開盤", 4, 0},
    {"最高", 4, 0}, {"最低", 4, 0}, {"參考", 4, 0}, {"金額", 6, 0}, {"昨收量", 6, 0}, {"量增率", 6, 0},
    {"昨日量增率", 6, 0}, {"振幅", 5, 0}, {"買賣氣", 7, 0}, {"買量", 5, 0}, {"賣量", 5, 0}, {"停板量", 6, 0},
    {"今定盤", 6, 0}, {"昨定盤", 6, 0}, {"狀態", 10, 0}, {"註記", 6, 0}, {"備註", 18, 0}, {"備註2", 18, 0},
    {"備註3", 18, 0}, {"備註4", 18, 0}, {"備註5", 18, 0}, {"備註6", 18, 0}, {"權值", 5, 0}, {"市值億", 7, 0},
    {"點數", 5, 0}, {"創今高", 6, 0}, {"破今低", 6, 0}, {"預估量", 6, 0}, {"當沖率", 6, 0}, {"周轉率", 6, 0},
    {"估昨比", 6, 0}, {"週幅", 4, 0}, {"月幅", 4, 0}, {"季幅", 4, 0}, {"年幅", 4, 0}, {"大單", 4, 0},
    {"大差額", 6, 0}, {"漲昨", 4, SW_SELECT}, {"昨漲比", 6, SW_SELECT}, {"日RSV", 5, SW_DAYRSV},
    {"分RSV", 5, SW_MINRSV}, {"昨S", 5, SW_DAYRSV}, {"S比", 6, SW_DAYRSV}, {"日DIF", 5, SW_DAYDIF},
    {"分DIF", 5, SW_MINDIF}, {"日J2", 5, SW_DAYJ2}, {"分J2", 5, SW_MINJ2}, {"日D-M", 6, SW_DAYDIF},
    {"分D-M", 6, SW_MINDIF}, {"日MACD", 6, SW_DAYDIF}, {"分MACD", 6, SW_MINDIF}, {"YOY", 5, 0}, {"MOM", 5, 0},
    {"EPS", 5, 0}, {"EPS年增率", 6, 0}, {"券資比", 6, 0}, {"券增量", 6, 0}, {"借券增減", 6, 0},
    {"借券餘額", 6, 0}, {"資餘率", 6, 0}, {"法人買賣超", 6, 0}, {"股本", 5, 0}, {"毛利率", 6, 0},
    {"營益率", 6, 0}, {"本益比", 6, 0}, {"淨值", 6, 0}, {"股價淨值比", 6, 0}, {"評價", 4, 0}, {"趨勢", 4, 0},
    {"殖利率", 6, 0}, {"淨利率", 6, 0}, {"停總比", 6, 0}, {"漲停板", 6, 0}, {"股東權益報酬率", 6, 0},
    {"資產報酬率", 6, 0}, {"現金股利", 6, 0}, {"自由現金流", 6, 0}, {"負債比率", 6, 0}, {"業外營收比率", 6, 0},
    {"大戶比", 6, 0}, {"大戶增比", 6, 0}, {"散戶比", 6, 0}, {"散戶增比", 6, 0}, {"MA1", 6, SW_M1},
    {"MA2", 6, SW_M2}, {"MA3", 6, SW_M3}, {"MA4", 6, SW_M4}, {"MA5", 6, SW_M5}, {"次高", 4, 0}, {"次低", 4, 0},
    {"收上", 4, SW_BULL}, {"走上", 4, SW_BULL}, {"排上", 4, SW_BULL}, {"列上", 4, SW_BULL}, {"近上", 4, SW_BULL},
    {"短上", 4, SW_BULL}, {"簡1", 4, SW_BULL}, {"簡2", 4, SW_BULL}, {"標上", 4, SW_BULL}, {"轉上", 4, SW_BULL},
    {"強上", 4, SW_BULL}, {"直上", 4, SW_BULL}, {"極上", 4, SW_BULL}, {"極2上", 6, SW_BULL}, {"極3", 4, SW_BULL},
    {"極簡上", 4, SW_BULL}, {"端上", 4, SW_BULL}, {"錦上", 4, SW_BULL}, {"M1", 4, SW_BULL}, {"M2", 4, SW_BULL},
    {"M3", 4, SW_BULL}, {"M4", 4, SW_BULL}, {"M5", 4, SW_BULL}, {"M6", 4, SW_BULL}, {"M7", 4, SW_BULL},
    {"M01", 4, SW_BULL}, {"M02", 4, SW_BULL}, {"昨M1", 4, SW_BULL}, {"昨M2", 4, SW_BULL}, {"昨M3", 4, SW_BULL},
    {"普1", 4, SW_BULL}, {"普2", 4, SW_BULL}, {"普3", 4, SW_BULL}, {"普4", 4, SW_BULL}, {"鼎1", 4, SW_BULL},
    {"鼎2", 4, SW_BULL}, {"振今", 4, SW_BULL}, {"微上", 4, SW_BULL}, {"基上", 4, SW_BULL}, {"順上", 4, SW_BULL},
    {"振高上", 4, SW_BULL}, {"振2", 4, SW_BULL}, {"有上", 4, SW_BULL}, {"和上", 4, SW_BULL}, {"中上", 4, SW_BULL},
    {"收合", 4, SW_BULL}, {"走合", 4, SW_BULL}, {"排合", 4, SW_BULL}, {"列合", 4, SW_BULL}, {"小合", 4, SW_BULL},
    {"昨合", 4, SW_BULL}, {"前合", 4, SW_BULL}, {"合變", 4, SW_BULL}, {"總合", 4, SW_BULL}, {"昨總", 4, SW_BULL},
    {"總變", 4, SW_BULL}, {"筆數", 4, 0}, {"項次", 4, 0}, {"價差", 6, 0}, {"未平倉", 6, 0}, {"今日均", 6, 0},
    {"昨日均", 6, 0},
};

bool bSwitchOn(const T_QuoteBlockConfig& c, int iSwitch) {
    switch (iSwitch) {
    case SW_SELECT: return c.bSelectSwitch;
    case SW_DAYRSV: return c.bDayRsv;
    case SW_MINRSV: return c.bMinRsv;
    case SW_DAYDIF: return c.bDayDifDm;
    case SW_MINDIF: return c.bMinDifDm;
    case SW_DAYJ2: return c.bDayJ2;
    case SW_MINJ2: return c.bMinJ2;
    // The five values must stay consecutive in the enum, because the difference is the array
    // index: SW_M3 reads abDayM[2].
    case SW_M1: case SW_M2: case SW_M3: case SW_M4: case SW_M5: return c.abDayM[iSwitch - SW_M1];
    case SW_BULL: return c.bBullIndex;
    default: return true;
    }
}

// The row source holds its items as plain pointers, so they are deleted here and the list emptied
// at once, leaving no pointer to a deleted item in it.
void vDeleteItems(C_Quote_Data& rows) {
    for (auto* p : rows.m_vItems) delete p;
    rows.m_vItems.clear();
}

}  // namespace

// The position is the tab number and must match the names in vBuildMarketTabs: tab 3, "興櫃", posts
// C_F2, code 657.
const char* const C_Quote_Base::kMarketTabKeys[10] = {"F4",   "A_F3", "S_F4", "C_F2",  "A_F2",
                                                       "A_F6", "C_F3", "C_F10", "C_P", "A_F5"};

// The match is exact, including case, and an unknown name gives 0. A new entry in kMarketTabKeys
// therefore needs its name in kKeyNames as well.
int32_t iQuoteKeyCode(const std::string& sName) {
    for (const T_KeyName& k : kKeyNames)
        if (sName == k.pszName) return k.iCode;
    return 0;
}

// The task settings keep the second font as the screen's unified font.
int iQuoteFontSize() { return iGetSecondFontSize() > 0 ? iGetSecondFontSize() : iGetFontSize(); }

// The result is a copy built at each call, so a changed system setting takes effect at the next
// call without any notice to the blocks.
T_QuoteBlockConfig tQuoteBlockConfig() {
    if (g_pConfig) return *g_pConfig;
    T_QuoteBlockConfig c;
    const T_SystemConfig& g = g_tConfig;
    c.bBlink = g.bBlink;
    c.bQuoBar = g.bQuoBar;
    c.bTvWall = g.bTvWall;
    // Zero or a negative time becomes 30 seconds; a period of 0 would make the refresh due again
    // at once. An installed configuration is returned above and doesn't pass through this default.
    c.iTvWallRefreshTime = g.iTvWallRefreshTime > 0 ? g.iTvWallRefreshTime : 30;
    c.bHigherHint = g.bHigherHint;
    c.bLowerHint = g.bLowerHint;
    c.bStockIdLenFilter = g.bStockIdLenFilter;
    c.bDayRsv = g.tDayRsv.bOn;
    c.bMinRsv = g.tMinRsv.bOn;
    c.bDayDifDm = g.bDayDifDm;
    c.bMinDifDm = g.bMinDifDm;
    c.bDayJ2 = g.tDayJ2.bOn;
    c.bMinJ2 = g.tMinJ2.bOn;
    const T_CountSwitch* am[5] = {&g.tDayM1, &g.tDayM2, &g.tDayM3, &g.tDayM4, &g.tDayM5};
    for (int i = 0; i < 5; ++i) c.abDayM[i] = am[i]->bOn;
    c.bBullIndex = g.bBullIndex;
    c.bSelectSwitch = g.tSelectSwitch.bOn;
    return c;
}

// Just the pointer is kept, so the object has to outlive its use here, until another pointer or
// null is set. The same holds for the key hook below.
void vSetQuoteBlockConfig(const T_QuoteBlockConfig* p) { g_pConfig = p; }
void vSetQuoteBlockKeys(I_QuoteBlockKeys* p) { g_pKeys = p; }

// ---- construction

C_Quote_Base::C_Quote_Base() {
    vAddChild(&m_oGrid);
    vAddChild(&m_oTabs);
    m_dwRefreshStart = N_Platform::dwGetTickCount();
    // The setting is in seconds and the tick count in milliseconds: 30 gives a due time 30000
    // ticks after the start.
    m_dwRefreshDue = m_dwRefreshStart + static_cast<uint32_t>(tQuoteBlockConfig().iTvWallRefreshTime) * 1000u;
}

C_Quote_Base::~C_Quote_Base() {
    // The timer goes first, so that no periodic step runs on a block that is being taken apart.
    vSetTimer(vOnTimer, 0);
    vRemoveChild(&m_oTabs);
    m_oTabs.vClearPages();
    vRemoveChild(&m_oGrid);
    // Grid and rows point at each other, so both links are cut before the members are destroyed
    // and neither can reach the other while it goes.
    if (m_oGrid.m_pEntity) m_oGrid.m_pEntity->vSetDataSource(nullptr);
    m_oRows.m_pGridView = nullptr;
    m_tPageCycle.vReset();
}

// Null has two causes: no record bound yet, which is silent, and a block index other than 0 or 1,
// which is logged. Callers have to test the result.
T_StkScreen* C_Quote_Base::pBlockRecord() const {
    if (!m_pRecord) return nullptr;
    if (m_iBlock < 0 || m_iBlock > 1) {
        iBugOut(0, kOutOfRange, m_iBlock);
        return nullptr;
    }
    return &m_pRecord->blocks[m_iBlock];
}

bool C_Quote_Base::bShowSpecial() const {
    const T_StkScreen* p = pBlockRecord();
    return p && p->isShowSpecial != 0;
}

// ---- binding

bool C_Quote_Base::bInitBlock(C_SHUTTLE* pShuttle, C_ReadWrite_SCREEN* pRecord, int32_t iBlock) {
    // Refused before anything is stored, so a failed call leaves an earlier binding in place.
    if (!pShuttle || !pRecord) return false;
    m_pRecord = pRecord;
    m_iBlock = iBlock;
    m_pShuttle = pShuttle;
    vFillTableVersions();
    const T_StkScreen* p = pBlockRecord();
    if (p && p->cyclic_flag) {
        bLoadPageCycleSettings(m_tPageCycle);
        m_tPageCycle.m_bLoaded = 1;
        m_tPageCycle.m_bOn = 1;
        m_tPageCycle.vStart();
    }
    // Without a block record the type counts as 0, which isn't a self-select type, so the block
    // takes the vBuildFieldItems path.
    const int32_t t = p ? p->user_type : 0;
    m_bSelfSelect = (t == 5 || t == 11 || t == 31) ? 1 : 0;
    vInitialQuoteData();
    if (m_bSelfSelect) {
        vAddAllColumns();
        const T_QuoteBlockConfig c = tQuoteBlockConfig();
        m_oRows.vSetMarkSwitches(c.bHigherHint, c.bLowerHint);
    } else {
        vBuildFieldItems();
    }
    vBuildMarketTabs();
    return true;
}

// ---- settings

void C_Quote_Base::vResetSettings(int32_t iArg) {
    // Only argument 0 resets the item of the automatic sort. vReadQuoteSettingFile passes 1, so an
    // item it has just read survives the return to default columns.
    if (iArg == 0) m_sAutoSortItem = "總量";
    vSetDefaultColumns();
}

// Reads the block's row and the shared row, then applies them in steps: columns, sort, name
// column, shared values, filters. With bUser set, the sort names, the shared values and
// vLoadSettingValues are left out.
void C_Quote_Base::vReadQuoteSettingFile(bool bUser) {
    T_QuoteKindNames names;
    names.vAccepted = m_vTableNames;
    names.sName = szTableName();
    names.sOlderName = szOldTableName();
    T_QuoteKindRow row;
    // The present values go in before the read, so a field that the read leaves alone comes back
    // unchanged.
    row.iNameWidth = m_iNameWidth;
    row.iNamePos = m_iNameStyle;
    row.iSortMode = m_oRows.m_iSortState;
    T_QuoteSharedRow shared;
    shared.iAutoSortTime = m_iAutoSortTime;
    const bool bRow = bReadQuoteKindTable(names, bUser, m_iBlock, row, shared);
    bool bColumns = false;
    if (bRow && !row.vData.empty() && m_oGrid.m_pEntity) {
        std::istringstream in(std::string(row.vData.begin(), row.vData.end()));
        C_DataSet set;
        set.vRead(in);
        // A damaged blob gives the default columns, never a half-loaded grid.
        N_GUI::N_Controls::C_GridViewEntity probe;
        // The set is loaded twice, first into a throwaway entity; the real grid is touched only
        // when that load succeeds and gives at least one column.
        if (in && probe.bLoadSettings(set) && !probe.pGetColumns()->empty()) {
            m_oGrid.m_pEntity->bLoadSettings(set);
            bColumns = true;
        } else {
            iBugOut(0, "[C_Quote_Base]vReadQuoteSettingFile(%s)欄位設定有誤，使用預設欄位", szTableName());
        }
    }
    if (bRow) {
        // The sort mode is the row source's sort state: a three-state column
        // ("代碼", "次高", the signal groups) sorts again in its direction.
        m_oRows.m_iSortState = row.iSortMode;
        if (!bUser) {
            if (!row.sAutoSortItem.empty()) m_sAutoSortItem = row.sAutoSortItem;
            // "名稱" stands for unsorted, so an empty name is turned into it before the sort.
            std::string sSort = row.sSortItem.empty() ? std::string("名稱") : row.sSortItem;
            m_oRows.bSortByName(sSort);
        }
        m_iNameWidth = row.iNameWidth;
        m_iNameStyle = row.iNamePos;
        m_bLinked = row.iLinked != 0;
    }
    if (!bUser) {
        // This runs even when no row was found; the sort time then keeps its value unless the read
        // set it, as it was copied into the shared row above.
        m_iAutoSortTime = shared.iAutoSortTime;
        m_bTabMode = shared.iTabMode != 0;
        m_bQuoteTabsShown = shared.iQuoteTab != 0;
    }
    // Placed after the sort and the name width are set, because vSetNameColumn builds the leader
    // column from them.
    if (bColumns) vSetNameColumn();
    else vResetSettings(1);
    vBuildFilterConditions();
    if (!bUser) vLoadSettingValues();
}

void C_Quote_Base::vSaveQuoteSettingFile(bool bUser) {
    T_QuoteKindNames names;
    names.vAccepted = m_vTableNames;
    names.sName = szTableName();
    names.sOlderName = szOldTableName();
    T_QuoteKindRow row;
    // Without a grid entity the blob stays empty, and a later read answers an empty blob with the
    // default columns.
    if (m_oGrid.m_pEntity) {
        C_DataSet set;
        m_oGrid.m_pEntity->bSaveSettings(set);
        std::ostringstream out;
        set.vWrite(out);
        const std::string s = out.str();
        row.vData.assign(s.begin(), s.end());
    }
    row.sAutoSortItem = m_sAutoSortItem;
    row.sSortItem = m_oRows.m_sSortName.empty() ? std::string("名稱") : m_oRows.m_sSortName;
    row.iNameWidth = m_iNameWidth;
    row.iNamePos = m_iNameStyle;
    row.iLinked = m_bLinked;
    row.iSortMode = m_oRows.m_iSortState;
    T_QuoteSharedRow shared;
    shared.iAutoSortTime = m_iAutoSortTime;
    shared.iTabMode = m_bTabMode;
    shared.iQuoteTab = m_bQuoteTabsShown;
    if (!bSaveQuoteKindTable(names, bUser, m_iBlock, m_bAllRows != 0, row, shared))
        iBugOut(0, "[C_Quote_Base]vSaveQuoteSettingFile(%s)寫入失敗", szTableName());
    if (!bUser) vSaveSettingValues();
    m_bChanged = 0;
    vBuildFilterConditions();
}

// ---- columns

void C_Quote_Base::vSetNameColumn() {
    // Builds the leader column, whose heading is the block's title while unsorted and the sort
    // item's name otherwise. The binding stays "名稱" in both cases, since vOnGridHeader recognises
    // the column by it.
    T_GridColumn c;
    const std::string& sSort = m_oRows.m_sSortName;
    if (sSort.empty() || sSort == "名稱") {
        // A mark the periodic step set from a reload notice stays.
        m_bTitleMarked = (m_bTitleMarked || bIsTitleMarked(m_iMarkedGroup)) ? 1 : 0;
        c.vSet(m_sTitle, "名稱", m_iNameWidth, m_iNameStyle);
        c.ColorBack1 = m_bTitleMarked ? 12 : 6;
    } else {
        c.vSet(sSort, "名稱", m_iNameWidth, m_iNameStyle);
        c.ColorBack1 = 1;
    }
    m_oGrid.vSetLeaderColumn(c);
    if (m_oGrid.m_pEntity) m_oGrid.m_pEntity->bNeedLayout = 1;
}

void C_Quote_Base::vSetBasicColumns() {
    std::vector<T_GridColumn>* p = m_oGrid.pGetColumns();
    p->clear();
    for (const T_NamedWidth& b : kBasicColumns) {
        T_GridColumn c;
        // The name serves both as the heading and as the binding that looks up the item, so both
        // change together here.
        c.vSet(b.pszName, b.pszName, b.iWidth, 1);
        p->push_back(c);
    }
    if (m_oGrid.m_pEntity) m_oGrid.m_pEntity->bNeedLayout = 1;
}

void C_Quote_Base::vAddAllColumns() {
    // The old items go first; a second call would otherwise add each name twice.
    vDeleteItems(m_oRows);
    const T_QuoteBlockConfig cfg = tQuoteBlockConfig();
    for (const T_AllColumn& a : kAllColumns) {
        // The field registry can already be gone while the process ends, so the test is made
        // before each item and the loop stops there.
        if (C_Quote_Field::bRegistryDestroyed()) break;
        if (!bSwitchOn(cfg, a.iSwitch)) continue;
        m_oRows.vAddItem(a.pszName, a.iWidth);
    }
}

void C_Quote_Base::vSwapVolumeColumns() {
    static const char* const kSwap[][2] = {{"總量", "現量"}, {"現量", "總量"}, {"最高", "最低"}, {"最低", "最高"}};
    for (T_GridColumn& c : *m_oGrid.pGetColumns()) {
        for (const auto& s : kSwap) {
            if (c.DataBinding != s[0]) continue;
            c.HeaderText = s[1];
            c.DataBinding = s[1];
            // The item pointer belongs to the old binding and is dropped together with it.
            c.pItem = nullptr;
            // Needed for the result: without it "總量", just turned into "現量", would match the next
            // pair and be turned back.
            break;
        }
    }
    if (m_oGrid.m_pEntity) m_oGrid.m_pEntity->bNeedLayout = 1;
}

void C_Quote_Base::vSetColumnsFromTitles(const int16_t* pList, int32_t iCount, int32_t, int32_t iQuoteType) {
    vSetNameColumn();
    // The old title table of the list screens: entry v of the quote type is
    // title number v (entry 0 has no column); its longest list is asked for.
    std::vector<N_Frame::T_QuoteColumn> vTitles;
    // Asks for 30 titles, then one fewer each time, and stops at the first count that fills
    // anything. If none does, the checks below skip every entry and the grid keeps only its leader
    // column.
    for (int c = 30; c >= 1 && N_Frame::iFillQuoteColumns(vTitles, c, iQuoteType) == 0; --c) {}
    std::vector<T_GridColumn>* p = m_oGrid.pGetColumns();
    p->clear();
    for (int32_t i = 0; pList && i < iCount; ++i) {
        const int32_t v = pList[i];
        // Entry 0 has no column, and the list may name titles that this quote type lacks, so both
        // ends are checked before the value becomes an index.
        if (v < 1 || v > 30 || v >= static_cast<int32_t>(vTitles.size())) continue;
        const N_Frame::T_QuoteColumn& q = vTitles[static_cast<size_t>(v)];
        if (q.sName.empty()) continue;
        T_GridColumn c;
        c.vSet(q.sTitle.empty() ? q.sName : q.sTitle, q.sName, q.iWidth, 1);
        p->push_back(c);
    }
    if (m_oGrid.m_pEntity) m_oGrid.m_pEntity->bNeedLayout = 1;
}

// Fills pBuffer with the valid title numbers at its front and returns how many there are; a
// missing, empty or odd-sized file gives 0 and an all-zero buffer.
int32_t C_Quote_Base::iReadTitleFile(int16_t* pBuffer, int32_t n, int32_t iQuoteType) {
    if (!pBuffer || n <= 0) return 0;
    for (int32_t i = 0; i < n; ++i) pBuffer[i] = 0;
    char szName[32];
    // The file number is one below the quote type: type 3 reads TITLE2.DAT.
    std::snprintf(szName, sizeof szName, "TITLE%d.DAT", iQuoteType - 1);
    std::string v;
    if (eReadWholeFile(sTaskFile(szName), v) != E_FileRead::kRead) return 0;
    if (v.empty() || v.size() % 2 != 0) return 0;
    const int32_t iValues = std::min<int32_t>(n, static_cast<int32_t>(v.size() / 2));
    int32_t iCount = 0;
    for (int32_t i = 0; i < iValues; ++i) {
        // The file holds 16-bit values, low byte first: 05 00 is 5. The casts to unsigned keep a
        // byte above 7F from spreading its sign into the high half.
        const int16_t x = static_cast<int16_t>(static_cast<uint8_t>(v[2 * i]) | (static_cast<uint8_t>(v[2 * i + 1]) << 8));
        if (x == 0) break;
        // A skipped value doesn't advance iCount, so the kept numbers stand without gaps and the
        // write position never passes the read position.
        if (x < 0 || x > n) continue;
        pBuffer[iCount++] = x;
    }
    return iCount;
}

void C_Quote_Base::vBuildFilterConditions() {
    std::vector<T_QuoteFilter> v;
    for (T_GridColumn& c : *m_oGrid.pGetColumns()) {
        if (c.strMax.empty() && c.strMin.empty() && c.SelectState == 0) continue;
        // Compared as numbers, since as text "9" would stand above "10". The column is a
        // reference, so limits entered as 10 to 5 are put right in the grid's own column too. A
        // single limit is left alone.
        if (!c.strMax.empty() && !c.strMin.empty() && std::atof(c.strMin.c_str()) > std::atof(c.strMax.c_str()))
            std::swap(c.strMax, c.strMin);
        T_QuoteFilter f;
        f.sName = c.DataBinding;
        f.sMax = c.strMax;
        f.sMin = c.strMin;
        f.iColorMode = c.SelectState;
        v.push_back(f);
    }
    // The whole list is replaced, so clearing the last limit also removes the last filter.
    m_oRows.m_vFilters = v;
    if (!v.empty() && m_oGrid.m_pEntity) m_oGrid.m_pEntity->m_tState.bSelectMode = m_bGridFlag;
}

// Hands the keys over in the row source's present order, so after a sort it has to be called again
// for the navigator to follow the new order.
void C_Quote_Base::vUpdateNavigatorList() {
    if (!m_pShuttle) return;
    std::vector<T_StockInfoKeys> v;
    for (int32_t i = 0; i < m_oRows.iGetRowCount(); ++i)
        if (auto* p = static_cast<T_QuoteRow*>(m_oRows.pGetRow(i))) v.push_back(p->m_tKey);
    m_pShuttle->iSetListKeys(v);
}

void C_Quote_Base::vApplyFontSize() {
    if (m_oGrid.m_pEntity && iQuoteFontSize() > 0) m_oGrid.m_pEntity->vSetAttribute("字型大小", iQuoteFontSize());
}

// One handler stands for each code: a second call replaces the first, and a null function removes
// it. The object is kept as a plain pointer, so its owner has to remove the handler before it
// goes.
void C_Quote_Base::vSetHandler(int32_t iCode, void* pObject, PFN_QuoteCursor pfn) {
    if (!pfn) {
        m_mHandlers.erase(iCode);
        return;
    }
    m_mHandlers[iCode] = T_Handler{pObject, pfn};
}

// ---- market tabs

void C_Quote_Base::vBuildMarketTabs() {
    static const char* const kNames[10] = {"上市股", "上櫃股", "上市櫃", "興櫃", "指數期",
                                           "個股期", "權證綜", "國際指", "ETF股", "類股"};
    m_vMarketTabs.assign(std::begin(kNames), std::end(kNames));
    m_oTabs.m_iFontSize = 16;
    m_oTabs.vSetStyle("橫式頁籤");
    m_oTabs.vSetStyle("部分頁籤");
    m_oTabs.vSetStyle("固定長度");
    // Clears the pages of an earlier call, so binding the block again doesn't double the tabs.
    m_oTabs.vClearPages();
    m_oTabs.m_iFixedLen = 6;
    for (const std::string& s : m_vMarketTabs) m_oTabs.vAddPage(s);
    // Marked without the change notice: the block already shows that tab.
    if (m_iQuoteTab >= 0 && m_iQuoteTab < static_cast<int32_t>(m_oTabs.m_vTabs.size()))
        for (size_t i = 0; i < m_oTabs.m_vTabs.size(); ++i)
            m_oTabs.m_vTabs[i]->bSelected = static_cast<int32_t>(i) == m_iQuoteTab;
    m_oTabs.vSetFocusHandler(this, vOnTabFocus);
    m_oTabs.vSetNotifyHandler(0, this, vOnTabChange);
}

void C_Quote_Base::vOnTabFocus(void* pData, T_GuiEvent* pEvent) {
    auto* self = static_cast<C_Quote_Base*>(pData);
    // Focus that reaches the tabs is passed straight on to the grid.
    if (pEvent && pEvent->cState) self->m_oGrid.vSetFocus(true);
}

void C_Quote_Base::vOnTabChange(void* pData, T_GuiEvent* pEvent) {
    auto* self = static_cast<C_Quote_Base*>(pData);
    const int32_t iPage = pEvent ? pEvent->iY : -1;
    if (iPage < 0 || iPage >= 10 || iPage == self->m_iQuoteTab) return;
    // The tab only posts its market key, and the change of market is left to whoever reads that
    // key. A page equal to m_iQuoteTab returned above, so choosing the shown tab posts nothing.
    bPostKey(iQuoteKeyCode(kMarketTabKeys[iPage]), 0);
    self->m_iQuoteTab = iPage;
}

// ---- grid set-up and events

void C_Quote_Base::vSetupGrid() {
    vSetFocusHandler(this, vOnFocus);
    // Set before the entity is tested, so the periodic step runs even for a block without a grid
    // entity and has to test for it itself.
    vSetTimer(vOnTimer, 333);
    m_oGrid.vSetFocusHandler(this, vOnGridFocus);
    N_GUI::N_Controls::C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    if (!e) return;
    e->vSetNotifyHandler(2, this, vOnGridCursor);
    e->vSetNotifyHandler(0, this, vOnGridHeader);
    e->vSetNotifyHandler(1, this, vOnGridActivate);
    const T_QuoteBlockConfig c = tQuoteBlockConfig();
    if (iQuoteFontSize() > 0) e->vSetAttribute("字型大小", iQuoteFontSize());
    e->vSetOption("顯示標題游標");
    e->vSetOption("顯示游標");
    e->vSetOption("游標頁循環");
    e->vSetOption("欄位游標循環");
    e->vSetAttribute("欄位間隔比例(%)", 40);
    e->vSetOption(c.bBlink ? "顯示更新反白" : "關閉更新反白");
    e->vSetOption(c.bQuoBar ? "更新時反白欄位框" : "更新時反白整個欄位");
    e->bNeedLayout = 1;
    // This link and m_pGridView below form the pair that the destructor cuts.
    e->vSetDataSource(&m_oRows);
    e->m_tState.bSelectMode = m_bGridFlag;
    m_oRows.m_pGridView = &m_oGrid;
}

void C_Quote_Base::vOnFocus(void* pData, T_GuiEvent* pEvent) {
    auto* self = static_cast<C_Quote_Base*>(pData);
    const bool bGained = pEvent && pEvent->cState;
    // Only gaining focus writes the record; a block that loses it leaves the entry for the one
    // that gains it.
    if (bGained && self->m_pRecord && self->m_iBlock >= 0 && self->m_iBlock <= 1)
        self->m_pRecord->active = static_cast<int16_t>(self->m_iBlock);
    // Before vSetBounds has given the block a size there is no frame to draw.
    if (self->m_iWidth > 0 && self->m_iHeight > 0) self->vDrawFrame(bGained ? 3 : 0);
}

void C_Quote_Base::vOnGridFocus(void* pData, T_GuiEvent* pEvent) {
    auto* self = static_cast<C_Quote_Base*>(pData);
    // Focus on the grid counts as focus on the block. The test of m_bFocus keeps a block that
    // already has it from being set again.
    if (pEvent && pEvent->cState && !self->m_bFocus) self->vSetFocus(true);
}

void C_Quote_Base::vOnGridCursor(void* pData, T_GuiEvent* pEvent) {
    auto* self = static_cast<C_Quote_Base*>(pData);
    auto it = self->m_mHandlers.find(0);
    if (it == self->m_mHandlers.end() || !pEvent) return;
    // iX is the row index; an index without a row gives null and sends no notice.
    auto* pRow = static_cast<T_QuoteRow*>(self->m_oRows.pGetRow(pEvent->iX));
    if (!pRow) return;
    T_QuoteCursorNotice n;
    n.tKey = pRow->m_tKey;
    pRow->sCodeText(n.sCodeText);
    it->second.pfn(it->second.pObject, n);
}

void C_Quote_Base::vOnGridHeader(void* pData, T_GuiEvent*) {
    auto* self = static_cast<C_Quote_Base*>(pData);
    N_GUI::N_Controls::C_GridViewEntity* e = self->m_oGrid.m_pEntity.get();
    const T_GridColumn* c = e ? e->m_pNotifiedColumn : nullptr;
    if (!c) return;
    if (c->DataBinding == "名稱") {
        // 144 is F1 in the key table above; the name column's heading posts it instead of sorting.
        bPostKey(144, 0);
        return;
    }
    self->vSortByColumn(c->DataBinding);
}

void C_Quote_Base::vOnGridActivate(void*, T_GuiEvent*) { bPostKey(13, 0); }

void C_Quote_Base::vOnTimer(N_GUI::C_Control* pControl, T_GuiEvent*) {
    // The timer was set through the block's own vSetTimer, so the control handed back is the block
    // and the cast holds.
    static_cast<C_Quote_Base*>(pControl)->vPeriodicStep();
}

void C_Quote_Base::vDumpCells(const std::string& sPath) {
    // Written whole under another name, then renamed: a reader never sees half a dump.
    const std::string sTemp = sPath + ".tmp";
    std::ofstream out(sTemp, std::ios::binary | std::ios::trunc);
    if (!out) return;
    // The columns are read, not taken for change: pGetColumns would mark the
    // grid for a new layout, and a grid waiting for one refreshes no cell
    // (the dump once a second kept the shown cells from ever changing).
    N_GUI::N_Controls::C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    if (!e) return;
    // The leader column, then the others.
    std::vector<std::string> vNames{e->m_tLeaderColumn.DataBinding};
    for (const T_GridColumn& c : e->m_tState.vColumns) vNames.push_back(c.DataBinding);
    // Forty rows from the page shown: its rows as the grid drew them, the
    // rows after it as they stand.
    const int32_t iFirst = std::max<int32_t>(e->m_tState.iPageBegin, 0);
    const int32_t iShown = e->iVisibleRows();
    // With the page starting at row 20 of 100, rows 20 to 59 are written; fewer when the list ends
    // earlier.
    const int32_t iRows = std::min<int32_t>(m_oRows.iGetRowCount(), iFirst + 40);
    for (const std::string& s : vNames) out << s << '\t';
    out << '\n';
    for (int32_t i = iFirst; i < iRows; ++i) {
        auto* pRow = static_cast<T_QuoteRow*>(m_oRows.pGetRow(i));
        if (!pRow) continue;
        for (const std::string& s : vNames) {
            auto* pItem = dynamic_cast<C_Quote_Field::C_Field_Base*>(m_oRows.pFindItem(s));
            N_GUI::N_Controls::T_CellInfo cell;
            // Rows on the page give the cell as shown, rows after it a freshly computed one. A
            // name without a field item writes an empty cell, so the tabs still line up with the
            // headings.
            if (pItem && i < iFirst + iShown) pItem->vShownCellInfo(*pRow, cell);
            else if (pItem) pItem->vFreshCellInfo(*pRow, cell);
            // Compact digits (the decimals) after a point.
            bool bCompact = false;
            for (char ch : cell.strData) {
                // Bytes 10 to 19 hex are the digits 0 to 9 lowered by 20 hex. The point goes
                // before the first of a run, so "12" followed by bytes 15 and 10 is written as
                // 12.50.
                const bool b = ch >= 0x10 && ch <= 0x19;
                if (b && !bCompact) out << '.';
                bCompact = b;
                out << (b ? static_cast<char>(ch + 0x20) : ch);
            }
            out << '\t';
        }
        out << '\n';
    }
    // Closed before the rename, so that all buffered text is in the file when it gets its final
    // name.
    out.close();
    std::rename(sTemp.c_str(), sPath.c_str());
}

void C_Quote_Base::vPeriodicStep() {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // TWQUOTE_CELL_DUMP: the shown cells of each block as text, once a second.
    static const char* const pszDump = std::getenv("TWQUOTE_CELL_DUMP");
    // The unsigned difference stays right when the tick count wraps round to 0.
    if (pszDump && *pszDump && dwNow - m_dwCellDump >= 1000) {
        m_dwCellDump = dwNow;
        // The block index ends the file name, so the two blocks of a screen don't write over each
        // other.
        vDumpCells(std::string(pszDump) + "." + std::to_string(m_iBlock));
    }
    // 130 is PGDN in the key table, so the page cycle turns the page as the key would.
    if (m_tPageCycle.vReload()) m_oGrid.vSendKey(130);
    const std::string& sSort = m_oRows.m_sSortName;
    if (!sSort.empty() && sSort != "名稱" && m_iAutoSortTime > 0 &&
        bCountdownExpired(dwNow, m_dwSortStart, m_dwSortDue)) {
        // sSort refers to the row source's own member; the copy keeps the argument apart from
        // whatever the sort does to that member.
        std::string s = sSort;
        m_oRows.bSortByName(s);
        m_oGrid.vDraw();
        m_dwSortStart = dwNow;
        // The sort time is added to the ticks as it stands, in milliseconds, while the refresh
        // time below is in seconds and is multiplied by 1000.
        m_dwSortDue = dwNow + static_cast<uint32_t>(m_iAutoSortTime);
    }
    const T_QuoteBlockConfig c = tQuoteBlockConfig();
    if (c.bTvWall && bCountdownExpired(dwNow, m_dwRefreshStart, m_dwRefreshDue)) {
        vAlternateColumns();
        m_oGrid.vDraw();
        m_dwRefreshStart = dwNow;
        m_dwRefreshDue = dwNow + static_cast<uint32_t>(c.iTvWallRefreshTime) * 1000u;
    }
    // -1 means that the block follows no marked group. Otherwise a reload notice loads the rows
    // again and sets the mark, and a step without a notice takes the mark's present state.
    if (m_iMarkedGroup != -1) {
        if (bTakeReloadNotice(m_iMarkedGroup)) {
            vInitialQuoteData();
            m_bTitleMarked = 1;
            iBugOut(0, "[C_Quote_PortfolioFS] 選股機器人更新潛力股[%d], 重新載入[%d]筆", m_iMarkedGroup, m_oRows.iGetRowCount());
        } else {
            m_bTitleMarked = bIsTitleMarked(m_iMarkedGroup) ? 1 : 0;
        }
        const int32_t iWanted = m_bTitleMarked ? 12 : 6;
        N_GUI::N_Controls::C_GridViewEntity* e = m_oGrid.m_pEntity.get();
        // Redraws only when the colour has to change, not at each step of the timer. While a sort
        // is on, the heading has its own colour and the mark isn't shown.
        if ((sSort.empty() || sSort == "名稱") && e && e->m_tLeaderColumn.ColorBack1 != iWanted) {
            vSetNameColumn();
            vDraw();
        }
    }
}

int32_t C_Quote_Base::iOnQuoteKey(T_GuiEvent* pEvent) {
    // An installed key object decides alone and its answer is returned; without one each key gives
    // 0, and the first leaves a trace.
    if (g_pKeys) return g_pKeys->iOnQuoteKey(*this, pEvent);
    // Screen threads share the once-only trace.
    static std::atomic<bool> s_bTraced{false};
    if (!s_bTraced.exchange(true)) {
        iBugOut(0, "[C_Quote_Base] iOnQuoteKey: 報價區塊指令尚未連結");
    }
    return 0;
}

// ---- layout and drawing

void C_Quote_Base::vSetBounds(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    N_GUI::C_Control::vSetRect(x, y, iWidth, iHeight);
    // The inset of 2 on each side leaves room for the two nested rectangles of vDrawFrame, which
    // the grid would otherwise paint over.
    m_oGrid.vSetRect(x + 2, y + 2, iWidth - 4, iHeight - 4);
}

void C_Quote_Base::vOnEvent(T_GuiEvent* pEvent) {
    if (!pEvent) return;
    // A key event with code 0 carries no key and reaches neither the grid nor the key object.
    if (pEvent->iKind == N_GUI::GUI_EVENT_KEY && pEvent->iCode == 0) return;
    // The grid handles the event first, so the key object sees a cursor that has already moved.
    m_oGrid.vOnKey(pEvent);
    if (g_pKeys) g_pKeys->vOnBlockEvent(*this, pEvent);
}

void C_Quote_Base::vDrawFrame(int32_t iColor) {
    // Gives the last pixel of a span: start 10 and length 5 end at 14, length -5 ends at 6, and
    // length 0 stays at 10.
    auto edge = [](int32_t a, int32_t n) { return n > 0 ? a + n - 1 : n < 0 ? a + n + 1 : a; };
    const int32_t r = edge(m_iX, m_iWidth), b = edge(m_iY, m_iHeight);
    vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    vDrawRectangleColor(m_iX, m_iY, r, b, iColor);
    vDrawRectangleColor(m_iX + 1, m_iY + 1, r - 1, b - 1, iColor);
}

void C_Quote_Base::vDraw() {
    vDrawFrame(m_bFocus ? 3 : 0);
    if (m_bQuoteTabsEnabled && m_bQuoteTabsShown) m_oTabs.vDraw();
    // The row source takes its step before the grid is drawn, so the grid shows the state after
    // that step.
    m_oRows.vOnTimer();
    m_oGrid.vDraw();
}

}  // namespace N_Quote
