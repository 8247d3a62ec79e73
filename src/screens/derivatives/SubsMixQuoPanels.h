#pragma once
// The two panels under the warrant comprehensive quote grid: the facts of
// the warrant at the cursor from the warrant list (C_SUBSBasicInfo), and
// its intraday tick chart with its underlying on one scale, a readout of
// the tick under the chart cursor and, for a warrant, a list of both
// quotes (C_SUBSTickChart). T_CommodityBinding ties a panel to one
// commodity and formats its cells.
#include "foundation/SharePtr.h"
#include "gui/Control.h"
#include "gui/Lable.h"
#include "gui/ListBox.h"
#include "kernel/CurStatus.h"
#include "kernel/Tick.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_Commodity;
namespace N_APKernel::N_Interface {
class I_CurStatus;
class I_Tick;
}  // namespace N_APKernel::N_Interface
namespace N_ChartGUI {
class C_NTickChart;
}

namespace N_SUBS_MixQuo {

// The table of SUBSQuo.set that holds the chart panel's price scale.
constexpr const char* kSubsQuoSettingFile = "SUBSQuo.set";
constexpr const char* kTickChartTable = "Tick走勢圖設定";

// A panel's row height for the screen's main font size: 16, 20, 24 or 32.
int32_t iPanelRowHeight(int32_t iFontSize);

struct T_CommodityBinding {
    T_CommodityBinding();
    ~T_CommodityBinding();
    T_CommodityBinding(const T_CommodityBinding&) = delete;
    T_CommodityBinding& operator=(const T_CommodityBinding&) = delete;

    // False, the binding unchanged, for a null or invalid commodity; else
    // binds it (not owned) and looks its fields up.
    bool bBind(C_Commodity* p);
    // An int field by index; 0 without a pointer, handle, data or index.
    int32_t iGetInt(int32_t iIndex) const;
    // Whether the trade price changed since the last test.
    bool bTradeChanged();
    // One tick's time, price and volume (0 for a missing field); false
    // when there is no such tick.
    bool bReadTick(int32_t iTick, int32_t& iTime, int32_t& iPrice, int32_t& iVolume);

    // The price with compact decimals and its colour against the reference.
    std::string sFormatPrice(int32_t iValue, int32_t& iColor) const;
    // The price with the limit highlighting; 0 gives an empty cell.
    void vFormatLimitPriceCell(int32_t iValue, std::string& sText, int32_t& iColor, int32_t& iBack) const;
    // "hh:mm:ss": seconds of the day as they are; seconds since 1970 (UTC) eight hours behind.
    static void vFormatTimeCell(int32_t iTime, std::string& sText, int32_t& iColor, int32_t& iBack);
    static void vFormatIntCell(int32_t iValue, std::string& sText, int32_t& iColor, int32_t& iBack);

    C_Commodity* commodity = nullptr;
    bool bInterface = false;
    N_System::N_Memory::C_SharePtr<N_APKernel::N_Interface::I_CurStatus> curStatusPtr;
    N_ApKernel::C_CurStatus curStatus;
    N_System::N_Memory::C_SharePtr<N_APKernel::N_Interface::I_Tick> tickPtr;
    N_ApKernel::C_Tick tick;
    int32_t iDecimalsIdx = -1, iRefIdx = -1, iLimitUpIdx = -1, iLimitDownIdx = -1, iTradeIdx = -1;
    int32_t iTickTimeIdx = -1, iTickPriceIdx = -1, iTickVolumeIdx = -1;

private:
    void vReset();
};

struct T_InfoEntry {
    std::string name;
    std::string value = "------";
    int32_t nameColor = 14;
    int32_t valueColor = 15;
    int32_t nameBack = 0;
    int32_t valueBack = 0;
};

struct T_LabelPair {
    N_GUI::N_Controls::C_Lable oName;
    N_GUI::N_Controls::C_Lable oValue;
};

class C_SUBSBasicInfo : public N_GUI::C_Control {
public:
    C_SUBSBasicInfo();
    ~C_SUBSBasicInfo() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;

    // Refreshes the entry values from the warrant list for the bound commodity.
    void vRefreshFacts();
    // True when the panel is to be redrawn.
    bool bScroll(int32_t d);
    // The entry of that name; null (traced) when there is none.
    T_InfoEntry* pFindEntry(const std::string& sName, int iLine);

    T_CommodityBinding binding;
    std::vector<T_InfoEntry> m_vEntries;
    std::vector<std::unique_ptr<T_LabelPair>> m_vRows;
    int32_t m_iRowHeight = 16;
    int32_t m_iFirst = 0;

private:
    static void vOnFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnRightButton(void* pData, N_GUI::T_GuiEvent* pEvent);
    void vDrawFrame(int32_t iColor);
};

// The back-fill requests of the chart panel (tests record them): kind 0
// every stream of an interface commodity, 1 by key.
using PFN_SubsBackFill = void (*)(int iKind, const C_Commodity& rCommodity, bool bForced);
void vSetSubsBackFillHook(PFN_SubsBackFill pfn);
// The popup menu of the chart panel: the chosen key code, 0 for none
// (tests answer it; null runs the menu).
using PFN_SubsPopMenu = int32_t (*)(const std::string& sText);
void vSetSubsPopMenuHook(PFN_SubsPopMenu pfn);

class C_SUBSTickChart : public N_GUI::C_Control {
public:
    static constexpr int32_t kTimerMs = 333;
    static constexpr uint32_t kFirstBackFillMs = 1000;
    static constexpr uint32_t kBackFillMs = 60000;

    C_SUBSTickChart();
    ~C_SUBSTickChart() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;

    void vSetCommodity(C_Commodity* pCommodity);
    void vLoadScaleSetting();
    void vSaveScaleSetting();
    // One pass of the 333 ms timer.
    void vOnTimer();
    void vCursorReadout();
    void vUpdateQuoteList(bool bFull);
    // The back-fill window test: the tick count lies outside [start, end]
    // (with end < start, strictly between end and start).
    bool bBackFillDue(uint32_t dwNow) const;
    static std::string sMenuText();

    int32_t m_iOuterX = 0, m_iOuterY = 0, m_iOuterW = 0, m_iOuterH = 0;
    N_GUI::N_Controls::C_Lable m_oTitle, m_oTime, m_oPrice, m_oVolume, m_oMessage;
    N_GUI::N_Controls::C_ListBox m_oList;
    int32_t m_iListX = 0, m_iListY = 0, m_iListW = 0, m_iListH = 0;
    T_CommodityBinding m_tWarrant;
    T_CommodityBinding m_tUnderlying;
    std::unique_ptr<C_Commodity> m_pUnderlying;
    uint32_t m_dwBackFillStart = 0, m_dwBackFillEnd = 0;
    bool bActive = false;
    bool bWarrant = false;
    bool bLimitMode = false;
    bool bDomesticUnderlying = true;
    int32_t iLastCursor = -1;
    std::unique_ptr<N_ChartGUI::C_NTickChart> m_pChart;

private:
    static void vOnFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnRightButton(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vTimer(N_GUI::C_Control* pControl, N_GUI::T_GuiEvent* pEvent);
    void vConfigureChart();
    void vSetListNames();
    void vFillQuoteRows(T_CommodityBinding& b, int32_t r);
    void vFillForeignRows();
    void vBackFill(bool bForced);
    void vDrawFrame(int32_t iColor);
    void vSetScale();
    bool bShowing() const;
};

}  // namespace N_SUBS_MixQuo
