/*
 * Runs the ranking table from the choice of market and days to the exit code. The entry function
 * loops: it asks for the days, computes the records into its own array, hands them to a fresh
 * screen and runs that screen until a key ends it. The screen shows the records through m_tOne, a
 * row source over m_tData, and overrides the frame's hooks for columns, sorting, finding a code
 * and keys. Sorting works on an index over the records, so display positions and array positions
 * differ and the lookups convert between them.
 */
#include "screens/statistics/ChooseTableScreen.h"

#include "decode/OldKindCount.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"
#include "frame/FunctionMenus.h"
#include "frame/ScreenHelpers.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "shell/ScreenCodes.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace N_StatTable {

using N_GUI::N_Controls::T_GridColumn;

namespace {


// The leading spaces right-align a header in its width when a Chinese character takes two cells:
// three spaces and 總分 make 7, 借券增減 alone makes 8. The binding is the name sorting goes by, and the
// order here fixes the slots of iSortColumnSlot.
const struct {
    const char* pszHeader;
    const char* pszBinding;
    int iWidth;
} kChooseColumns[] = {
    {"   總分", "總分", 7},     {"   融資", "融資", 7},     {"   融券", "融券", 7},
    {"   外資", "外資", 7},     {"   投信", "投信", 7},     {" 自營商", "自營商", 7},
    {"借券增減", "借券增減", 8}, {"  漲跌幅", "漲跌幅", 8},
};

}  // namespace

C_ChooseTableScreen::C_ChooseTableScreen() {
    m_bHalfScreen = false;
    m_bOneGridFrame = true;
    m_bLinkAfterFind = false;
    m_bLinkAfterUserGroup = false;
    m_bColumnGap = false;
}

C_ChooseTableScreen::~C_ChooseTableScreen() {
    m_tTitle.vSetEventHandler(N_GUI::GUI_CODE_HOVER, nullptr, nullptr);
    m_tTitle.vSetEventHandler(MOUSE_LBUTTON_DOWN, nullptr, nullptr);
    m_oApp.vRemoveControl(&m_tTitle);
    // m_tOne is a member of this class and is destroyed before the inherited grids, so they must
    // let go of it here. The title's handlers, which carry this object's pointer, are taken off
    // for the same reason.
    for (auto& g : m_aGrid) g.m_pEntity->vSetDataSource(nullptr);
}

bool C_ChooseTableScreen::bSetData(int32_t nCount, T_ChooseTableRecord* pArray, int iKind) {
    m_sSortColumn.clear();
    // On a refusal the grid keeps its former source, but the remembered sort column is already
    // gone.
    if (nCount <= 0 || !pArray) return false;
    m_iKind = iKind;
    m_tData.vSetData(nCount, pArray, iKind);
    N_TableCHOOSE::vBuildChooseColumns(m_tOne, m_tData);
    m_aGrid[0].m_pEntity->vSetDataSource(&m_tOne);
    m_aGrid[0].m_pEntity->bNeedLayout = 1;
    return true;
}

void C_ChooseTableScreen::vSetColumnTitles(int iGrid) {
    N_GUI::N_Controls::C_GridView& g = m_aGrid[iGrid];
    std::vector<T_GridColumn>* pColumns = g.pGetColumns();
    if (!pColumns) return;
    const int r = iGetResolutionClass();
    T_GridColumn lead;
    lead.vSet("    股  名", "名稱", r >= 1 && r <= 4 ? 12 : 22, 0);
    g.vSetLeaderColumn(lead);
    // Emptied first, so that a second call does not append the eight columns again.
    pColumns->clear();
    for (const auto& c : kChooseColumns) {
        T_GridColumn t;
        t.vSet(c.pszHeader, c.pszBinding, c.iWidth, 1);
        pColumns->push_back(t);
    }
    g.m_pEntity->bNeedLayout = 1;
}

void C_ChooseTableScreen::vPlaceFilterLabel() {
    const int32_t h = m_iTitleHeight;
    m_tFilter.vSetRect(3, 0, 9 * h, h);
    m_tFilter.vSetFontSize(h);
    m_tFilter.vSetTextColor(14);
    m_tFilter.vSetBkColor(12);
    // The filter text is read anew at each placing, through a pointer to the table file owned by
    // the entry function; without a file the label is blank.
    m_tFilter.vSetText(m_pTableFile ? sMainForceFilterText(*m_pTableFile->m_pFilter) : std::string());
}

bool C_ChooseTableScreen::bShowChoose(T_StatTableContext* pContext, const std::string& sStartText,
                                      const std::string& sEndText) {
    if (!bShow(pContext, sStartText, sEndText)) return false;
    vPlaceFilterLabel();
    m_tFilter.vDraw();
    m_tTitle.vSetEventHandler(N_GUI::GUI_CODE_HOVER, this, vTitleHoverThunk);
    m_tTitle.vSetEventHandler(MOUSE_LBUTTON_DOWN, this, vTitleClickThunk);
    bool bThere = false;
    // A screen shown a second time finds its title already in the control list and must not enter
    // it twice.
    for (const N_GUI::C_Control* p : m_oApp.m_vControls) bThere = bThere || p == &m_tTitle;
    if (!bThere) m_oApp.vAddControl(&m_tTitle);
    return true;
}

void C_ChooseTableScreen::vDrawSubtotal() {
    vPlaceFilterLabel();
    m_tFilter.vDraw();
}

int32_t C_ChooseTableScreen::iRunChoose() {
    vSortByTitle("總分");
    m_sSortColumn = "總分";
    m_aGrid[0].vSetFocus(true);
    // The title cursor onto 總分, set from its slot: the grid's column
    // cursor has no position to step from before its first layout.
    vSetTitleCursorToSortColumn();
    return iRun();
}

void C_ChooseTableScreen::vSortByTitle(const std::string& sBinding) {
    m_tData.vSortByTitle(sBinding);
    m_sSortColumn = sBinding;
}

bool C_ChooseTableScreen::bCodeAt(int32_t p, uint16_t& wCode) {
    // The position is a displayed one; past the rows there is no record, and wCode is left
    // untouched.
    const void* pRow = m_tData.pGetRow(p);
    if (!pRow) return false;
    wCode = static_cast<const T_ChooseTableRecord*>(pRow)->wCode;
    return true;
}

int32_t C_ChooseTableScreen::iFindCode(uint16_t wCode) {
    for (int32_t i = 0; i < m_tData.m_nCount; ++i) {
        if (m_tData.m_pArray[i].wCode != wCode) continue;
        if (m_tData.m_vSortIndex.empty()) return i;
        // Turns the array position into the displayed one. With sort index {2, 0, 1}, record 0 is
        // found at position 1. A record missing from the index gives 0, while a code missing from
        // the array gives -1.
        const auto it = std::find(m_tData.m_vSortIndex.begin(), m_tData.m_vSortIndex.end(), i);
        return it == m_tData.m_vSortIndex.end() ? 0 : static_cast<int32_t>(it - m_tData.m_vSortIndex.begin());
    }
    return -1;
}

int32_t C_ChooseTableScreen::iSortColumnSlot() const {
    // Slots count from 1: 總分 is 1 and 漲跌幅 is 8. A name outside the table, or none, gives 0.
    for (size_t i = 0; i < sizeof kChooseColumns / sizeof kChooseColumns[0]; ++i)
        if (m_sSortColumn == kChooseColumns[i].pszBinding) return static_cast<int32_t>(i) + 1;
    return 0;
}

bool C_ChooseTableScreen::bAskDateRange(int32_t& iStartDay, int32_t& iEndDay) {
    // The answer goes into locals first, so a cancelled question leaves the caller's days
    // unchanged.
    int32_t a = 0, b = 0;
    if (!bChooseDateRange(a, b, m_iKind)) return false;
    iStartDay = a;
    iEndDay = b;
    return true;
}

void C_ChooseTableScreen::vOnTitleLabelHover(bool bOver) {
    m_tTitle.vSetTextColor(bOver ? 1 : 15);
    m_tTitle.vSetBkColor(bOver ? 7 : 1);
    m_tTitle.vDraw();
}

void C_ChooseTableScreen::vOnTitleLabelClick() {
    // A click is sent on as a Tab key event, so mouse and keyboard share one way of switching the
    // display mode.
    N_GUI::T_GuiEvent k{};
    k.iKind = N_GUI::GUI_EVENT_KEY;
    k.iCode = KEY_TAB;
    iHandleKey(k);
}

void C_ChooseTableScreen::vTitleHoverThunk(void* p, N_GUI::T_GuiEvent* ev) {
    static_cast<C_ChooseTableScreen*>(p)->vOnTitleLabelHover(ev->cState != 0);
}

void C_ChooseTableScreen::vTitleClickThunk(void* p, N_GUI::T_GuiEvent*) {
    static_cast<C_ChooseTableScreen*>(p)->vOnTitleLabelClick();
}

bool C_ChooseTableScreen::bTableKey(N_GUI::T_GuiEvent& ev, int32_t& iResult) {
    // Returning true means the key is dealt with here, and iResult then keeps the screen running.
    // The keys listed without an action are claimed this way too.
    iResult = STAT_STAY;
    switch (ev.iCode) {
    case KEY_TAB:
        // The other display mode, in the same order.
        m_tData.m_bShowValues = !m_tData.m_bShowValues;
        vRedraw();
        vBroadcastLink();
        return true;
    case KEY_SPACE:
        vSendListToShuttle();
        m_aGrid[0].vDraw();
        return true;
    case KEY_LEFT:
    case KEY_RIGHT: vSendToGrids(KEY_CTRL | ev.iCode); return true;
    // No subtotal, printout, fill toggle or recompute.
    case KEY_INS:
    case KEY_CTRL | 'P':
    case KEY_ALT | 'P':
    case KEY_CTRL | KEY_ALT | 'R': return true;
    default: return false;
    }
}

void C_ChooseTableScreen::sBuildMenu(std::string& sText) const {
    using namespace N_StatRows;
    static const N_Frame::T_HelpMenuRow kRows[] = {
        kEsc, kDayChart, kMinuteChart, kAddSelf, kDate,
        oStatMenuRow("TAB", "資料型態切換"),
        kSort, kSortLeft, kSortRight, kFirst, kLast, kQuery,
    };
    sText = N_Frame::sHelpMenuText(kRows, false);
}

// ---- the entry ---------------------------------------------------------------

int32_t iChooseTableMain(T_StatTableContext& tContext) {
    // The shared way out for a cancel, a failure or an empty result: the navigator goes back to
    // list type 1 before the start screen's code is returned.
    auto vLeave = [&] {
        if (tContext.pNavigator) tContext.pNavigator->iSetListType(1);
        return SCREEN_START;
    };
    const int iMenu = N_Frame::iMenuListedOtc();
    if (iMenu != 'A' && iMenu != 'B') return vLeave();
    const int iKind = iMenu == 'A' ? 0 : 1;
    int32_t iStart = 0, iEnd = 0;
    std::unique_ptr<C_ChooseTableScreen> pScreen;
    std::vector<T_ChooseTableRecord> vArray;
    for (;;) {
        C_TABLE_FILE_CHOOSE tFile(iKind);
        if (!bChooseDateRange(iStart, iEnd, iKind)) return vLeave();
        // The old screen is destroyed before its successor is built; make_unique alone would have
        // both alive for a moment.
        pScreen.reset();
        pScreen = std::make_unique<C_ChooseTableScreen>();
        pScreen->m_pTableFile = &tFile;
        try {
            // A negative count becomes 0 here; cast straight to size_t, -1 would ask for an
            // enormous array.
            vArray.assign(static_cast<size_t>(std::max<int32_t>(iGetOldKindCount(iKind), 0)), T_ChooseTableRecord{});
        } catch (const std::bad_alloc&) {
            vShowErrorMessage(1, "", 0);
            iWaitKey();
            return vLeave();
        }
        T_ResultArray tArray = T_ResultArray::tOf(vArray);
        const int iCount = tFile.iGetResults(iStart, iEnd, tArray);
        iBugOut(0, "[籌碼排行榜] 種類%d 筆數%d", iKind, iCount);
        if (iCount <= 0) return vLeave();
        if (!pScreen->bSetData(iCount, vArray.data(), iKind)) return vLeave();
        std::string sStart, sEnd;
        N_Frame::sFormatRocDate(iStart, sStart);
        N_Frame::sFormatRocDate(iEnd, sEnd);
        if (!pScreen->bShowChoose(&tContext, sStart, sEnd)) return vLeave();
        const int32_t r = pScreen->iRunChoose();
        // tFile ends with this pass of the loop while the screen lives on into the next, so the
        // pointer must not outlast it.
        pScreen->m_pTableFile = nullptr;
        if (r == STAT_CHART_EXIT) {
            pScreen.reset();
            if (tContext.pNavigator) tContext.pNavigator->iSetListType(1);
            return tContext.iScreenCode;
        }
        if (r == STAT_NEW_RANGE) {
            iStart = tContext.iStartDay;
            iEnd = tContext.iEndDay;
        } else {
            // Other results also lead back to the date question, with the days cleared. The loop
            // is left by cancelling there, by a failure or empty result, or through a chart.
            iStart = iEnd = 0;
        }
    }
}

void vRegisterChooseTableScreen() { vRegisterStatTableEntry("iBrokerInstitutionalTable", &iChooseTableMain); }

}  // namespace N_StatTable
