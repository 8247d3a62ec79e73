#pragma once
// Screen 147, the sector index trends (九/十九大類股走勢): a page of small
// cells, each one sector index with its change caption and either its
// day's trend over the base index (with volume bars on the 19-category
// pages) or its values, paged through the lists of RT_NINE.XML or the
// sector-kind kernel's groups. Layout and page mode live in RT_NINE.DAT.
#include "frame/ScreenHelpers.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_SHUTTLE;
namespace N_Frame {
class C_ScreenFrame;
}

namespace N_Overview {

// One commodity of a page: its current status by field name and its tick
// list ("成交價", "成交量"); a tick outside 0..count − 1 reads 0.
class I_SectorTrendCommodity {
public:
    virtual ~I_SectorTrendCommodity() = default;
    virtual std::string sCode() = 0;
    virtual std::string sName() = 0;
    virtual int32_t iStatus(const char* pszField) = 0;
    virtual bool bHasNewTicks() = 0;
    virtual void vLock() = 0;
    virtual void vUnlock() = 0;
    virtual int iTickCount() = 0;
    virtual int32_t iTick(int i, const char* pszField) = 0;
    virtual void vBackFill(bool bForced) = 0;
};

class I_SectorTrendFeed {
public:
    virtual ~I_SectorTrendFeed() = default;
    // The kind codes of a group of the sector-kind kernel (2 STKTYPE, 3 OTCTYPE, 4 TSEOTH).
    virtual bool bKindCodes(int iGroup, std::vector<std::string>& vOut) = 0;
    // Never null: a code that names nothing gives a commodity without data.
    virtual std::unique_ptr<I_SectorTrendCommodity> pOpen(const std::string& sCode) = 0;
};

I_SectorTrendFeed& rSectorTrendFeed();
void vSetSectorTrendFeed(I_SectorTrendFeed* p);  // null: the kernels

// The process-wide back-fill pass counter and the TV-mode memory; tests reset them.
void vResetSectorTrendProcessFlags();

class C_SectorTrendScreen {
public:
    static constexpr const char* kStateFile = "RT_NINE.DAT";
    static constexpr const char* kXmlFile = "RT_NINE.XML";
    enum E_List { L_STKTYPE = 0, L_OTCTYPE = 1, L_TSEOTH = 2 };

    C_SectorTrendScreen();
    ~C_SectorTrendScreen();
    C_SectorTrendScreen(const C_SectorTrendScreen&) = delete;
    C_SectorTrendScreen& operator=(const C_SectorTrendScreen&) = delete;

    // ---- pages
    bool bLoadSectorXml();
    bool bInit(C_SHUTTLE* pShuttle);
    void vLayout();
    void vComputeCommonRange();
    void vReset();
    int iMode() const { return m_abyState[2]; }
    static E_List eListOfMode(int iMode);
    static int iColumnsOfMode(int iMode) { return iMode == 0 || iMode == 3 ? 3 : 5; }
    static int iRowsOfMode(int iMode) { return iMode == 0 || iMode == 3 ? 3 : 4; }
    int iPageSize() const { return m_iCols * m_iRows; }
    // Algorithm 5: a cell's top and bottom values for a reference price.
    void vCellScale(int32_t iReference, int& iTop, int& iBottom) const;
    std::string sTitle() const;
    void vSaveState();

    // ---- cells
    int iPoints() const;
    float fPointWidth() const;
    int iCellLeft(int c) const;
    int iCellTop(int r) const;
    int x0(int c) const;
    int iChartTop(int r) const;
    int iChartBottom(int r) const;
    int iY(int r, float v, int iTop, int iBottom) const;
    void vDrawTitleAndGrid();
    void vDrawCellCaption(int r, int c, int i);
    void vDrawValues();
    void vDrawTrends();
    void vDrawVolumeBars();
    void vRedrawPage();
    std::string sCaptionText(int i, int* piColor) const;
    // Where a 5 x 4 cell's caption goes: the bytes of the name kept (its
    // first six, on a whole character) and the value's x, three glyphs in.
    struct T_CaptionPlace {
        size_t uNameBytes;
        int xValue;
    };
    static T_CaptionPlace tCaptionPlace(const std::string& sName, int iCellLeft, int fs);

    // ---- loop
    int iRun();
    void vIdle();
    void vRefresh();
    // Sectors whose commodity holds ticks: what the trend cells have to draw.
    int iTradedSectors() const;
    int iHandleKey(int k);
    // Its groups; each answers kKeyNotTaken for a key not its own.
    int iOnScreenKey(int k);
    int iOnViewKey(int k);
    int iOnServiceKey(int k);
    std::string sMenuText() const;

    // ---- members
    C_SHUTTLE* m_pShuttle = nullptr;
    std::array<std::vector<std::string>, 3> m_avCodes;
    std::vector<std::unique_ptr<I_SectorTrendCommodity>> m_vCommodities;
    std::vector<bool> m_vChanged;
    std::unique_ptr<I_SectorTrendCommodity> m_pBase;
    int m_iCount = 0, m_iFirst = 0, m_iPages = 0;
    int m_iCols = 5, m_iRows = 4, m_iCellW = 0, m_iCellH = 0, m_iGridTop = 0, m_iGridBottom = 0;
    bool m_bOneMinute = false, m_bValues = false, m_bFullRedraw = true, m_bTv = false;
    int m_iHighestRise = 0, m_iDeepestFall = 0;
    uint8_t m_abyState[3] = {0, 15, 1};
    uint8_t m_abyStateRead[3] = {0, 15, 1};
    uint32_t m_dwRefreshLast = 0, m_dwRefreshNext = 0, m_dwNextBackFill = 0;
    int m_iTradedTraced = 0;
    std::unique_ptr<N_Frame::C_ScreenFrame> m_pFrame;
    N_Frame::T_LogoBox m_tLogo;
    int m_iMouseX = 0, m_iMouseY = 0;
};

// The entry of screen code 147: the next screen code, 144 by default.
int iSectorTrendScreen(C_SHUTTLE* pShuttle);
// Registers "iSectorTrend" (code 147) with the dispatcher.
void vRegisterSectorTrendScreen();

}  // namespace N_Overview
