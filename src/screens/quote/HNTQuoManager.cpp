#include "screens/quote/HNTQuoManager.h"

#include "display/DrawApi.h"
#include "display/FontSizeDialog.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "display/KeyScript.h"
#include "display/TextOut.h"
#include "feed/RequestPackets.h"
#include "foundation/BugOut.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "frame/HelpMenus.h"
#include "frame/ServiceKeys.h"
#include "frame/LayoutScenario.h"
#include "frame/PopMenuWindow.h"
#include "frame/StockPageHelpers.h"
#include "frame/WebPages.h"
#include "gui/GridViewEntity.h"
#include "kernel/DIRode.h"
#include "lists/GridViewSetDialog.h"
#include "lists/Shuttle.h"
#include "screens/quote/QuoteBase.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/quote/QuoteMain.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <strings.h>

namespace N_HNT_QUO {

using N_GUI::T_GuiEvent;
using N_GUI::N_Controls::C_GridViewEntity;
using N_GUI::N_Controls::T_GridColumn;

namespace {

struct T_TabSpec {
    int32_t iCondition;
    const char* pszShort;
    const char* pszLong;
};
const T_TabSpec kTabs[C_HNTQuoManager::kTabCount] = {{5, "趨漲跌", "趨漲趨跌"},
                                                     {6, "暫  停", "暫停交易"},
                                                     {7, "延  後", "盤後延續撮合"},
                                                     {8, "注  意", "注意股票"},
                                                     {9, "異  常", "異常推介"}};

const char* const kCommonTable = "共同設定(380)";
const char* const kGridTable = "GridView設定(380)";

struct T_NamedWidth {
    const char* pszName;
    int32_t iWidth;
};
const T_NamedWidth kDefaultColumns[] = {{"買進", 5}, {"賣出", 5}, {"成交", 5}, {"漲跌", 5}, {"總量", 6},
                                        {"現量", 6}, {"內盤", 6}, {"外盤", 6}, {"最高", 5}, {"最低", 5}};

// Keys that record the board's quote type and go to a screen.
struct T_ScreenKey {
    int32_t iKey, iScreen;
};
const T_ScreenKey kScreenKeys[] = {{145, 142}, {148, 147}, {149, 148}, {150, 150}, {1174, 153}};

// Keys that record another quote type and go back to the quote main screen.
struct T_TypeKey {
    int32_t iKey, iType, iFutures;
};
const T_TypeKey kTypeKeys[] = {{147, 1, -1},  {1170, 2, -1},  {658, 3, -1}, {403, 35, -1},
                               {592, 47, -1}, {1172, 48, -1}, {1169, 4, 0}, {1173, 46, 1}};

bool bHasColumn(C_DataSetTable* p, const char* pszName) {
    return p && p->pBody() && p->pBody()->iFindColumn(pszName) >= 0;
}

// The first row not marked deleted.
bool bFirstLive(C_DataSetTable* p, C_DataSetRow& row) {
    const C_DataSetTableBody* pBody = p ? p->pBody() : nullptr;
    if (!pBody) return false;
    for (int i = pBody->iFirstRow(); i >= 0; i = pBody->iNextRow(i)) {
        if (!pBody->bIsRowValid(i)) continue;
        row.vSeek(i);
        return true;
    }
    return false;
}

bool bEmptyKey(const T_StockInfoKeys& k) { return k.wWord(0) == 0 && k.abyKey[3] == 0; }

}  // namespace

// ---------------------------------------------------------------- construction

C_HNTQuoManager::C_HNTQuoManager(C_SHUTTLE* pShuttle) : m_pShuttle(pShuttle) {
    m_oGrid.vSetFocusHandler(this, vOnGridFocus);
    if (C_GridViewEntity* e = m_oGrid.m_pEntity.get()) {
        e->vSetNotifyHandler(1, this, vOnGridRowActivated);
        e->vSetOption("顯示標題游標");
        e->vSetOption("顯示游標");
        e->vSetOption("游標頁循環");
        e->vSetAttribute("欄位間隔比例(%)", 10);
        e->vSetDataSource(&m_oRows);
    }
    vBuildTabs();
    vAddControl(&m_oGrid);
    vAddControl(&m_oTabs);
}

C_HNTQuoManager::~C_HNTQuoManager() {
    vRemoveControl(&m_oTabs);
    vRemoveControl(&m_oGrid);
    if (m_oGrid.m_pEntity) m_oGrid.m_pEntity->vSetDataSource(nullptr);
    for (auto& [i, ch] : m_mMailboxes) ch.vClose();
}

void C_HNTQuoManager::vBuildTabs() {
    m_vTabs.clear();
    for (const T_TabSpec& s : kTabs) {
        T_HNTQuoTab t;
        t.sShortLabel = s.pszShort;
        t.sLongLabel = s.pszLong;
        t.iMarket = 2;
        t.iCondition = s.iCondition;
        m_vTabs.push_back(std::move(t));
    }
    m_oTabs.m_iFontSize = m_iTabHeight;
    m_oTabs.vSetStyle("橫式頁籤");
    m_oTabs.vClearPages();
    for (const T_HNTQuoTab& t : m_vTabs) m_oTabs.vAddPage(t.sLongLabel);
    m_oTabs.vSetFocusHandler(this, vOnTabFocus);
    m_oTabs.vSetNotifyHandler(0, this, vOnTabChanged);
}

void C_HNTQuoManager::vFocusGrid() {
    if (m_pFocus && m_pFocus != &m_oGrid) m_pFocus->vSetFocus(false);
    m_oGrid.vSetFocus(true);
}

void C_HNTQuoManager::vOnTabFocus(void* pData, T_GuiEvent* pEvent) {
    if (pEvent && pEvent->cState) static_cast<C_HNTQuoManager*>(pData)->vFocusGrid();
}

void C_HNTQuoManager::vOnTabChanged(void* pData, T_GuiEvent* pEvent) {
    auto* self = static_cast<C_HNTQuoManager*>(pData);
    const int32_t iPage = pEvent ? pEvent->iY : -1;
    if (iPage < 0 || iPage >= kTabCount) return;
    if (self->m_iLoadedTab >= 0) self->vSaveTabGridSettings(self->m_iLoadedTab);
    self->vLoadTabGridSettings(iPage);
    self->m_iCurrentTab = iPage;
    self->vReloadCurrentTab();
}

void C_HNTQuoManager::vOnGridFocus(void* pData, T_GuiEvent* pEvent) {
    auto* self = static_cast<C_HNTQuoManager*>(pData);
    if (self->m_tGridArea.w > 0) self->vDrawEdges(pEvent && pEvent->cState ? 15 : 6);
}

void C_HNTQuoManager::vOnGridRowActivated(void*, T_GuiEvent*) { bPostKey(KEY_ENTER, 0); }

// ---------------------------------------------------------------- conditions

void C_HNTQuoManager::vRegisterConditions() {
    for (size_t i = 0; i < m_vTabs.size(); ++i) {
        const T_HNTQuoTab& t = m_vTabs[i];
        N_System::N_Channel::C_Channel& box = m_mMailboxes[static_cast<int32_t>(i)];
        if (C_DIRode::rInstance().bRegisterCurMailbox(box, t.iMarket, t.iCondition))
            m_sRegistered.insert(static_cast<int32_t>(i));
        else
            iBugOut(0, "[C_HNTQuoManager]註冊失敗[%d]", 2174);
    }
}

void C_HNTQuoManager::vUnregisterConditions() {
    for (size_t i = 0; i < m_vTabs.size(); ++i) {
        const int32_t n = static_cast<int32_t>(i);
        if (!m_sRegistered.count(n)) continue;
        C_DIRode::rInstance().vUnRegisterCurMailbox(m_mMailboxes[n], m_vTabs[i].iMarket, m_vTabs[i].iCondition);
    }
    m_sRegistered.clear();
}

bool C_HNTQuoManager::bCheckBKChannel() {
    bool bCurrent = false;
    for (size_t i = 0; i < m_vTabs.size(); ++i) {
        auto it = m_mMailboxes.find(static_cast<int32_t>(i));
        if (it == m_mMailboxes.end()) continue;
        T_HNTQuoTab& t = m_vTabs[i];
        bool bRefill = false, bClear = false;
        while (it->second.bHasMessage()) {
            const unsigned char* p = it->second.pFrontData();
            const int n = it->second.iFrontSize();
            if (static_cast<int32_t>(i) == m_iCurrentTab) bCurrent = true;
            if (!p || n < 8) {
                iBugOut(0, "[C_HNTQuoManager]bCheckBKChannel通知長度有誤[%d]", n);
                it->second.vPopFront();
                continue;
            }
            int32_t iKind = 0, iCondition = 0;
            std::memcpy(&iKind, p, 4);
            std::memcpy(&iCondition, p + 4, 4);
            if (iCondition != t.iCondition) {
                iBugOut(0, "[C_HNTQuoManager]DIRode似乎丟錯頻道me[%d]bk[%d]", t.iCondition, iCondition);
            } else if (iKind == 1) {
                bRefill = true;
            } else if (iKind == 3) {
                bClear = true;
            } else {
                iBugOut(0, "[C_HNTQuoManager]bCheckBKChannel[%d,%d]邏輯錯誤[%d]", t.iCondition, iCondition, 2232);
            }
            it->second.vPopFront();
        }
        if (bClear) {
            iBugOut(0, "[C_HNTQuoManager]條件列表清空[%s]", t.sLongLabel.c_str());
            t.sKeys.clear();
        }
        if (bRefill) {
            t.sKeys.clear();
            std::vector<T_StockInfoKeys> vKeys;
            if (C_DIRode::rInstance().bGetCurConditionKeys(t.iMarket, t.iCondition, vKeys))
                t.sKeys.insert(vKeys.begin(), vKeys.end());
            iBugOut(0, "[C_HNTQuoManager]條件列表[%s]%d筆", t.sLongLabel.c_str(), static_cast<int>(t.sKeys.size()));
        }
    }
    return bCurrent;
}

// ---------------------------------------------------------------- settings

void C_HNTQuoManager::vLoadTabGridSettings(int32_t iTab) {
    if (iTab < 0 || iTab >= kTabCount || !m_oGrid.m_pEntity) return;
    m_oGrid.m_pEntity->bLoadSettings(m_vTabs[static_cast<size_t>(iTab)].tSettings);
    if (N_Quote::iQuoteFontSize() > 0) m_oGrid.m_pEntity->vSetAttribute("字型大小", N_Quote::iQuoteFontSize());
    m_iLoadedTab = iTab;
}

void C_HNTQuoManager::vSaveTabGridSettings(int32_t iTab) {
    if (iTab < 0 || iTab >= kTabCount || !m_oGrid.m_pEntity) return;
    C_DataSet& set = m_vTabs[static_cast<size_t>(iTab)].tSettings;
    set.vClear();
    m_oGrid.m_pEntity->bSaveSettings(set);
}

bool C_HNTQuoManager::bReadSettingFile() {
    C_DataSet set;
    C_ScreenSetting::bLoadSetting(set, kSettingFile);
    C_DataSetTable* pCommon = set.pFindTable(kCommonTable);
    C_DataSetRow row(pCommon);
    if (bFirstLive(pCommon, row)) {
        m_iCurrentTab = bHasColumn(pCommon, "TagFlag") ? row.tGetCell("TagFlag").lGetInt32() : 0;
        m_iLayoutMode = bHasColumn(pCommon, "LowerFlag") ? row.tGetCell("LowerFlag").lGetInt32() : 0;
        if (bHasColumn(pCommon, "股名欄位寬度")) {
            const int32_t v = row.tGetCell("股名欄位寬度").lGetInt32();
            if (v != 0) m_iNameWidth = v;
        }
        if (bHasColumn(pCommon, "股名欄位位置")) {
            const int32_t v = row.tGetCell("股名欄位位置").lGetInt32();
            if (v != 0) m_iNameStyle = v;
        }
    } else {
        m_iCurrentTab = 0;
        m_iLayoutMode = 5;
    }
    // Out-of-range values from an older or damaged file: the first tab, the full frame.
    if (m_iCurrentTab < 0 || m_iCurrentTab >= kTabCount) m_iCurrentTab = 0;
    if (m_iLayoutMode < 0 || m_iLayoutMode > 5) m_iLayoutMode = 5;
    C_DataSetTable* pGrid = set.pFindTable(kGridTable);
    C_DataSetRow grid(pGrid);
    const bool bGridRow = bFirstLive(pGrid, grid);
    for (int32_t i = 0; i < kTabCount; ++i) {
        T_HNTQuoTab& t = m_vTabs[static_cast<size_t>(i)];
        t.tSettings.vClear();
        int iLength = 0;
        const uint8_t* p = nullptr;
        if (bGridRow && bHasColumn(pGrid, t.sLongLabel.c_str()))
            p = grid.tGetCell(t.sLongLabel).pGetBinary(iLength);
        if (p && iLength > 0) {
            std::istringstream in(std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(iLength)));
            t.tSettings.vRead(in);
        } else {
            vSetDefaultColumns(i);
            if (m_oGrid.m_pEntity) m_oGrid.m_pEntity->bSaveSettings(t.tSettings);
        }
    }
    set.vClear();
    return true;
}

bool C_HNTQuoManager::bSaveSettingFile() {
    C_DataSet set;
    C_ScreenSetting::bLoadSetting(set, kSettingFile);
    C_DataSetTable* pCommon = set.pTable(kCommonTable);
    C_DataSetTableRef common(pCommon);
    for (const char* c : {"TagFlag", "LowerFlag"})
        if (!bHasColumn(pCommon, c)) common.bAddInt32Column(c);
    C_DataSetRow row(pCommon);
    if (!bFirstLive(pCommon, row)) row.iAppendRow();
    row.tGetCell("TagFlag").vSetInt32(m_iCurrentTab);
    row.tGetCell("LowerFlag").vSetInt32(m_iLayoutMode);
    if (!bHasColumn(pCommon, "股名欄位寬度")) common.bAddInt32Column("股名欄位寬度");
    row.tGetCell("股名欄位寬度").vSetInt32(m_iNameWidth);
    if (!bHasColumn(pCommon, "股名欄位位置")) common.bAddInt32Column("股名欄位位置");
    row.tGetCell("股名欄位位置").vSetInt32(m_iNameStyle);

    C_DataSetTable* pGrid = set.pTable(kGridTable);
    C_DataSetTableRef grid(pGrid);
    for (const T_HNTQuoTab& t : m_vTabs)
        if (!bHasColumn(pGrid, t.sLongLabel.c_str())) grid.bAddBinaryColumn(t.sLongLabel);
    C_DataSetRow g(pGrid);
    if (!bFirstLive(pGrid, g)) g.iAppendRow();
    for (T_HNTQuoTab& t : m_vTabs) {
        std::ostringstream out;
        t.tSettings.vWrite(out);
        const std::string s = out.str();
        g.tGetCell(t.sLongLabel).vSetBinary(s.data(), static_cast<int>(s.size()));
    }
    const bool b = C_ScreenSetting::bSaveSetting(set, kSettingFile);
    set.vClear();
    return b;
}

// ---------------------------------------------------------------- columns

void C_HNTQuoManager::vSetNameColumn(int32_t iTab) {
    if (iTab < 0 || iTab >= kTabCount) return;
    T_GridColumn c;
    c.vSet(m_vTabs[static_cast<size_t>(iTab)].sShortLabel, "名稱", m_iNameWidth, m_iNameStyle);
    m_oGrid.vSetLeaderColumn(c);
    if (m_oGrid.m_pEntity) m_oGrid.m_pEntity->bNeedLayout = 1;
}

void C_HNTQuoManager::vSetDefaultColumns(int32_t iTab) {
    if (iTab < 0 || iTab >= kTabCount) return;
    vSetNameColumn(iTab);
    std::vector<T_GridColumn>* p = m_oGrid.pGetColumns();
    if (!p) return;
    p->clear();
    auto add = [p](const char* pszName, int32_t iWidth) {
        T_GridColumn c;
        c.vSet(pszName, pszName, iWidth, 1);
        p->push_back(c);
    };
    for (const T_NamedWidth& c : kDefaultColumns) add(c.pszName, c.iWidth);
    const int32_t iCondition = m_vTabs[static_cast<size_t>(iTab)].iCondition;
    add(iCondition == 8 || iCondition == 9 ? "註記" : "狀態", 16);
}

void C_HNTQuoManager::vReloadCurrentTab() {
    vSetNameColumn(m_iCurrentTab);
    m_oRows.vInitial(m_vTabs[static_cast<size_t>(m_iCurrentTab)].sKeys);
    if (C_GridViewEntity* e = m_oGrid.m_pEntity.get()) e->vSetDataSource(&m_oRows);
    m_oGrid.vDraw();
}

// ---------------------------------------------------------------- cursor row, linkage, leaving

T_HNTQuoRow* C_HNTQuoManager::pCursorRow() {
    if (!m_oGrid.m_pEntity) return nullptr;
    return static_cast<T_HNTQuoRow*>(m_oRows.pGetRow(m_oGrid.m_pEntity->iGetAttribute("游標位置")));
}

void C_HNTQuoManager::vUpdateLinkage() {
    T_HNTQuoRow* pRow = pCursorRow();
    const bool bShowCode = m_iLayoutMode != 0 && m_iLayoutMode != 2;
    if (!pRow) {
        m_sLastCode.clear();
        if (bShowCode) m_oCodeBox.vShowText(std::string());
        return;
    }
    const std::string sCode = pRow->sRecordText(pRow->aiSecond[T_HNTQuoRow::kInputCode]);
    if (::strcasecmp(sCode.c_str(), m_sLastCode.c_str()) == 0) return;
    m_sLastCode = sCode;
    if (bShowCode) m_oCodeBox.vShowText(sCode);
    if (g_tConfig.bQuoControl) C_Quote_Main::vSendLinkage(pRow->tKey);
}

void C_HNTQuoManager::vSetShuttleList() {
    if (!m_pShuttle) return;
    std::vector<T_StockInfoKeys> v;
    for (int32_t i = 0; i < m_oRows.iGetRowCount(); ++i) {
        const auto* p = static_cast<const T_HNTQuoRow*>(m_oRows.pGetRow(i));
        if (p && !bEmptyKey(p->tKey)) v.push_back(p->tKey);
    }
    if (!v.empty()) m_pShuttle->iSetListKeys(v);
}

// Records the board's type and makes the cursor row current: the screen,
// or 0 without a cursor row.
int32_t C_HNTQuoManager::iCursorRowKey(int32_t iScreen) {
    T_HNTQuoRow* pRow = pCursorRow();
    if (!pRow || !m_pShuttle) return 0;
    m_oSettings.bSetQuoType(34);
    T_CommodityLocator loc;
    loc.vSetKey(pRow->tKey);
    m_pShuttle->iSetCurStockKey(loc);
    return iScreen;
}

// ---------------------------------------------------------------- layout and drawing

void C_HNTQuoManager::vSetBounds() {
    m_oCodeBox.vRestoreArea();
    m_oFrame.m_iMode = m_iLayoutMode;
    m_oFrame.vLayout();
    const int32_t W = iGetScreenWidth(), H = iGetScreenHeight();
    m_tScreen = {0, 0, W, H};
    m_tContent = {2, 2, W - 4, m_oFrame.m_iFrameTop - 5};
    const int32_t T = m_iTabHeight;
    m_oTabs.vSetRect(m_tContent.x, m_tContent.y + m_tContent.h - 2 * T, m_tContent.w, 2 * T);
    m_tGridArea = {m_tContent.x, m_tContent.y, m_tContent.w, m_tContent.h - 2 * T};
    m_oGrid.vSetRect(m_tGridArea.x + 2, m_tGridArea.y + 2, m_tGridArea.w - 4, m_tGridArea.h - 4);
}

void C_HNTQuoManager::vDrawEdges(int32_t iColour) {
    const T_Box& a = m_tGridArea;
    if (a.w < 4 || a.h < 2) return;
    vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    vSetFillStyle(1, iColour);
    vDrawBar(a.x + a.w - 2, a.y, a.x + a.w - 1, a.y + a.h - 1);
    vDrawBar(a.x, a.y, a.x + 1, a.y + a.h - 1);
    vDrawBar(a.x, a.y, a.x + a.w - 1, a.y + 1);
}

void C_HNTQuoManager::vDrawFrame() {
    vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    vSetFillStyle(1, 0);
    vDrawBar(m_tScreen.x, m_tScreen.y, m_tScreen.x + m_tScreen.w - 1, m_tScreen.y + m_tScreen.h - 1);
    vDrawEdges(m_oGrid.m_bFocus ? 15 : 6);
    m_oGrid.vDraw();
    m_oTabs.vDraw();
    m_oFrame.bUpdate(1);
}

void C_HNTQuoManager::vSelectTab(int32_t iTab) { m_oTabs.vSelectPage(iTab); }

// ---------------------------------------------------------------- the menu

std::string C_HNTQuoManager::sPopupMenuText() {
    // A row a line; the sub-menus' rows a tab in.
    using R = N_Frame::T_HelpMenuRow;
    constexpr auto row = [](const char* pszReturn, const char* pszHotKey, const char* pszText) {
        return R{pszReturn, pszHotKey, pszText, "\t", "\t\t", 0, N_Frame::E_HelpMenuRow::Item, "\n"};
    };
    constexpr R oEnd = N_Frame::oHelpEndSubMenu("", 0, "\n");
    static const R kRows[] = {
        N_Frame::oHelpSubMenu("主畫面", "\n", "", nullptr, 0, "\n"),
        row("ESC", "ESC", "返回"),
        row("ENTER", "ENTER", "個股走勢圖"),
        row("F2", "F2", "大盤走勢"),
        row("F5", "F5", "九/十九大類股走勢"),
        row("F6", "F6", "大盤分時明細"),
        row("F7", "F7", "潮汐分析"),
        row("F8", "F8", "日線技術分析"),
        row("F9", "F9", "分線技術分析"),
        row("C_F5", "C_F5", "分價量表"),
        oEnd,
        N_Frame::oHelpSubMenu("商品報價", "", "", nullptr, 0, "\n"),
        row("F3", "F3", "自選股報價"),
        row("F4", "F4", "上市股票報價"),
        row("A_F3", "A_F3", "上櫃股票報價"),
        row("S_F4", "S_F4", "上市櫃股票報價"),
        row("C_F3", "C_F3", "權證綜合報價"),
        row("A_F2", "A_F2", "指數期貨報價"),
        row("A_F6", "A_F6", "個股期貨報價"),
        row("A_F7", "A_F7", "國際重要指數"),
        row("C_P", "C_P", "ETF股報價"),
        row("A_F5", "A_F5", "類股報價"),
        oEnd,
        N_Frame::oHelpSubMenu("設定", "", "", nullptr, 0, "\n"),
        row("C_TAB", "C_TAB", "切換頁籤視窗"),
        row("U", "U", "報價字型設定"),
        row("L", "L", "指數及新聞列切換"),
        row("C_LEFT", "C_←", "報價項目向左移動"),
        row("C_RIGHT", "C_→", "報價項目向右移動"),
        row("SPACE", "SPACE", "依選擇項目排序"),
        row("-", "-", "報價項目設定"),
        oEnd,
        N_Frame::oHelpSubMenu("重要資訊", "", "", nullptr, 0, "\n"),
        row("C_N", "C_N", "即時新聞總覽"),
        row("F11", "F11", "個股基本分析"),
        row("S_F11", "S_F11", "進階基本分析Web"),
        oEnd,
        N_Frame::oHelpSubMenu("產品交流", "", "", nullptr, 0, "\n"),
        row("HIDE_KEY_TEACHINGWEBSITE", "", "線上教學"),
        row("HIDE_KEY_TARNFBWEBSITE", "", "產品交流FB"),
        row("HIDE_KEY_INVEST_NOTE", "", "投資筆記"),
        oEnd,
    };
    return N_Frame::sHelpMenuText(kRows, false);
}

void C_HNTQuoManager::vShowPopupMenu(bool bMouse) {
    N_PopMenu::T_PopMenuCall call(sPopupMenuText());
    if (call.bRun(bMouse ? 1 : 2, 0, nullptr) && call.m_iKeyCode != 0) bPostKey(call.m_iKeyCode, 0);
}

// ---------------------------------------------------------------- input

int32_t C_HNTQuoManager::iOnMouse(const T_GuiEvent& ev) {
    switch (ev.iCode) {
    case MOUSE_WHEEL_UP:
    case MOUSE_WHEEL_DOWN:
    case MOUSE_LBUTTON_DOWN: vUpdateLinkage(); return 0;
    case MOUSE_LBUTTON_DBLCLK: {
        const int h = m_oFrame.iHitTest(ev.iX, ev.iY);
        if (h > 0) {
            m_oSettings.bSetQuoType(34);
            return h;
        }
        if (h == 0) bPostKey(590, 0);
        return 0;
    }
    case MOUSE_RBUTTON_DOWN:
        vUpdateLinkage();
        vShowPopupMenu(true);
        return 0;
    default: return 0;
    }
}

// A typed code: a stock, or a user sector's list for the quote main screen.
int32_t C_HNTQuoManager::iOnTypedKey(int32_t k) {
    if ((k >= '0' && k <= '9') || k == '.') {
        if (!m_pShuttle) return 0;
        int32_t iKind = 0;
        const int32_t r = N_Quote::rQuoteBlockServices().iKeyInCommodity(k, *m_pShuttle, iKind);
        if (r >= 301 && r <= 400) {
            const int32_t n = r - 301;
            m_pShuttle->iSetListType(33);
            C_StockList& l = m_pShuttle->rActive();
            l.vClear();
            char sz[32];
            std::snprintf(sz, sizeof sz, "KINDST%d.DAT", n);
            l.bLoadFile(sz, true);
            l.m_iCurIndex = 0;
            l.m_iCategory = n;
            m_oSettings.bSetQuoType(33);
            m_oSettings.vSetUserKindItem(static_cast<uint16_t>(n));
            m_oSettings.bSaveSetting();
            return SCREEN_QUOTE_MAIN;
        }
        if (r > 0) {
            m_oSettings.bSetQuoType(34);
            return r;
        }
        vDrawFrame();
        return 0;
    }
    return kKeyNotTaken;
}

// The keys that lead to another screen, most of them with the cursor row.
int32_t C_HNTQuoManager::iOnScreenKey(int32_t k) {
    switch (k) {
    case KEY_ENTER: return iCursorRowKey(SCREEN_STOCK_TICK);
    case KEY_F8: return iCursorRowKey(SCREEN_DAY_CHART);
    case KEY_F9: return iCursorRowKey(SCREEN_MINUTE_CHART);
    case KEY_CTRL | KEY_F5: return iCursorRowKey(SCREEN_PRICE_VOLUME_TABLE);
    case KEY_F11: {  // F11: the stock information pages, which may ask for a chart screen
        if (iCursorRowKey(1) == 0) return 0;
        N_Frame::bRunStockDocViewer(0);
        const int iAsked = N_Frame::iRequestedScreenCode();
        if (iAsked == 172 || iAsked == 173) return iAsked;
        vSetBounds();
        vDrawFrame();
        return 0;
    }
    case KEY_ESC:
    case KEY_CLOSING:
        if (!N_Frame::bLayoutReloadPending()) m_oSettings.bSetQuoType(34);
        return SCREEN_START;
    case KEY_F3: {  // F3: the user list of the window's record
        m_oSettings.bReadSetting();
        const int32_t n = m_oSettings.iGetUserStockItem();
        const int iType = N_Frame::iSelectUserStockList(n);
        m_oSettings.bSetQuoType(static_cast<uint8_t>(iType));
        m_oSettings.bSaveSetting();
        return SCREEN_QUOTE_MAIN;
    }
    case KEY_SHIFT | KEY_F6: return SCREEN_PRICE_VOLUME_ALERT_BOARD;
    default: break;
    }
    return kKeyNotTaken;
}

// The grid: its menu, tabs, columns, layout and font; the cursor row's refill and
// web page; the news.
int32_t C_HNTQuoManager::iOnGridKey(int32_t k) {
    switch (k) {
    case KEY_F1: vShowPopupMenu(false); return 0;
    case KEY_SHIFT | KEY_F11:  // S_F11: the basic analysis web page
        if (T_HNTQuoRow* p = pCursorRow()) {
            const std::string sCode = p->sRecordText(p->aiSecond[T_HNTQuoRow::kInputCode]);
            N_Frame::vOpenWebPage("基本分析", sCode.c_str());
            N_Frame::bOpenBrowserWindow("基本分析", sCode);
        }
        return 0;
    case KEY_CTRL | KEY_TAB:  // C_TAB
        m_iCurrentTab = (m_iCurrentTab + 1) % kTabCount;
        vSelectTab(m_iCurrentTab);
        vUpdateLinkage();
        return 0;
    case KEY_CTRL | 'B':  // C_B: the cursor row's current record again
        if (T_HNTQuoRow* p = pCursorRow()) N_Feed::vReqCurStatus(p->tKey.abyKey, p->tKey.wKind(), p->tKey.wCode());
        return 0;
    case KEY_CTRL | 'E': N_System::N_Channel::C_Channel::vBugOutAll(); return 0;
    case KEY_CTRL | 'N':
        N_Frame::bRunServiceKey(k);
        vSetBounds();
        vDrawFrame();
        return 0;
    case '-': {
        const int32_t r = N_GridViewSet::iRunGridViewSetDialog(m_oGrid, m_oRows, false, 0, std::string());
        if (r == 0 && m_oGrid.m_pEntity) {
            const T_GridColumn& c = m_oGrid.m_pEntity->m_tLeaderColumn;
            m_iNameWidth = c.WidthByAsciiNumber;
            m_iNameStyle = c.HorizontalStyle;
            vSetNameColumn(m_iCurrentTab);
        } else if (r == 2) {
            m_iNameWidth = m_iDefaultNameWidth;
            m_iNameStyle = 2;
            vSetDefaultColumns(m_iCurrentTab);
        }
        if (r == 0 || r == 2) vSaveTabGridSettings(m_iCurrentTab);
        vDrawFrame();
        return 0;
    }
    case 'L':
        m_iLayoutMode = (m_iLayoutMode + 1) % 6;
        vSetBounds();
        vDrawFrame();
        return 0;
    case 'U':
        if (iRunFontSizeDialog(5, 2, 0) != 0 && m_oGrid.m_pEntity) {
            m_oGrid.m_pEntity->vSetAttribute("字型大小", N_Quote::iQuoteFontSize());
        }
        vDrawFrame();
        return 0;
    case KEY_PGUP:
    case KEY_PGDN:
    case KEY_END:
    case KEY_HOME:
    case KEY_UP:
    case KEY_DOWN: vUpdateLinkage(); return 0;
    case KEY_REDRAW:
        vSetBounds();
        vDrawFrame();
        return 0;
    case 54017: N_Frame::vOpenWebPage("雲梭星線上教學網頁", nullptr); return 0;
    case 54018: N_Frame::vOpenWebPage("產品交流FB", nullptr); return 0;
    case 54019: N_Frame::vOpenWebPage("投資筆記", nullptr); return 0;
    default: break;
    }
    return kKeyNotTaken;
}

int32_t C_HNTQuoManager::iOnKey(int32_t k) {
    for (const T_ScreenKey& s : kScreenKeys)
        if (s.iKey == k) {
            m_oSettings.bSetQuoType(34);
            return s.iScreen;
        }
    for (const T_TypeKey& t : kTypeKeys)
        if (t.iKey == k) {
            if (m_pShuttle) {
                m_pShuttle->iSetListType(t.iType);
                if (t.iFutures >= 0) m_pShuttle->m_iFutMode = t.iFutures;
            }
            m_oSettings.bSetQuoType(static_cast<uint8_t>(t.iType));
            return SCREEN_QUOTE_MAIN;
        }
    for (const auto pfn : {&C_HNTQuoManager::iOnTypedKey, &C_HNTQuoManager::iOnScreenKey, &C_HNTQuoManager::iOnGridKey})
        if (const int32_t r = (this->*pfn)(k); r != kKeyNotTaken) return r;
    return 0;
}

// ---------------------------------------------------------------- run

int32_t C_HNTQuoManager::iRun() {
    vRegisterConditions();
    bReadSettingFile();
    vLoadTabGridSettings(m_iCurrentTab);
    vSetBounds();
    vFocusGrid();
    vSelectTab(m_iCurrentTab);
    vDrawFrame();
    vUpdateLinkage();
    int32_t iResult = 0;
    while (iResult <= 0) {
        T_GuiEvent ev = N_GUI::vGetEvent();
        // A key script (headless runs) types its next key into an idle pass.
        if (ev.iCode == 0) bOfferScriptedKey();
        bDispatchEvent(&ev);
        if (ev.iKind == N_GUI::GUI_EVENT_KEY && ev.iCode != 0) iResult = iOnKey(ev.iCode);
        else if (ev.iKind == N_GUI::GUI_EVENT_MOUSE) iResult = iOnMouse(ev);
        m_oFrame.bUpdate(0);
        if (iResult <= 0 && bCheckBKChannel()) {
            vReloadCurrentTab();
            vUpdateLinkage();
        }
    }
    vSetShuttleList();
    vSaveTabGridSettings(m_iCurrentTab);
    bSaveSettingFile();
    vUnregisterConditions();
    return iResult;
}

int32_t iHNTQuo(C_SHUTTLE* pShuttle) {
    return iRunGuardedScreen("iHNTQuo", [pShuttle] {
        C_HNTQuoManager board(pShuttle);
        return board.iRun();
    });
}

void vRegisterHNTQuoScreen() {
    vRegisterEntry("iHntQuoteBoard", [](T_EntryCall&) {
        return iHNTQuo(&rReadyScreenShuttle());
    });
}

}  // namespace N_HNT_QUO
