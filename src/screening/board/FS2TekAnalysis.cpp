/*
 * Keeps one embedded chart screen, day or minute, behind a small pane interface. Drawing builds
 * the pane anew for the mode, commodity and rectangle then in force; a timer passes new data to
 * it, and keys go through it. Requests that concern the whole board are only recorded, as a leave
 * flag, a redraw flag and a next screen code that the owner reads. The mode is loaded on
 * construction and saved on destruction. After a switch of mode the old pane stays until the next
 * draw, but it gets no keys or live updates because its kind no longer matches.
 */
#include "screening/board/FS2TekAnalysis.h"

#include "chart/framework/ChartBox.h"
#include "chart/view/DayTekScreen.h"
#include "chart/view/MinTekScreen.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "foundation/AppFolders.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "gui/GuiEvent.h"
#include "kernel/Commodity.h"
#include "screening/board/FS2QuoSettings.h"
#include "shell/IniRef.h"
#include "shell/ScreenCodes.h"

namespace N_FS2MixQuo {

namespace {

constexpr int32_t kLiveUpdatePeriod = 50;
constexpr int32_t kFocusFrameColor = 12;
constexpr int32_t kFrameColor = 3;
// A chart screen's key routine may hand a key back a few times; more is a loop.
constexpr int kReplacedKeyLimit = 16;

// The day or minute chart screen with its view.
template <typename T_View, typename T_Screen>
class C_ChartScreenPane : public I_FS2TekPane {
public:
    C_ChartScreenPane(bool bDay, std::unique_ptr<T_View> pView, std::unique_ptr<T_Screen> pScreen)
        : m_bDay(bDay), m_pView(std::move(pView)), m_pScreen(std::move(pScreen)) {}
    ~C_ChartScreenPane() override {
        m_pScreen.reset();  // the screen works on the view until it goes
        m_pView.reset();
    }
    bool bIsDay() const override { return m_bDay; }
    bool bPrepare() override { return m_pScreen->bPrepare(); }
    void vLiveUpdate() override { m_pScreen->vLiveUpdate(); }
    int iOnKey(int* pKey, int* pNext, C_SHUTTLE& rNavigator) override {
        return m_pScreen->iOnKey(pKey, pNext, rNavigator);
    }

private:
    bool m_bDay;
    // Declared before the screen, so plain member destruction would also drop the screen first.
    std::unique_ptr<T_View> m_pView;
    std::unique_ptr<T_Screen> m_pScreen;
};

// The keys that may ask for the other chart: the panel switches instead.
bool bFS2TekChartKey(int iKey) {
    switch (iKey) {
    case KEY_CTRL | KEY_F1:
    case KEY_CTRL | KEY_F9:
    case KEY_CTRL | KEY_F10:
    case KEY_ALT | '-':
    case KEY_ALT | '=':
    case KEY_ALT | 'O':
    case KEY_ALT | 'P':
    case KEY_ALT | 'X':
    case KEY_ALT | 'Y':
    case KEY_ALT | KEY_F9:
    case MOUSE_LBUTTON_DBLCLK:
        return true;
    default:
        // The ten digits have consecutive codes, so one range covers Alt+0 to Alt+9.
        return iKey >= (KEY_ALT | '0') && iKey <= (KEY_ALT | '9');
    }
}

// These never reach the chart screen, so they change neither the flags nor the mode.
bool bFS2TekIgnoredKey(int iKey) {
    return iKey == 0 || iKey == KEY_PGUP || iKey == KEY_PGDN || iKey == (KEY_CTRL | KEY_TAB) ||
           iKey == MOUSE_WHEEL_UP || iKey == MOUSE_WHEEL_DOWN || iKey == MOUSE_MOVE;
}

void vFS2TekOnFrameEvent(void* pData, N_GUI::T_GuiEvent* pEvent) {
    auto* p = static_cast<C_FS2TekAnalysis*>(pData);
    // The focus notice says whether the focus came; the mouse events carry a
    // position in that place, so for them the frame stays as it is.
    if (pEvent->iCode == N_GUI::GUI_CODE_FOCUS)
        p->vDrawFrame(pEvent->cState != 0);
    else
        p->vDrawFrame(p->m_bFocus != 0);
}

void vFS2TekOnTimer(N_GUI::C_Control* pControl, N_GUI::T_GuiEvent*) {
    static_cast<C_FS2TekAnalysis*>(pControl)->vLiveUpdate();
}

}  // namespace

std::unique_ptr<I_FS2TekPane> pMakeChartScreenPane(bool bDay, C_IniRef& rTekIni, C_IniRef& rLineIni,
                                                   const C_Commodity& oCommodity, const T_BoxRect& rView) {
    if (bDay) {
        std::unique_ptr<C_DAY_TEK_VIEW> pView;
        // The call fills pView and returns the screen. It has its own statement because the move
        // of pView below must not happen before the view exists.
        auto pScreen = pCreateDayTekScreen(&rTekIni, &rLineIni, oCommodity, rView, pView);
        return std::make_unique<C_ChartScreenPane<C_DAY_TEK_VIEW, FO_DAY_TEK_SCREEN>>(true, std::move(pView),
                                                                                      std::move(pScreen));
    }
    std::unique_ptr<C_MIN5_TEK_VIEW> pView;
    auto pScreen = pCreateMin5TekScreen(&rTekIni, &rLineIni, oCommodity, rView, pView);
    return std::make_unique<C_ChartScreenPane<C_MIN5_TEK_VIEW, FO_MIN5_TEK_SCREEN>>(false, std::move(pView),
                                                                                    std::move(pScreen));
}

C_FS2TekAnalysis::C_FS2TekAnalysis(C_SHUTTLE* pNavigator, T_FS2TekPaneFactory fnFactory)
    : m_pNavigator(pNavigator), m_fnFactory(fnFactory ? std::move(fnFactory) : T_FS2TekPaneFactory(pMakeChartScreenPane)) {
    m_pTekIni = std::make_unique<C_IniRef>(sTaskFile("TEK.INI").c_str(), false);
    m_pLineIni = std::make_unique<C_IniRef>(sTaskFile("LINE.INI").c_str(), false);
    m_tMessage.vSetText(kNoCommodityText);
    m_tMessage.m_iHAlign = N_GUI::N_Controls::ALIGN_CENTER;
    m_tMessage.m_iVAlign = N_GUI::N_Controls::ALIGN_MIDDLE;
    bLoadMode();
    for (int32_t iCode : {int32_t{N_GUI::GUI_CODE_FOCUS}, int32_t{MOUSE_LBUTTON_DOWN}, int32_t{MOUSE_LBUTTON_DBLCLK},
                          int32_t{MOUSE_RBUTTON_DOWN}})
        vSetEventHandler(iCode, this, vFS2TekOnFrameEvent);
    vSetTimer(vFS2TekOnTimer, kLiveUpdatePeriod);
}

// The pane was built with references to both settings objects, so it is destroyed before them.
C_FS2TekAnalysis::~C_FS2TekAnalysis() {
    bSaveMode();
    m_pPane.reset();
    m_pLineIni.reset();
    m_pTekIni.reset();
}

// Outer x 100 and width 400 cover 100 to 499; the control gets 102 to 497, which leaves a border
// of 2 for the frame. An existing pane is not moved: it takes the new rectangle when vDraw
// rebuilds it.
void C_FS2TekAnalysis::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    m_iOuterX = x;
    m_iOuterY = y;
    m_iOuterWidth = iWidth;
    m_iOuterHeight = iHeight;
    N_GUI::C_Control::vSetRect(x + 2, y + 2, iWidth - 4, iHeight - 4);
    m_tMessage.vSetRect(x + 2, y + 2, iWidth - 4, iHeight - 4);
    m_tMessage.m_iHAlign = N_GUI::N_Controls::ALIGN_CENTER;
    m_tMessage.m_iVAlign = N_GUI::N_Controls::ALIGN_MIDDLE;
    m_tMessage.vSetText(kNoCommodityText);
}

// The bound flag needs a commodity as well as the caller's word. The pane still shows the previous
// commodity after this, so a draw has to follow.
void C_FS2TekAnalysis::vSetCommodity(const C_Commodity* pCommodity, bool bBound) {
    m_pCommodity = pCommodity;
    m_bBound = bBound && pCommodity ? 1 : 0;
}

// The frame lies outside the control's own rectangle, hence the full-screen view port while it is
// drawn; the caller's view settings are put back at the end. Two nested rectangles fill the border
// of 2.
void C_FS2TekAnalysis::vDrawFrame(bool bFocus) {
    T_ViewSettings v;
    vGetViewSettings(&v);
    ::vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    const int32_t iColor = bFocus ? kFocusFrameColor : kFrameColor;
    const int32_t x2 = m_iOuterX + m_iOuterWidth - 1, y2 = m_iOuterY + m_iOuterHeight - 1;
    vDrawRectangleColor(m_iOuterX, m_iOuterY, x2, y2, iColor);
    vDrawRectangleColor(m_iOuterX + 1, m_iOuterY + 1, x2 - 1, y2 - 1, iColor);
    N_GUI::vRestoreViewSettings(v);
}

void C_FS2TekAnalysis::vDraw() {
    vDrawFrame(m_bFocus != 0);
    if (!m_bBound) {
        m_pPane.reset();
        m_tMessage.vDraw();
        return;
    }
    vRebuildChart();
}

// The old pane goes first, so two chart screens never exist at once. A factory that returns null
// leaves the panel without a pane, which the key and timer paths check for.
void C_FS2TekAnalysis::vRebuildChart() {
    m_pPane.reset();
    if (!m_pCommodity) return;
    // Corners are inclusive: x 102 with width 396 ends at 497.
    const T_BoxRect tView{m_iX, m_iY, m_iX + m_iWidth - 1, m_iY + m_iHeight - 1};
    m_pPane = m_fnFactory(m_bDayMode != 0, *m_pTekIni, *m_pLineIni, *m_pCommodity, tView);
    if (m_pPane) m_pPane->bPrepare();
}

void C_FS2TekAnalysis::vLiveUpdate() {
    if (m_bBound && m_pPane && m_pPane->bIsDay() == (m_bDayMode != 0)) m_pPane->vLiveUpdate();
}

void C_FS2TekAnalysis::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    if (pEvent) vHandleKey(pEvent->iCode);
}

// F8 and F9 are taken before the chart sees them, each only in its own mode and with a pane of
// that mode. Other keys go to the pane first; the chart keys are then looked at once more, to turn
// a request to leave into a switch.
void C_FS2TekAnalysis::vHandleKey(int iKey) {
    if (!m_bBound || bFS2TekIgnoredKey(iKey)) return;
    const bool bPaneOfMode = m_pPane && m_pPane->bIsDay() == (m_bDayMode != 0);
    if (iKey == KEY_F8 && m_bDayMode && bPaneOfMode) {
        m_bLeave = 1;
        m_iNextScreen = SCREEN_DAY_CHART;
        return;
    }
    if (iKey == KEY_F9 && !m_bDayMode && bPaneOfMode) {
        m_bLeave = 1;
        m_iNextScreen = SCREEN_MINUTE_CHART;
        return;
    }
    if (bPaneOfMode && m_pNavigator) {
        int iCode = iKey;
        int r = m_pPane->iOnKey(&iCode, &m_iNextScreen, *m_pNavigator);
        // The pane may put another code into iCode and ask for a further round. After the first
        // call there are at most 16 more; if the result is still 1 then, the panel does not leave.
        for (int i = 0; r == 1 && i < kReplacedKeyLimit; ++i) r = m_pPane->iOnKey(&iCode, &m_iNextScreen, *m_pNavigator);
        m_bLeave = r == 2 ? 1 : 0;
    }
    // Tested on the key as it came in, not on the replaced code. A minute chart that asked for
    // SCREEN_DAY_CHART sets day mode here, and the leave request becomes a redraw. Any other next
    // screen leaves the mode alone.
    if (bFS2TekChartKey(iKey)) {
        m_bLeave = 0;
        m_bRedraw = 1;
        if (m_iNextScreen == SCREEN_DAY_CHART) m_bDayMode = 1;
        if (m_iNextScreen == SCREEN_MINUTE_CHART) m_bDayMode = 0;
    }
}

// Day is set before the file is read, so a missing table or a table without rows keeps it. With
// several rows the last one decides.
bool C_FS2TekAnalysis::bLoadMode() {
    m_bDayMode = 1;
    C_DataSet ds;
    bLoadFS2QuoFile(ds);
    C_DataSetTable* p = ds.pFindTable(kTekTable);
    if (!p || !p->pBody()) return false;
    const int iColumn = p->pBody()->iFindColumn(kTekColumn);
    for (int i = p->pBody()->iFirstRow(); i >= 0; i = p->pBody()->iNextRow(i))
        m_bDayMode = C_DataSetCell(p, iColumn, i).sGetString() == kTekDay ? 1 : 0;
    return true;
}

bool C_FS2TekAnalysis::bSaveMode() const {
    const bool bDay = m_bDayMode != 0;
    return bRewriteFS2QuoFile([bDay](C_DataSet& ds) {
        C_DataSetTable* p = ds.pTable(kTekTable);
        C_DataSetTableRef(p).bAddStringColumn(kTekColumn, "");
        // An empty table gets its first row here; otherwise the existing first row is overwritten.
        C_DataSetRow r = p->tBegin();
        if (!r.bIsValid()) r.vAppendRow();
        r.tGetCell(kTekColumn).vSetString(bDay ? kTekDay : kTekMinute);
    });
}

}  // namespace N_FS2MixQuo
