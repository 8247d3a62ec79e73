#include "screens/sector/ClassQuoScreen.h"

#include "display/DrawApi.h"
#include "display/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "foundation/BugOut.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "shell/AppAccessors.h"
#include "shell/ScreenEntries.h"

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
constexpr T_DefaultColumn kColumns[] = {{"代碼", 6, 0},    {"名稱", 12, 0},   {"漲跌", 7, 1},
                                        {"漲跌幅", 8, 1},  {"振幅", 7, 1},    {"總量", 9, 1},
                                        {"創今高", 8, 1},  {"破今低", 8, 1},  {"買賣氣", 8, 1},
                                        {"估昨比", 8, 1}};

}  // namespace

C_ClassQuoMain::C_ClassQuoMain(C_SHUTTLE* pShuttle, I_ClassMembers* pMembers)
    : m_pShuttle(pShuttle),
      m_pClassData(std::make_unique<C_SystemClassQuoData>(iGetCurrentScreenIndex(), tClassQuoSettingsFromConfig(),
                                                          std::string(), pMembers)) {
    if (C_GridViewEntity* e = m_oClassGrid.m_pEntity.get()) {
        e->vSetOption("顯示標題游標");
        e->vSetOption("顯示游標");
        e->vSetAttribute("欄位間隔比例(%)", 10);
        e->vSetDataSource(m_pClassData.get());
    }
    std::vector<T_GridColumn>& cols = *m_oClassGrid.pGetColumns();
    cols.clear();
    for (const T_DefaultColumn& c : kColumns) {
        T_GridColumn col;
        col.vSet(c.pszTitle, c.pszTitle, c.iWidth, c.iStyle);
        cols.push_back(col);
    }
    vAddControl(&m_oClassGrid);
}

C_ClassQuoMain::~C_ClassQuoMain() {
    vRemoveControl(&m_oClassGrid);
    if (m_oClassGrid.m_pEntity) m_oClassGrid.m_pEntity->vSetDataSource(nullptr);
}

void C_ClassQuoMain::vSetBounds() {
    m_oFrame.vLayout();
    const int32_t W = iGetScreenWidth();
    m_oClassGrid.vSetRect(2, 2, W - 4, m_oFrame.m_iFrameTop - 6);
}

void C_ClassQuoMain::vDrawScreen() {
    vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, iGetMaxX(), iGetMaxY());
    m_oClassGrid.vDraw();
    m_oFrame.bUpdate(1);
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

int32_t C_ClassQuoMain::iRun() {
    m_pClassData->vLoadClassRows();
    m_pClassData->vReadClassHighLow();
    m_pClassData->vResetHighLowIfIdle();
    vTraceRows();
    m_tRefresh.vRestart(N_Platform::dwGetTickCount(), kRefreshPeriod);
    vSetBounds();
    m_oClassGrid.vSetFocus(true);
    vDrawScreen();
    int32_t iResult = 0;
    while (iResult <= 0) {
        T_GuiEvent ev = N_GUI::vGetEvent();
        if (ev.iCode == 0) bOfferScriptedKey();
        bDispatchEvent(&ev);
        if (ev.iKind == N_GUI::GUI_EVENT_KEY && ev.iCode == kKeyEsc) iResult = kScreenQuoteMain;
        // The program is closing: leave at once.
        if (rKeyFilterHooks().bCheckExitRequest() || ev.iCode == KEY_CLOSING) iResult = 101;
        m_oFrame.bUpdate(0);
        if (iResult <= 0) vOnTimers();
    }
    return iResult;
}

int32_t iClassQuoMain(C_SHUTTLE* pShuttle) {
    return iRunGuardedScreen("iClassQuoMain", [pShuttle] {
        C_ClassQuoMain screen(pShuttle);
        return screen.iRun();
    });
}

void vRegisterClassQuoScreen() {
    vRegisterEntry("iSectorQuotes", [](T_EntryCall&) {
        if (!bScreenShuttleReady()) rScreenShuttle().bInit();
        return iClassQuoMain(&rScreenShuttle());
    });
}

}  // namespace N_ClassQuo
