#pragma once
// The technical-analysis panel of the screened-stock board: the day or the
// minute chart of the board's current commodity inside a rectangle of the
// board, framed in 12 while it has the focus and in 3 without. Keys go to
// the embedded chart screen; the chart's own requests to change between
// the day and the minute chart become a switch inside the panel, and F8
// (day) or F9 (minute) ask the board to leave for the full chart screen.
//
// The choice of day or minute is kept per window in FS2Quo.set, table
// "技術分析設定", column "日分線設定": "日線" day, anything else ("分線")
// minute; day when nothing is stored.
#include "gui/Control.h"
#include "gui/Lable.h"

#include <cstdint>
#include <functional>
#include <memory>

class C_Commodity;
class C_IniRef;
class C_SHUTTLE;
struct T_BoxRect;

namespace N_FS2MixQuo {

inline constexpr const char* kTekTable = "技術分析設定";
inline constexpr const char* kTekColumn = "日分線設定";
inline constexpr const char* kTekDay = "日線";
inline constexpr const char* kTekMinute = "分線";
inline constexpr const char* kNoCommodityText = "該商品不存在";

// One chart pane: a day or minute chart screen with its view, both owned.
class I_FS2TekPane {
public:
    virtual ~I_FS2TekPane() = default;
    virtual bool bIsDay() const = 0;
    // Prepares the document and draws the chart.
    virtual bool bPrepare() = 0;
    // New data since the last look, drawn.
    virtual void vLiveUpdate() = 0;
    // The chart screen's key routine: 0 handled, 1 handle the key again,
    // 2 leave with *pNext.
    virtual int iOnKey(int* pKey, int* pNext, C_SHUTTLE& rNavigator) = 0;
};

// Builds the pane of a mode on the settings files, commodity and rectangle.
using T_FS2TekPaneFactory = std::function<std::unique_ptr<I_FS2TekPane>(
    bool bDay, C_IniRef& rTekIni, C_IniRef& rLineIni, const C_Commodity& oCommodity, const T_BoxRect& rView)>;
// The chart screens of the program: the day chart of screen 172 or the
// minute chart of screen 173 on the view.
std::unique_ptr<I_FS2TekPane> pMakeChartScreenPane(bool bDay, C_IniRef& rTekIni, C_IniRef& rLineIni,
                                                   const C_Commodity& oCommodity, const T_BoxRect& rView);

class C_FS2TekAnalysis : public N_GUI::C_Control {
public:
    // Loads the mode from FS2Quo.set and registers the frame handler and the
    // 50 ms live update. A null factory takes the program's chart screens.
    explicit C_FS2TekAnalysis(C_SHUTTLE* pNavigator, T_FS2TekPaneFactory fnFactory = nullptr);
    // Saves the mode (not while leaving or switching layouts).
    ~C_FS2TekAnalysis() override;
    C_FS2TekAnalysis(const C_FS2TekAnalysis&) = delete;
    C_FS2TekAnalysis& operator=(const C_FS2TekAnalysis&) = delete;

    // The outer rectangle; the control and the message take it inset by 2.
    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    // The frame, then the message without a bound commodity, else the chart
    // built anew.
    void vDraw() override;

    // What the owner sets when the current commodity changes (then draws).
    void vSetCommodity(const C_Commodity* pCommodity, bool bBound);
    void vHandleKey(int iKey);
    void vLiveUpdate();
    void vDrawFrame(bool bFocus);
    bool bLoadMode();
    bool bSaveMode() const;

    int32_t m_iOuterX = 0, m_iOuterY = 0, m_iOuterWidth = 0, m_iOuterHeight = 0;
    C_SHUTTLE* m_pNavigator;                  // not owned
    const C_Commodity* m_pCommodity = nullptr;  // not owned
    N_GUI::N_Controls::C_Lable m_tMessage;
    uint8_t m_bBound = 0;
    std::unique_ptr<C_IniRef> m_pTekIni;
    std::unique_ptr<C_IniRef> m_pLineIni;
    std::unique_ptr<I_FS2TekPane> m_pPane;
    int32_t m_iNextScreen = 0;
    uint8_t m_bDayMode = 1;
    uint8_t m_bLeave = 0;    // the board is asked to leave with m_iNextScreen
    uint8_t m_bRedraw = 0;   // the board is asked to lay out and redraw itself

private:
    void vRebuildChart();
    T_FS2TekPaneFactory m_fnFactory;
};

}  // namespace N_FS2MixQuo
