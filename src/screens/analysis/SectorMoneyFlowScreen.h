#pragma once
// Screen 152, the sector money flow (類股資金分佈): for every sector of the
// listed market its share of the market's lots and turnover, for one
// window (one or five minutes) or accumulated since the open, as one column
// of two bars per sector; ENTER opens the chart of one sector's shares
// through the day. The selection lives in RT_KIND.DAT, kind.dat and
// curpos.dat of the window's task folder.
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

namespace N_Analysis {

// One kind of the sector-index kernel as the screen reads it: its tick
// interface's lots ("總成交張數") and turnover ("成交量", thousandths of 億)
// at a tick. A position outside 0..count − 1 reads 0.
class I_SectorFlowSector {
public:
    virtual ~I_SectorFlowSector() = default;
    // The commodity's code ("1000" for the market index itself).
    virtual std::string sCode() = 0;
    // The tick fields "代碼" and "名稱".
    virtual std::string sTickCode() = 0;
    virtual std::string sName() = 0;
    // The tick count (the tick set's refresh) and whether ticks came since the last look.
    virtual int iRefresh() = 0;
    virtual bool bHasNewTicks() = 0;
    virtual void vBeginRead() = 0;
    virtual void vEndRead() = 0;
    virtual int32_t iLots(int iTick) = 0;
    virtual int32_t iTurnover(int iTick) = 0;
    virtual void vBackFill(bool bForced) = 0;
};

// The kinds of group 2 ("STKTYPE") of "大盤類股" and their commodities.
class I_SectorFlowFeed {
public:
    virtual ~I_SectorFlowFeed() = default;
    // Code and name of every kind, in kernel order; false without the list.
    virtual bool bGetKinds(std::vector<std::pair<std::string, std::string>>& vOut) = 0;
    // The commodity of a kind's code with its three tick streams opened;
    // null when it cannot be built.
    virtual std::unique_ptr<I_SectorFlowSector> pOpen(const std::string& sCode, const std::string& sName) = 0;
};

I_SectorFlowFeed& rSectorFlowFeed();
// Null restores the kernels.
void vSetSectorFlowFeed(I_SectorFlowFeed* p);

// The process-wide back-fill pass counter (shared by every window); tests reset it.
void vResetSectorFlowProcessFlags();

#pragma pack(push, 1)
// RT_KIND.DAT: layout mode, view, first and selected sector.
struct T_SectorFlowState {
    int8_t cFrameMode = 15;
    int32_t iView = 1;
    int32_t iFirst = 0;
    int32_t iSelected = 0;
};
static_assert(sizeof(T_SectorFlowState) == 13);
#pragma pack(pop)

class C_SectorMoneyFlowScreen {
public:
    static constexpr const char* kStateFile = "RT_KIND.DAT";
    static constexpr const char* kViewFile = "kind.dat";
    static constexpr const char* kCursorFile = "curpos.dat";
    static constexpr int kSeries = 271;

    C_SectorMoneyFlowScreen();
    ~C_SectorMoneyFlowScreen();
    C_SectorMoneyFlowScreen(const C_SectorMoneyFlowScreen&) = delete;
    C_SectorMoneyFlowScreen& operator=(const C_SectorMoneyFlowScreen&) = delete;

    // ---- data and computation
    void vResetSectorMoneyFlow();
    bool bInitSectorMoneyFlow(C_SHUTTLE* pShuttle);
    void vComputeSectorFlows();
    void vComputeDetailWindow();
    void vUpdateSectorMoneyFlow();
    // Traces whether summed lots are there, when that changes.
    void vTraceFedState();
    int iSectorCount() const { return static_cast<int>(m_vSectors.size()); }
    I_SectorFlowSector* pSector(int s) const;
    bool bIsElectronicsSector(int s) const;
    // 5 in the five-minute views (0 and 1), else 1.
    int iStep() const { return m_byView == 0 || m_byView == 1 ? 5 : 1; }
    bool bFiveMinutes() const { return iStep() == 5; }
    // A sector's available windows in the current unit: min(count, trading minutes), ⌈/5⌉ in five minutes.
    int iAvailableWindows(int s) const;
    int iNewestWindow() const;  // over all sectors
    // Whole-percent shares (0 without a sum).
    int iLotsShare(int s) const;
    int iTurnoverShare(int s) const;
    static std::string sBarShareText(float f);   // "%4.1f"
    static std::string sInfoShareText(float f);  // "(%5.2f%%)"
    float fLotsShare(int s) const;
    float fTurnoverShare(int s) const;
    int64_t lElectronicsTurnover() const;
    static const char* pszViewTitle(int iView);
    // "%2d:%02d" of a window number in the current unit.
    std::string sWindowTime(int n) const;

    // ---- state files
    void vReadCursorFile();
    void vWriteCursorFile();
    void vReadViewFile();
    void vWriteViewFile();
    void vReadStateFile();
    void vSaveState();

    // ---- screen
    int iRun();
    int iHandleKey(int k);
    int iOverviewKey(int k);
    // iOverviewKey's groups; each answers kKeyNotTaken for a key not its own.
    int iOnViewKey(int k);
    int iOnMouseKey(int k);
    int iOnScreenKey(int k);
    int iOnServiceKey(int k);
    int iDetailKey(int k);
    void vMoveSelection(int iDelta);
    std::string sMenuText() const;
    int iVisibleColumns() const;
    int iColumnLeft(int c) const;
    int iColumnAt(int x, int y) const;  // -1 outside the label row
    void vLayout();
    void vDrawOverviewFrame();
    void vRedrawOverview();
    void vDrawColumn(int c, bool bSelected);
    void vDrawSelectedInfo();
    void vDrawTitle();

    // ---- detail chart
    void vOpenDetail();
    int iLeaveDetail();
    void vLayoutDetailChart();
    void vDrawDetailFrame();
    void vDrawDetailInfo();
    void vDrawDetailChart();
    void vToggleDetailCursor();
    void vFullDetailRedraw();
    int xDetail(int i) const;
    int iDetailUnitLimit() const;  // S or S / 5

    // ---- members (data)
    C_SHUTTLE* m_pShuttle = nullptr;
    std::vector<std::unique_ptr<I_SectorFlowSector>> m_vCommodities;  // every kind
    std::vector<I_SectorFlowSector*> m_vSectors;                      // shown, "1000" skipped
    uint8_t m_byView = 1, m_bySavedView = 1;
    int m_iDetail = 0;
    int m_iTime = 0;  // n
    int m_iLatestWindow = 0, m_iAvailableWindows = 0;
    int m_iFirst = 0, m_iSelected = 0;
    std::vector<int32_t> m_vA, m_vB;
    int32_t m_iMaxA = 0, m_iMaxB = 0;
    int64_t m_lSumA = 0, m_lSumB = 0;
    int m_iScale = 0;
    std::array<float, kSeries> m_afTurnoverShare{}, m_afLotsShare{};
    float m_fTurnoverMax = 1.0f, m_fTurnoverMin = 9999.0f, m_fLotsMax = 1.0f, m_fLotsMin = 10000.0f;
    int32_t m_iCursorTurnover = 0, m_iCursorLots = 0;
    float m_fCumTurnover = 0, m_fCumLots = 0, m_fMarketTurnover = 0, m_fMarketLots = 0, m_fWindowLotsShare = 0;
    int m_iDetailUnit = 1;  // 1 one minute, 0 five minutes
    int m_iCursor = 1;      // P
    int m_bCursorMoved = 0, m_bForceRefresh = 1, m_iLastDrawnWindow = 0;
    uint32_t m_dwNextBackFill = 0, m_dwLastBackFill = 0;
    bool m_bRedrawRequest = false;
    int m_iFedTraced = -1;  // 1 when summed lots were there at the last trace

    // ---- members (screen)
    std::unique_ptr<N_Frame::C_ScreenFrame> m_pFrame;
    N_Frame::T_LogoBox m_tLogo;
    T_SectorFlowState m_tState, m_tStateRead;
    bool m_bStateRead = false;
    int m_iMouseX = 0, m_iMouseY = 0;
    int m_iX0 = 0, m_iX1 = 0, m_iD = 0, m_iYBottom = 0, m_iYl = 0, m_iYb = 0, m_iYt = 0;
    // Detail layout.
    int m_iLeft = 0, m_iRight = 0, m_iTop = 0, m_iBottom = 0, m_iSplit = 0;
    float m_fPx = 0;
};

// The entry of screen code 152: the next screen code, 144 when the screen cannot start.
int iSectorMoneyFlowScreen(C_SHUTTLE* pShuttle);
// Registers "iSectorMoneyFlow" (code 152) with the dispatcher.
void vRegisterSectorMoneyFlowScreen();

}  // namespace N_Analysis
