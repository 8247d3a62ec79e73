// The data of the market analysis screen: its state file, the five-minute
// series of the weighted index, the 5-second grid of the leading index, the
// detail window of its latest hour and the view the time scale shows of it,
// and the back-fill requests that keep both commodities complete.
#include "foundation/SmallHelpers.h"
#include "frame/LayoutScenario.h"
#include "frame/ScreenFrame.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "screens/analysis/MarketAnalysisScreen.h"
#include "shell/AppAccessors.h"

#include <algorithm>
#include <atomic>

namespace N_Analysis {

namespace {

constexpr int kMarketAnalysisDataDayStart = 30600;   // 08:30:00
constexpr int kCloseSlot = 48601;  // slots up to 13:30:00 are filled with 0

// Set until the first periodic back-fill of the program has been asked for.
std::atomic<bool> g_bMarketAnalysisDataFirstBackFill{true};

// Stores v low byte first in a[o] to a[o + 3], whatever the byte order of the machine: 300 goes in
// as 44, 1, 0, 0. The offset is not checked, so o + 3 must stay below kSize.
void vPut(std::array<uint8_t, T_MarketAnalysisState::kSize>& a, size_t o, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (size_t k = 0; k < 4; ++k) a[o + k] = static_cast<uint8_t>(u >> (8 * k));
}
// Reverse of vPut. Each byte is widened to uint32_t first, so the shift by 24 cannot run into the
// sign bit of an int.
int32_t iGet(const std::array<uint8_t, T_MarketAnalysisState::kSize>& a, size_t o) {
    uint32_t u = 0;
    for (size_t k = 0; k < 4; ++k) u |= static_cast<uint32_t>(a[o + k]) << (8 * k);
    return static_cast<int32_t>(u);
}

}  // namespace

void vResetMarketAnalysisProcessFlags() { g_bMarketAnalysisDataFirstBackFill.store(true); }

// Seven 4-byte integers at offsets 0 to 24, then the frame code at 28; tFromBytes must use the
// same offsets. a{} zeroes the rest, so equal states give equal arrays, which the comparison in
// vLeave depends on.
std::array<uint8_t, T_MarketAnalysisState::kSize> T_MarketAnalysisState::aBytes() const {
    std::array<uint8_t, kSize> a{};
    vPut(a, 0, iLevel);
    vPut(a, 4, iFirstSlot);
    vPut(a, 8, iShownSlots);
    vPut(a, 12, iStartTime);
    vPut(a, 16, iHigh);
    vPut(a, 20, iLow);
    vPut(a, 24, iCursorColour);
    a[28] = byFrameCode;
    return a;
}

T_MarketAnalysisState T_MarketAnalysisState::tFromBytes(const std::array<uint8_t, kSize>& a) {
    T_MarketAnalysisState t;
    t.iLevel = iGet(a, 0);
    t.iFirstSlot = iGet(a, 4);
    t.iShownSlots = iGet(a, 8);
    t.iStartTime = iGet(a, 12);
    t.iHigh = iGet(a, 16);
    t.iLow = iGet(a, 20);
    t.iCursorColour = iGet(a, 24);
    t.byFrameCode = a[28];
    return t;
}

C_MarketAnalysisScreen::C_MarketAnalysisScreen() : m_pFrame(std::make_unique<N_Frame::C_ScreenFrame>()) {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_dwLastBackFill = dwNow;
    m_dwNextBackFill = dwNow + 990;
    // Twelve 5-second slots to a minute: 270 trading minutes give (270 + 40) * 12 = 3720 slots for
    // the day axis.
    m_iDaySlots = (iTradingMinutes() + 40) * 12;
}

C_MarketAnalysisScreen::~C_MarketAnalysisScreen() { m_pShuttle = nullptr; }

int C_MarketAnalysisScreen::iTradingMinutes() const {
    const int m = iGetTradingMinutes();
    return m > 0 ? m : 270;
}

bool C_MarketAnalysisScreen::bStart(C_SHUTTLE* pShuttle) {
    m_pShuttle = pShuttle;
    std::array<uint8_t, T_MarketAnalysisState::kSize> a{};
    if (bReadTaskFileBlock(T_MarketAnalysisState::kFileName, a.data(), a.size())) {
        m_tState = T_MarketAnalysisState::tFromBytes(a);
    } else {
        m_tState = T_MarketAnalysisState();
        vWriteTaskFileBlock(T_MarketAnalysisState::kFileName, m_tState.aBytes().data(), T_MarketAnalysisState::kSize);
    }
    // Copied before the clamp, so a corrected level counts as a change and vLeave writes it back.
    m_tStateRead = m_tState;
    // A level outside 1-4 (a damaged file) would show more slots than the
    // window holds: it reads as the nearest level.
    m_tState.iLevel = std::clamp(m_tState.iLevel, 1, 4);
    if (pShuttle) pShuttle->m_CurStock.vSetMarketIndex(0);
    I_LeadIndicatorFeed& feed = rLeadIndicatorFeed();
    m_pIndex = feed.pOpenCommodity("1000");
    m_pLead = feed.pOpenCommodity("1000LI");
    if (!m_pIndex || !m_pLead) return false;
    m_pIndex->vBackFill(false);
    return true;
}

// Entry 0 is the reference price, so an open commodity without rows still gives one value, which
// vDrawDayChart reads. Then follows every fifth row, and the last row too if its number is no
// multiple of 5: 13 rows give the reference, rows 5 and 10, and row 12.
void C_MarketAnalysisScreen::vBuildIndexSeries() {
    m_vIndex.clear();
    if (!m_pIndex) return;
    const int n = std::min(m_pIndex->iRowCount(), 271);
    m_vIndex.push_back(m_pIndex->iStatus("參考價"));
    if (n <= 0) return;
    for (int j = 5; j <= n - 1; j += 5) m_vIndex.push_back(m_pIndex->iValue(j, "成交價"));
    if ((n - 1) % 5 != 0) m_vIndex.push_back(m_pIndex->iValue(n - 1, "成交價"));
}

// s is the time the next slot stands for. A row later than s first gets (t - s) / 5 filler slots:
// a first row at 30620 follows four zeros and lands in slot 4. A row with time 0, or one not later
// than s, simply takes the next slot.
void C_MarketAnalysisScreen::vBuildLeadSeries() {
    m_vLead.clear();
    if (m_pLead) {
        const int n = m_pLead->iRowCount();
        int s = kMarketAnalysisDataDayStart;
        for (int j = 0; j < n; ++j) {
            const int t = m_pLead->iValue(j, "時間"), v = m_pLead->iValue(j, "成交價");
            if (t == 0) {
                m_vLead.push_back(0);
            } else {
                if (t > s) {
                    for (int k = (t - s) / 5; k > 0; --k) {
                        // Up to 13:30:00 a gap stays 0, which the drawing code skips; after that
                        // the last slot is repeated.
                        m_vLead.push_back(s < kCloseSlot || m_vLead.empty() ? 0 : m_vLead.back());
                        s += 5;
                    }
                }
                m_vLead.push_back(v);
            }
            s += 5;
        }
    }
    if (m_vLead.empty()) m_vLead.push_back(m_pIndex ? m_pIndex->iStatus("參考價") : 0);
}

void C_MarketAnalysisScreen::vBuildDetailWindow() {
    m_vDetail.clear();
    const int c = static_cast<int>(m_vLead.size());
    m_iWindowSlots = 720;
    if (c == 0) {
        m_iDetailCount = m_iWindowHigh = m_iWindowLow = 0;
        m_iWindowStart = kMarketAnalysisDataDayStart;
        return;
    }
    const int L = m_iWindowSlots, iStep = std::max(L / 6, 1);
    // k is the first slot of the window, the smallest multiple of 120 that leaves at most 720
    // slots. With c = 1000, k = 399 / 120 * 120 = 360 and 640 slots remain. The start thus moves
    // by 120 slots at a time, not with each new one.
    const int k = c <= L ? 0 : (c - L + iStep - 1) / iStep * iStep;
    m_iDetailCount = c - k;
    m_iWindowStart = kMarketAnalysisDataDayStart + m_iSlotSeconds * k;
    // The first slot may be 0, meaning no price; the == 0 tests below let the first real price
    // replace it. Without any price both stay 0.
    m_iWindowHigh = m_iWindowLow = m_vLead[static_cast<size_t>(k)];
    m_vDetail.assign(m_vLead.begin() + k, m_vLead.end());
    for (int v : m_vDetail) {
        if (v == 0) continue;
        if (v >= m_iWindowHigh || m_iWindowHigh == 0) m_iWindowHigh = v;
        if (v <= m_iWindowLow || m_iWindowLow == 0) m_iWindowLow = v;
    }
}

void C_MarketAnalysisScreen::vComputeDetailView() {
    const int d = static_cast<int>(m_vDetail.size());
    if (d == 0) return;
    // Levels 1 to 4 show 720, 540, 360 and 180 slots. The view starts at the right end of the
    // window and steps back by S until its first slot is filled: level 4 with 300 slots goes 540,
    // 360, 180. Reading m_vDetail[f] relies on that f < d.
    const int L = m_iWindowSlots, S = (5 - m_tState.iLevel) * (L / 4);
    int f = L - S;
    while (f >= d && S > 0) f -= S;
    f = std::max(f, 0);
    m_tState.iShownSlots = S;
    m_tState.iFirstSlot = f;
    m_tState.iStartTime = f * m_iSlotSeconds + m_iWindowStart;
    int iHigh = m_vDetail[static_cast<size_t>(f)], iLow = iHigh;
    for (int i = f + 1; i < std::min(f + S, d); ++i) {
        const int v = m_vDetail[static_cast<size_t>(i)];
        if (v <= 0) continue;
        if (v > iHigh) iHigh = v;
        if (v < iLow || iLow < 1) iLow = v;
    }
    m_tState.iHigh = iHigh;
    m_tState.iLow = iLow;
}

// At either end of 1-4 nothing changes and the result is false. Otherwise bit 2 makes the next
// vRefreshCharts recompute and redraw the view.
bool C_MarketAnalysisScreen::bChangeLevel(int iStep) {
    const int iLevel = std::clamp(m_tState.iLevel + iStep, 1, 4);
    if (iLevel == m_tState.iLevel) return false;
    m_tState.iLevel = iLevel;
    m_byDetailFlags |= 2;
    return true;
}

void C_MarketAnalysisScreen::vPeriodicBackFill() {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (!N_Frame::bLightDue(dwNow, m_dwNextBackFill)) return;
    if (m_pIndex) m_pIndex->vBackFill(false);
    if (m_pLead) m_pLead->vBackFill(false);
    m_dwLastBackFill = dwNow;
    // exchange gives true once until vResetMarketAnalysisProcessFlags is called, so the first
    // request is followed by another after 7920 ms and later ones by 59400 ms.
    m_dwNextBackFill = dwNow + (g_bMarketAnalysisDataFirstBackFill.exchange(false) ? 7920u : 59400u);
}

void C_MarketAnalysisScreen::vForcedBackFill() {
    if (m_pIndex) m_pIndex->vBackFill(false);
    if (m_pLead) m_pLead->vBackFill(true);
}

void C_MarketAnalysisScreen::vWriteState() {
    vWriteTaskFileBlock(T_MarketAnalysisState::kFileName, m_tState.aBytes().data(), T_MarketAnalysisState::kSize);
}

// The comparison also covers the view fields vComputeDetailView fills, so a view that moved on
// causes a write too. With a layout reload pending the file is left as it is.
void C_MarketAnalysisScreen::vLeave() {
    if (N_Frame::bLayoutReloadPending()) return;
    if (m_tState.aBytes() != m_tStateRead.aBytes()) vWriteState();
}

}  // namespace N_Analysis
