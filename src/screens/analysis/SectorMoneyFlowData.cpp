// The sector money flow's data: the sector set built from the kind list,
// the state it restores, and the overview's window values, the detail
// series and the cursor window computed from the sectors' cumulative lots
// and turnover (tick i is the end of trading minute i + 1).
#include "screens/analysis/SectorMoneyFlowScreen.h"

#include "foundation/BugOut.h"
#include "foundation/SmallHelpers.h"
#include "foundation/StockInfoKeys.h"
#include "frame/LayoutScenario.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "shell/AppAccessors.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace N_Analysis {

namespace {

// delta(x, y): max(x − y, 0) when both ends have a value, else 0.
int32_t iDelta(int32_t x, int32_t y) { return x > 0 && y > 0 ? std::max(x - y, 0) : 0; }

// A zero or negative count from the app becomes 270 minutes, so the caps built on this value stay
// positive.
int iSectorMoneyFlowDataTradingMinutes() {
    const int n = iGetTradingMinutes();
    return n > 0 ? n : 270;
}

}  // namespace

// Views 0 and 1 are the five-minute ones, cumulative and per window; 2 and 3 are the one-minute
// pair. The default branch gives a view number outside 0..3 the title of view 1, the same fallback
// the file readers apply.
const char* C_SectorMoneyFlowScreen::pszViewTitle(int iView) {
    switch (iView) {
    case 0: return "類 股 資 金 分 佈 (五分鐘累計值)";
    case 2: return "類 股 資 金 分 佈 (一分鐘累計值)";
    case 3: return "類 股 資 金 分 佈 (一分鐘值)";
    default: return "類 股 資 金 分 佈 (五分鐘值)";
    }
}

// m_vSectors holds plain pointers into the objects that m_vCommodities owns, so the pointer list
// is emptied before its owners are destroyed.
void C_SectorMoneyFlowScreen::vResetSectorMoneyFlow() {
    m_vSectors.clear();
    m_vCommodities.clear();
    m_iFirst = m_iSelected = 0;
    m_iTime = m_iLatestWindow = m_iAvailableWindows = 0;
    m_bRedrawRequest = false;
    m_iMaxA = m_iMaxB = 0;
    m_lSumA = m_lSumB = 0;
    m_iScale = 0;
    m_byView = 1;
    m_tState.cFrameMode = 15;
    m_iDetail = 0;
    m_iCursor = 1;
    m_bForceRefresh = 1;
    m_dwNextBackFill = N_Platform::dwGetTickCount() + 9900;
    m_afTurnoverShare.fill(0.0f);
    m_afLotsShare.fill(0.0f);
    // 1.0 and 9999.0 are starting bounds, not shares: the first real share lowers the minimum, and
    // vComputeSectorFlows later tests for these same values to see whether a bound was ever moved.
    m_fTurnoverMax = m_fLotsMax = 1.0f;
    m_fTurnoverMin = m_fLotsMin = 9999.0f;
}

// Returns null outside 0..count − 1. The pointer is borrowed from m_vCommodities and is valid
// until vResetSectorMoneyFlow clears that list. Loops bounded by iSectorCount() use the result
// without a null test.
I_SectorFlowSector* C_SectorMoneyFlowScreen::pSector(int s) const {
    return s >= 0 && s < iSectorCount() ? m_vSectors[static_cast<size_t>(s)] : nullptr;
}

// Matches the sector's tick code, not its kind code, against a fixed list of eight. The result
// picks the first selection at start-up and the sectors summed by lElectronicsTurnover.
bool C_SectorMoneyFlowScreen::bIsElectronicsSector(int s) const {
    I_SectorFlowSector* p = pSector(s);
    if (!p) return false;
    static const char* const kCodes[] = {"M_010335", "M_010336", "M_010337", "M_010338",
                                         "M_010339", "M_010340", "M_010341", "M_010342"};
    const std::string sCode = p->sTickCode();
    for (const char* psz : kCodes)
        if (sCode == psz) return true;
    return false;
}

// Refreshes the sector and caps its tick count at the trading day. In five-minute views the
// division rounds up, so a window still being filled counts: 7 ticks give (7 + 4) / 5 = 2 windows.
int C_SectorMoneyFlowScreen::iAvailableWindows(int s) const {
    I_SectorFlowSector* p = pSector(s);
    if (!p) return 0;
    const int n = std::min(p->iRefresh(), iSectorMoneyFlowDataTradingMinutes());
    return bFiveMinutes() ? (n + 4) / 5 : n;
}

// The sector that is furthest ahead decides the newest window; sectors that lag do not hold it
// back. With no sectors the result is 0.
int C_SectorMoneyFlowScreen::iNewestWindow() const {
    int n = 0;
    for (int s = 0; s < iSectorCount(); ++s) n = std::max(n, iAvailableWindows(s));
    return n;
}

// The cursor and view files are read before the sector count is known, so their raw positions are
// checked only after the sectors are open. Returns false when the kind list cannot be read or
// yields no sector.
bool C_SectorMoneyFlowScreen::bInitSectorMoneyFlow(C_SHUTTLE* pShuttle) {
    m_pShuttle = pShuttle;
    vReadCursorFile();
    vReadViewFile();
    std::vector<std::pair<std::string, std::string>> vKinds;
    if (!rSectorFlowFeed().bGetKinds(vKinds)) {
        iBugOut(0, "[類股資金分佈] 無類股清單");
        return false;
    }
    int iMostTicks = 0;
    for (const auto& [sCode, sName] : vKinds) {
        std::unique_ptr<I_SectorFlowSector> p = rSectorFlowFeed().pOpen(sCode, sName);
        if (!p) continue;
        // The market index is kept open in m_vCommodities, where it still gets its back fill, but
        // it stays out of m_vSectors. Counted there, it would enter the market sums next to the
        // sectors.
        if (p->sCode() != "1000") {
            // The raw pointer stays good after the move below, because moving a unique_ptr changes
            // the owner and not the address of the object.
            m_vSectors.push_back(p.get());
            iMostTicks = std::max(iMostTicks, p->iRefresh());
        }
        m_vCommodities.push_back(std::move(p));
    }
    // A list of the market index alone leaves no sector: the screen cannot run.
    if (m_vSectors.empty()) {
        iBugOut(0, "[類股資金分佈] 類股清單無類股");
        return false;
    }
    const int n = iSectorCount();
    // The first electronics sector found replaces the selection read from the cursor file; that
    // file's selection survives only when the list has no such sector. A valid state file can
    // replace it once more further down.
    for (int s = 0; s < n; ++s)
        if (bIsElectronicsSector(s)) {
            m_iSelected = s;
            break;
        }
    // Values from the files outside 0..count − 1 (negative ones too) become 0.
    if (m_iFirst < 0 || m_iFirst >= n) m_iFirst = 0;
    if (m_iSelected < 0 || m_iSelected >= n) m_iSelected = 0;
    for (auto it = m_vCommodities.rbegin(); it != m_vCommodities.rend(); ++it) (*it)->vBackFill(false);
    // One value for each sector, indexed like m_vSectors. The share and drawing methods index
    // these arrays by sector number, so their size must follow the sector count.
    m_vA.assign(static_cast<size_t>(n), 0);
    m_vB.assign(static_cast<size_t>(n), 0);
    vLayout();
    vReadStateFile();
    // The screen opens on the newest window of the longest series. With 123 ticks that is window
    // (123 + 4) / 5 = 25 in a five-minute view and 123 in a one-minute view; with no ticks it is
    // 0.
    const int h = std::min(iMostTicks, iSectorMoneyFlowDataTradingMinutes());
    m_iTime = bFiveMinutes() ? (h + 4) / 5 : h;
    iBugOut(0, bFiveMinutes() ? "init_5分鐘" : "init_1分鐘");
    if (m_pShuttle) {
        T_CommodityLocator t;
        t.vSetMarketIndex(0);
        m_pShuttle->iSetCurStockKey(t);
    }
    return true;
}

// Works in one of two modes. With m_iDetail set it fills the selected sector's share series and
// their bounds; otherwise it fills m_vA (lots) and m_vB (turnover) for window m_iTime, with their
// sums, maxima and the bar scale. The overview values are left untouched in detail mode.
void C_SectorMoneyFlowScreen::vComputeSectorFlows() {
    if (m_iDetail) {
        // The detail series of the selected sector.
        vComputeDetailWindow();
        m_fTurnoverMax = m_fLotsMax = 1.0f;
        m_fTurnoverMin = 9999.0f;
        m_fLotsMin = 10000.0f;
        m_afTurnoverShare.fill(0.0f);
        m_afLotsShare.fill(0.0f);
        I_SectorFlowSector* pSel = pSector(m_iSelected);
        if (!pSel) return;
        const int iSelCount = pSel->iRefresh();
        if (iSelCount > 0) {
            const int last = iSelCount - 1;
            std::vector<int> vLast(static_cast<size_t>(iSectorCount()));
            // Last tick index of each sector, taken once before the loop; an empty series gives 0
            // rather than −1.
            for (int t = 0; t < iSectorCount(); ++t) vLast[static_cast<size_t>(t)] = std::max(pSector(t)->iRefresh() - 1, 0);
            for (int p = 0; p <= last && p + 1 < kSeries; ++p) {
                int i = bFiveMinutes() ? (p > 0 ? 5 * p - 1 : 0) : p;
                // Ticks past the end of the selected series are held at its last one. In a
                // five-minute view with last = 9, p = 2 reads tick 9 and later p values read tick
                // 9 again.
                i = std::min(i, last);
                pSel->vBeginRead();
                const float fSelTurnover = static_cast<float>(pSel->iTurnover(i));
                const float fSelLots = static_cast<float>(pSel->iLots(i));
                pSel->vEndRead();
                float fTurnover = 0.0f, fLots = 0.0f;
                for (int t = 0; t < iSectorCount(); ++t) {
                    I_SectorFlowSector* q = pSector(t);
                    // A sector with a shorter series contributes its own last cumulative value, so
                    // the market total does not drop when one sector lags.
                    const int it = std::min(i, vLast[static_cast<size_t>(t)]);
                    q->vBeginRead();
                    fTurnover += static_cast<float>(q->iTurnover(it));
                    fLots += static_cast<float>(q->iLots(it));
                    q->vEndRead();
                }
                // Shares are kept in hundredths of a percent: 250 out of 1000 gives 2500, shown as
                // 25.00 after division by 100. A market total of zero gives share 0 instead of a
                // division by zero.
                const float fT = fTurnover > 0.0f ? fSelTurnover / fTurnover * 10000.0f : 0.0f;
                const float fL = fLots > 0.0f ? fSelLots / fLots * 10000.0f : 0.0f;
                m_afTurnoverShare[static_cast<size_t>(p + 1)] = fT;
                m_afLotsShare[static_cast<size_t>(p + 1)] = fL;
                // A share of 0 means no value here and must not pull the minimum down to 0, so
                // only positive shares move the bounds.
                if (fT > 0.0f) {
                    m_fTurnoverMax = std::max(m_fTurnoverMax, fT);
                    m_fTurnoverMin = std::min(m_fTurnoverMin, fT);
                }
                if (fL > 0.0f) {
                    m_fLotsMax = std::max(m_fLotsMax, fL);
                    m_fLotsMin = std::min(m_fLotsMin, fL);
                }
            }
        }
        // Bounds that never moved become 2 and 1. They then differ, which keeps the chart's
        // division by their difference valid even without data.
        if (m_fTurnoverMax == 1.0f) m_fTurnoverMax = 2.0f;
        if (m_fTurnoverMin == 9999.0f) m_fTurnoverMin = 1.0f;
        return;
    }
    std::fill(m_vA.begin(), m_vA.end(), 0);
    std::fill(m_vB.begin(), m_vB.end(), 0);
    m_iMaxA = m_iMaxB = 0;
    m_lSumA = m_lSumB = 0;
    m_iScale = 0;
    // Windows are numbered from 1, so window n ends at tick n − 1, or at tick 5n − 1 in the
    // five-minute views.
    const int n = m_iTime;
    for (int s = 0; s < iSectorCount(); ++s) {
        I_SectorFlowSector* p = pSector(s);
        if (p->sCode() == "1000") continue;
        p->iRefresh();
        const int iCount = p->iRefresh();
        const int last = std::max(iCount - 1, 0);
        // Window 0 means nothing has traded yet; the sector keeps the 0 set by the fill above.
        if (n == 0) continue;
        int32_t a = 0, b = 0;
        p->vBeginRead();
        switch (m_byView) {
        case 2:
            a = p->iLots(n - 1);
            b = p->iTurnover(n - 1);
            break;
        case 3:
            // The first minute has no earlier tick, so its cumulative value is already the
            // minute's own value.
            if (n == 1) {
                a = p->iLots(0);
                b = p->iTurnover(0);
            } else {
                a = iDelta(p->iLots(n - 1), p->iLots(n - 2));
                b = iDelta(p->iTurnover(n - 1), p->iTurnover(n - 2));
            }
            break;
        case 0: {
            // The newest window may be only partly filled. Window 3 ends at tick 14, but with 12
            // ticks the value is read at tick 11.
            const int k = std::min(5 * n - 1, last);
            a = p->iLots(k);
            b = p->iTurnover(k);
            break;
        }
        default: {
            const int k = std::min(5 * n - 1, last);
            if (k <= 4) {
                a = p->iLots(k);
                b = p->iTurnover(k);
            } else {
                // The end of the window before: for n = 3 the value is tick 14 less tick 9. iDelta
                // gives 0 when either end has no value or the difference is negative.
                const int j = 5 * n - 6;
                a = iDelta(p->iLots(k), p->iLots(j));
                b = iDelta(p->iTurnover(k), p->iTurnover(j));
            }
            break;
        }
        }
        p->vEndRead();
        m_vA[static_cast<size_t>(s)] = a;
        m_vB[static_cast<size_t>(s)] = b;
    }
    for (int s = 0; s < iSectorCount(); ++s) {
        m_iMaxA = std::max(m_iMaxA, m_vA[static_cast<size_t>(s)]);
        m_iMaxB = std::max(m_iMaxB, m_vB[static_cast<size_t>(s)]);
        m_lSumA += m_vA[static_cast<size_t>(s)];
        m_lSumB += m_vB[static_cast<size_t>(s)];
    }
    // The scale is the larger of the two greatest whole-percent shares. Maxima of 300 out of 1200
    // in turnover and 200 out of 1000 in lots give 25 and 20, so 25. If either sum is 0 the scale
    // stays 0 and vDrawColumn draws labels only.
    if (m_lSumA > 0 && m_lSumB > 0)
        m_iScale = static_cast<int>(std::max(int64_t{m_iMaxB} * 100 / m_lSumB, int64_t{m_iMaxA} * 100 / m_lSumA));
}

// Computes the values under the cursor: the selected sector's window and cumulative figures, the
// market's cumulative totals, and the sector's part of the market's window lots. The results are
// zeroed first, so cursor 0 or a missing selection shows zeros.
void C_SectorMoneyFlowScreen::vComputeDetailWindow() {
    m_iCursorTurnover = m_iCursorLots = 0;
    m_fCumTurnover = m_fCumLots = m_fMarketTurnover = m_fMarketLots = m_fWindowLotsShare = 0.0f;
    const int P = m_iCursor;
    I_SectorFlowSector* pSel = pSector(m_iSelected);
    if (P == 0 || !pSel) return;
    const int step = iStep();
    const int last = std::max(pSel->iRefresh() - 1, 0);
    // k is the window's last tick, held to the selected series, and j the last tick of the window
    // before. With a step of 5, cursor 3 gives k = 14 and j = 9.
    const int k = std::min(P * step - 1, last);
    const int j = std::max((P - 1) * step - 1, 0);
    pSel->vBeginRead();
    const int32_t iSelTurnoverK = pSel->iTurnover(k), iSelLotsK = pSel->iLots(k);
    const int32_t iSelTurnoverJ = pSel->iTurnover(j), iSelLotsJ = pSel->iLots(j);
    pSel->vEndRead();
    m_fCumTurnover = static_cast<float>(iSelTurnoverK);
    m_fCumLots = static_cast<float>(iSelLotsK);
    // Every sector at the same tick k: a sector whose series is shorter reads 0 there.
    float fWindowLots = 0.0f;
    for (int t = 0; t < iSectorCount(); ++t) {
        I_SectorFlowSector* q = pSector(t);
        q->vBeginRead();
        const int32_t lk = q->iLots(k), lj = q->iLots(j);
        m_fMarketTurnover += static_cast<float>(q->iTurnover(k));
        m_fMarketLots += static_cast<float>(lk);
        // Inside the first window there is nothing to subtract. Later, a sector without a value at
        // either end adds nothing, since its cumulative figure would otherwise count as one
        // window's trade.
        if (k < step) fWindowLots += static_cast<float>(lk);
        else if (lk > 0 && lj > 0) fWindowLots += static_cast<float>(lk - lj);
        q->vEndRead();
    }
    if (k < step) {
        m_iCursorTurnover = iSelTurnoverK;
        m_iCursorLots = iSelLotsK;
    } else {
        // A negative difference stays negative.
        m_iCursorTurnover = iSelTurnoverK > 0 && iSelTurnoverJ > 0 ? iSelTurnoverK - iSelTurnoverJ : 0;
        m_iCursorLots = iSelLotsK > 0 && iSelLotsJ > 0 ? iSelLotsK - iSelLotsJ : 0;
    }
    // This share is in percent, unlike the series arrays, which hold hundredths of a percent. The
    // test also covers a window sum of 0.
    m_fWindowLotsShare = fWindowLots != 0.0f ? static_cast<float>(m_iCursorLots) / fWindowLots * 100.0f : 0.0f;
}

// Whole percent, rounded down in the same way as m_iScale, so the tallest bar comes out at exactly
// the full scale. The product is formed in 64 bits because a large lot count times 100 would
// overflow 32.
int C_SectorMoneyFlowScreen::iLotsShare(int s) const {
    if (s < 0 || s >= iSectorCount() || m_lSumA <= 0) return 0;
    return static_cast<int>(int64_t{m_vA[static_cast<size_t>(s)]} * 100 / m_lSumA);
}

int C_SectorMoneyFlowScreen::iTurnoverShare(int s) const {
    if (s < 0 || s >= iSectorCount() || m_lSumB <= 0) return 0;
    return static_cast<int>(int64_t{m_vB[static_cast<size_t>(s)]} * 100 / m_lSumB);
}

// The unrounded share for text; the bar heights use the whole-number version.
float C_SectorMoneyFlowScreen::fLotsShare(int s) const {
    if (s < 0 || s >= iSectorCount() || m_lSumA <= 0) return 0.0f;
    return static_cast<float>(m_vA[static_cast<size_t>(s)]) * 100.0f / static_cast<float>(m_lSumA);
}

float C_SectorMoneyFlowScreen::fTurnoverShare(int s) const {
    if (s < 0 || s >= iSectorCount() || m_lSumB <= 0) return 0.0f;
    return static_cast<float>(m_vB[static_cast<size_t>(s)]) * 100.0f / static_cast<float>(m_lSumB);
}

// Sums the current window's turnover, so it is valid only after vComputeSectorFlows has run in
// overview mode. The 64-bit total leaves room for several large sectors.
int64_t C_SectorMoneyFlowScreen::lElectronicsTurnover() const {
    int64_t l = 0;
    for (int s = 0; s < iSectorCount(); ++s)
        if (bIsElectronicsSector(s)) l += m_vB[static_cast<size_t>(s)];
    return l;
}

std::string C_SectorMoneyFlowScreen::sBarShareText(float f) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%4.1f", static_cast<double>(f));
    return sz;
}

// The number is padded to five characters, so 7.3 becomes "( 7.30%)" and lines up with "(12.50%)".
std::string C_SectorMoneyFlowScreen::sInfoShareText(float f) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "(%5.2f%%)", static_cast<double>(f));
    return sz;
}

// Gives the end time of window n, counted from 9:00. Five-minute window 13 is 9 + 13 / 12 = 10
// hours and 1 * 5 minutes, so "10:05"; one-minute window 75 is "10:15".
std::string C_SectorMoneyFlowScreen::sWindowTime(int n) const {
    char sz[16];
    if (bFiveMinutes()) std::snprintf(sz, sizeof sz, "%2d:%02d", 9 + n / 12, (n % 12) * 5);
    else std::snprintf(sz, sizeof sz, "%2d:%02d", 9 + n / 60, n % 60);
    return sz;
}

// ---- state files

void C_SectorMoneyFlowScreen::vReadCursorFile() {
    // The block is two 32-bit integers, the selection first and then the first column.
    // vWriteCursorFile must keep the same order and size. No range check is made here, as
    // bInitSectorMoneyFlow does it once the count is known.
    int32_t ai[2] = {};
    if (bReadTaskFileBlock(kCursorFile, ai, sizeof ai)) {
        m_iSelected = ai[0];
        m_iFirst = ai[1];
    } else {
        m_iSelected = 1;
        m_iFirst = 0;
    }
    iBugOut(0, "readcursor_pos[%d]", m_iSelected);
}

void C_SectorMoneyFlowScreen::vWriteCursorFile() {
    // Nothing is written while a layout reload is pending; the other writers of this screen's
    // files hold to the same rule.
    if (N_Frame::bLayoutReloadPending()) return;
    const int32_t ai[2] = {m_iSelected, m_iFirst};
    vWriteTaskFileBlock(kCursorFile, ai, sizeof ai);
    iBugOut(0, "Writecursor_pos[%d]", m_iSelected);
}

void C_SectorMoneyFlowScreen::vReadViewFile() {
    uint8_t b = 1;
    // A stored byte above 3 becomes view 1. When the file cannot be read, m_byView keeps the value
    // it had.
    if (bReadTaskFileBlock(kViewFile, &b, 1)) m_byView = b <= 3 ? b : 1;
    iBugOut(0, "Read_total_flag[%x]", m_byView);
}

void C_SectorMoneyFlowScreen::vWriteViewFile() {
    if (N_Frame::bLayoutReloadPending()) return;
    const uint8_t b = m_byView;
    vWriteTaskFileBlock(kViewFile, &b, 1);
    iBugOut(0, "Savetotal_flag[%d]", m_byView);
}

void C_SectorMoneyFlowScreen::vReadStateFile() {
    T_SectorFlowState t;
    if (bReadTaskFileBlock(kStateFile, &t, sizeof t)) {
        m_tState.cFrameMode = t.cFrameMode;
        // The state file is read after the view file, so its view wins when both exist.
        m_byView = t.iView >= 0 && t.iView <= 3 ? static_cast<uint8_t>(t.iView) : 1;
        // Both positions are taken together or not at all. The selection must be below the visible
        // column count, which is never larger than the sector count, so it is also a valid sector
        // index.
        if (t.iFirst >= 0 && t.iSelected >= 0 && t.iSelected < iVisibleColumns() && t.iFirst < iSectorCount()) {
            m_iFirst = t.iFirst;
            m_iSelected = t.iSelected;
        }
        // Keeps the block exactly as read, before any correction. If a value was corrected above,
        // the next vSaveState finds a difference and writes the corrected state.
        m_tStateRead = t;
        m_bStateRead = true;
    } else {
        // Missing or of another size: written at once from the current state.
        m_tState.iView = m_byView;
        m_tState.iFirst = m_iFirst;
        m_tState.iSelected = m_iSelected;
        m_tStateRead = m_tState;
        m_bStateRead = true;
        if (!N_Frame::bLayoutReloadPending()) vWriteTaskFileBlock(kStateFile, &m_tState, sizeof m_tState);
    }
}

void C_SectorMoneyFlowScreen::vSaveState() {
    m_tState.iView = m_byView <= 3 ? m_byView : 1;
    m_tState.iFirst = m_iFirst;
    m_tState.iSelected = m_iSelected;
    // Compares the raw bytes with the last block read or written, so an unchanged state causes no
    // file write.
    if (m_bStateRead && std::memcmp(&m_tState, &m_tStateRead, sizeof m_tState) == 0) return;
    if (N_Frame::bLayoutReloadPending()) return;
    vWriteTaskFileBlock(kStateFile, &m_tState, sizeof m_tState);
    // The copy is updated only after the write. A save skipped for a pending reload therefore
    // still counts as a change on the next call.
    m_tStateRead = m_tState;
}

}  // namespace N_Analysis
