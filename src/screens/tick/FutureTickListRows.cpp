/*
 * Turns the stored ticks of a commodity into rows for three list views: a row per tick, bars of a
 * fixed period, and the ticks of one chosen minute. Each data class owns a T_FutureListSource,
 * whose bSetCommodity has to succeed first, because it opens the handles and finds the field
 * indexes used for later reads. From then on iPollChanged drives the work: it checks the tick
 * store against what was already taken, extends or rebuilds the rows, and returns 1 when the set
 * of rows changed or was rebuilt. Rows work out text and colour when a column is asked for.
 */
#include "screens/tick/FutureTickListRows.h"

#include "decode/SecondsCount.h"
#include "foundation/AppFolders.h"
#include "kernel/Commodity.h"
#include "kernel/Kernel.h"
#include "kernel/TickData.h"
#include "platform/Clock.h"
#include "screens/tick/FutureTickTrend.h"
#include "screens/tick/TickCalculate.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Builds one column record. A text longer than sTitle is cut by snprintf, which still ends it with
// a NUL; the alignment is 2 throughout the three tables below.
N_Frame::T_TitleItem tTitle(const char* psz, int iWidth, int iType, int iId) {
    N_Frame::T_TitleItem t;
    std::snprintf(t.sTitle, sizeof t.sTitle, "%s", psz);
    t.iWidth = iWidth;
    t.iType = iType;
    t.iAlign = 2;
    t.iId = iId;
    return t;
}

// Compares 32-bit millisecond counts that wrap to 0. With a deadline of 0xFFFFFFF0 and a clock
// that has wrapped to 0x10 the plain comparison fails, so a deadline in the top sixteenth of the
// range and a clock in the bottom sixteenth also count as due.
bool bTimerDue(uint32_t dwNow, uint32_t dwDue) {
    if (dwNow >= dwDue) return true;
    return dwNow < 0x10000000u && dwDue >= 0xF0000000u;
}

}  // namespace

// Pads to d + 1 digits, then lowers the last d digits by 0x20, so '0' to '9' become codes 0x10 to
// 0x19; no decimal point is written. With d = 2, 12345 gives "123" plus 0x14 0x15, while 5 is
// first padded to "005" and gives "0" plus 0x10 0x15.
std::string sFutureListPrice(int32_t v, int d) {
    if (d < 0) d = 0;
    if (d > 9) d = 9;
    char sz[32];
    if (d > 0) std::snprintf(sz, sizeof sz, "%0*ld", d + 1, static_cast<long>(v));
    else std::snprintf(sz, sizeof sz, "%ld", static_cast<long>(v));
    std::string s(sz);
    for (int i = 0; i < d && i < static_cast<int>(s.size()); ++i) {
        char& c = s[s.size() - 1 - static_cast<size_t>(i)];
        if (c >= '0' && c <= '9') c = static_cast<char>(c - 0x20);
    }
    return s;
}

// Above the reference gives 0x0C00, below it 0x0B00, equal to it 0x0F00. A reference that is still
// 0 makes a positive price count as above.
int iReferenceColorWord(int32_t v, int32_t r) { return (v > r ? 12 : v < r ? 11 : 15) << 8; }

const char* const kaszStripPeriodTexts[8] = {"1 秒鐘", "2 秒鐘", "3 秒鐘", "5 秒鐘", "10秒鐘", "15秒鐘", "30秒鐘", "1 分鐘"};
// Runs parallel to the texts above: entry i is the length in seconds of text i. The interval
// chooser pairs them by index, so the two arrays must change together.
const int32_t kaiStripPeriods[8] = {1, 2, 3, 5, 10, 15, 30, 60};

// Splits seconds of the day by hand: 45296 gives 12:34:56. The remainder by 86400 folds longer
// counts into one day, so 90061 reads 01:01:01; zero or less reads 00:00:00.
std::string sListTickTime(int32_t t, bool bTimesOfDay) {
    if (!bTimesOfDay) return sTaipeiTickTime(t);
    if (t <= 0) return "00:00:00";
    const int32_t d = t % 86400;
    char sz[16];
    std::snprintf(sz, sizeof sz, "%02d:%02d:%02d", static_cast<int>(d / 3600), static_cast<int>(d / 60 % 60),
                  static_cast<int>(d % 60));
    return sz;
}

// Callers may pass a saved or unset value such as 0 and can still divide by the result.
int32_t iStripPeriodOf(int32_t p) {
    for (int32_t k : kaiStripPeriods)
        if (k == p) return p;
    return 60;
}

std::string sStripCaption(int32_t p) {
    if (p == 60) return "一分鐘分時明細彙整";
    char sz[48];
    std::snprintf(sz, sizeof sz, " %d 秒分時明細彙整", p);
    return sz;
}

// ---- titles ----------------------------------------------------------------------------

C_FutureTickTitleBase::C_FutureTickTitleBase(const char* pszSection, const N_Frame::T_TitleItem* p, int n, int iIds)
    : N_Frame::C_QuoTitle(pszSection), m_vItems(p, p + n), m_iDefaultIds(iIds) {
    m_sIniFile = sTaskFile("QUOTITLE.INI");
    // The base class is pointed at this object's own copy of the table, so vFit can rewrite titles
    // and widths without touching the shared constants. The vector must not be resized afterwards,
    // or m_pItems would dangle.
    m_pItems = m_vItems.data();
    m_iItems = n;
}

// The default order is the identity: ids 0, 1, 2 and so on. At most iMax entries are written, and
// the count written is returned.
int C_FutureTickTitleBase::iDefaultIds(int32_t* pi, int iMax) {
    const int n = std::min(iMax, m_iDefaultIds);
    for (int i = 0; i < n; ++i) pi[i] = i;
    return n;
}

namespace {
// The last number of an entry is the id that C_FutureTickListInfo::iColumnValue switches on. Type
// 0 marks columns answered as text, types 1 and 2 columns answered as a number. The widths 8 + 6 +
// 6 + 6 + 5 make up the 31 characters that vFit reckons with.
const N_Frame::T_TitleItem kaList[5] = {tTitle("  時間  ", 8, 0, 0), tTitle("  買進", 6, 0, 1), tTitle("  賣出", 6, 0, 2),
                                        tTitle("  成交", 6, 1, 3), tTitle("   量", 5, 2, 4)};
// The ids belong to C_FutureTickStripInfo::iColumnValue, and id n is also bit n of that row's
// change mask, so renumbering a column means changing both.
const N_Frame::T_TitleItem kaStrip[6] = {tTitle("時間", 8, 0, 0), tTitle("  開", 6, 1, 1), tTitle("  高", 6, 1, 2),
                                         tTitle("  低", 6, 1, 3), tTitle("  收", 6, 1, 4), tTitle("  量", 5, 2, 5)};
// Detail rows are C_FutureTickListInfo objects too, so the ids have to match those of kaList.
const N_Frame::T_TitleItem kaDetail[5] = {tTitle(" 時間 ", 8, 0, 0), tTitle("  買進 ", 6, 0, 1), tTitle("  賣出 ", 6, 0, 2),
                                          tTitle("  成交 ", 6, 1, 3), tTitle("    量", 5, 2, 4)};
}  // namespace

C_FutureTickListTitle::C_FutureTickListTitle() : C_FutureTickTitleBase("FutureTickList", kaList, 5, 5) {}
C_FutureTickStripTitle::C_FutureTickStripTitle() : C_FutureTickTitleBase("FutureTickStripList", kaStrip, 6, 6) {}
C_FutureTickDetailTitle::C_FutureTickDetailTitle() : C_FutureTickTitleBase("FutureTickDetailList", kaDetail, 5, 5) {}

// Counts how many half-width characters fit into w and spends the surplus over 31. Below 31 the
// titles stay as they are; from 31 to 34 the spare pixels go into the four column gaps; from 35 on
// the columns themselves grow. With f = 16 and w = 264 there are 33 characters, and the gap
// becomes (264 - 248) / 4 = 4.
void C_FutureTickListTitle::vFit(int w, int f) {
    const int h = f / 2 > 0 ? f / 2 : 8;
    const int c = w / h;
    m_iGap = 3;
    if (c < 31) return;
    if (c <= 34) {
        m_iGap = (w - 31 * h) / 4;
        return;
    }
    // One extra character per column from 35 characters on, two from 39 on, and no more than two
    // however wide the list is.
    const int p = std::min((c - 31) / 4, 2);
    for (int i = 1; i <= 4; ++i) {
        N_Frame::T_TitleItem& t = m_vItems[static_cast<size_t>(i)];
        // Padding starts from the constant title, not from the current one, so a second call does
        // not stack spaces on spaces. The time column, index 0, keeps its width.
        const std::string s = std::string(static_cast<size_t>(p), ' ') + kaList[i].sTitle;
        const size_t n = std::min(s.size(), sizeof t.sTitle - 1);
        std::memcpy(t.sTitle, s.data(), n);
        t.sTitle[n] = '\0';
        t.iWidth = kaList[i].iWidth + p;
    }
    m_iGap = 0;
}

// ---- the source -------------------------------------------------------------------------

T_FutureListSource::T_FutureListSource() = default;
// Defined here because C_Commodity is complete in this file; the header merely forward-declares
// it, and a unique_ptr cannot delete an incomplete type.
T_FutureListSource::~T_FutureListSource() = default;

// The key and the commodity are replaced before the validity test, so after a false return they
// already belong to the rejected key while the handles have not been renewed. Callers stop at
// false.
bool T_FutureListSource::bSetCommodity(const T_StockInfoKeys& tKey, bool bTwoDays) {
    m_tKey = tKey;
    m_pCommodity = std::make_unique<C_Commodity>(tKey);
    if (!m_pCommodity->bIsValid()) return false;
    rFutureTickServices().bRegisterPush(tKey);
    m_pCommodity->oGetCurStatus(m_oCur);
    // The names stand in the order of E_Cur, since the position found for name i is stored in slot
    // i. A negative index marks a field that vReadStatus passes over.
    static const char* const kCur[C_COUNT] = {"參考價", "小數位數", "漲停價", "跌停價", "總成交量"};
    for (int i = 0; i < C_COUNT; ++i) m_aiCur[i] = m_oCur.iGetIndexByName(kCur[i]);
    vReadStatus(true);
    m_pCommodity->oGetTick(m_oTick, nullptr);
    const N_ApKernel::C_Kernel* pKernel = m_oTick.pGetKernel();
    // Without a kernel the times are treated as a seconds count, the branch of sListTickTime that
    // calls sTaipeiTickTime.
    m_bTimesOfDay = pKernel && pKernel->bTickTimesAreTimesOfDay();
    if (m_oTick.pGetData())
        m_oTick.pGetData()->vSetRange(bTwoDays ? N_ApKernel::kszRangeTwoDays : N_ApKernel::kszRangeSameDay);
    // Same rule as for the status names: the order is that of E_Tick, and iTick answers 0 for a
    // field whose index is negative.
    static const char* const kTick[T_COUNT] = {"時間", "委買價", "委賣價", "成交價", "成交量"};
    for (int i = 0; i < T_COUNT; ++i) m_aiTick[i] = N_ChartGUI::iTickIndex(m_oTick, kTick[i]);
    I_FutureTickServices& svc = rFutureTickServices();
    // Both requests are unforced and differ in the last argument alone. They come after the range
    // is set on the tick data.
    svc.vReqTickBackFill(*m_pCommodity, false, true);
    svc.vReqTickBackFill(*m_pCommodity, false, false);
    return true;
}

// While the handle is not ready the earlier values stay, which are zeros at the start. bAll is
// needed for the first read, when values must be fetched whether or not a change is flagged.
void T_FutureListSource::vReadStatus(bool bAll) {
    if (!m_oCur.bIsReady()) return;
    for (int i = 0; i < C_COUNT; ++i) {
        if (m_aiCur[i] < 0) continue;
        const bool b = m_oCur.bGetFieldToDataSet(m_aiCur[i]);
        if (b || bAll) m_aiValue[i] = m_oCur.iGetInt32ByIndex(m_aiCur[i]);
    }
}

// Checks the field but not the row. The caller has to keep iRow below the tick count and hold a
// C_TickPass, so that the count cannot go stale between the check and the read.
int32_t T_FutureListSource::iTick(int iRow, int iField) const {
    if (iField < 0 || iField >= T_COUNT || m_aiTick[iField] < 0) return 0;
    return m_oTick.oGetRow(iRow).iGetInt32ByIndex(m_aiTick[iField]);
}

// A position below the count can still be a gap without a tick. Usability is tested first because
// pGetData is dereferenced right after it.
bool T_FutureListSource::bValid(int iRow) const {
    return m_oTick.bIsUsable() && m_oTick.pGetData()->bHasTickAt(iRow);
}

// ---- tick list ----------------------------------------------------------------------------

int C_FutureTickListInfo::iColumnValue(int iId, std::string& s, int32_t& l) {
    if (!m_pSource) return -1;
    // The row sees its source as const, but a pass needs a changeable tick handle, hence the cast.
    N_ApKernel::C_Tick& t = const_cast<N_ApKernel::C_Tick&>(m_pSource->m_oTick);
    N_ChartGUI::C_TickPass pass(&t);
    // The row stores a tick index, not values, and the store may have shrunk since the row was
    // made. An index past the end answers -1, the same as an unknown column.
    if (m_iTick < 0 || m_iTick >= t.iGetCount()) return -1;
    using S = T_FutureListSource;
    const int32_t p = m_pSource->iTick(m_iTick, S::T_PRICE);
    // A price at a limit gets a background colour in the low byte, 4 for the upper and 1 for the
    // lower limit, in place of the reference colour w. Limits of 0 count as unset, and detail rows
    // skip the test.
    auto iLimit = [&](int32_t v, int w) {
        if (m_bDetail) return w;
        if (m_iUp > 0 && v == m_iUp) return 0x0E04;
        if (m_iDown > 0 && v == m_iDown) return 0x0E01;
        return w;
    };
    switch (iId) {
    case 0: {
        const int32_t t = m_pSource->iTick(m_iTick, S::T_TIME);
        s = sListTickTime(t, m_pSource->m_bTimesOfDay);
        return 0x0F00;
    }
    case 1:
    case 2: {
        const int32_t v = m_pSource->iTick(m_iTick, iId == 1 ? S::T_BID : S::T_ASK);
        const int iSide = iId == 1 ? 12 : 11;
        if (!m_bDetail && v == 0) {
            s = "-";
            return 0x0F00;
        }
        // A stored price of 1 is written as M in the colour of its side, 12 for bid and 11 for
        // ask, and is not formatted as a price.
        if (v == 1) {
            s = m_bDetail ? "   M  " : "    M   ";
            return iSide << 8;
        }
        s = sFutureListPrice(v, m_iDecimals);
        // Texts too long for the column lose their last characters: 6 are kept in the detail list,
        // 8 in the tick list.
        if (s.size() > (m_bDetail ? 6u : 8u)) s.resize(m_bDetail ? 6 : 8);
        return iLimit(v, iReferenceColorWord(v, m_iReference));
    }
    case 3: l = p; return iLimit(p, iReferenceColorWord(p, m_iReference));
    case 4: {
        l = m_pSource->iTick(m_iTick, S::T_VOLUME);
        if (m_bDetail) return 0x0F00;
        // The volume colour tells where the trade happened: above the bid 12, at or below it 11.
        // With bid 100, a trade at 101 gives 12 and one at 100 gives 11. Without a positive price,
        // or with neither bid nor ask, a neutral colour is used.
        if (p <= 0) return 0x0700;
        const int32_t b = m_pSource->iTick(m_iTick, S::T_BID), a = m_pSource->iTick(m_iTick, S::T_ASK);
        if (b == 0 && a == 0) return 0x0F00;
        return (p > b ? 12 : 11) << 8;
    }
    default: return -1;
    }
}

bool C_FutureTickListData::bSetCommodity(const T_StockInfoKeys& tKey, bool bTwoDays) {
    if (!m_tSource.bSetCommodity(tKey, bTwoDays)) return false;
    m_bSeparators = tKey.abyKey[0] == 0xFF || tKey.abyKey[0] == 0xFE;
    vUpdate();
    return true;
}

// Rows are held through unique_ptr, so a pointer handed out here survives growth of the vector; it
// dies when vUpdate clears the list.
N_Frame::I_Stock_Info* C_FutureTickListData::pRow(int i) {
    return i >= 0 && i < iRowCount() ? m_vRows[static_cast<size_t>(i)].get() : nullptr;
}

// m_iDone is the number of ticks already turned into rows, so just the ticks from there to the
// present count are added. The count is taken in a short pass of its own, which has ended before
// any back-fill is requested.
void C_FutureTickListData::vUpdate() {
    N_ApKernel::C_Tick& t = m_tSource.m_oTick;
    int n = 0;
    {
        N_ChartGUI::C_TickPass pass(&t);
        n = t.iGetCount();
    }
    if (m_iDone > n) {
        // The store was cleared or replaced: start again from its ticks.
        m_vRows.clear();
        // With the counts at 0 the next call builds rows from tick 0. This call returns with an
        // empty list, which iPollChanged reports as a change of size.
        m_iDone = m_iSeenCount = 0;
        if (m_tSource.m_pCommodity) {
            rFutureTickServices().vReqTickBackFill(*m_tSource.m_pCommodity, true, true);
            rFutureTickServices().vReqTickBackFill(*m_tSource.m_pCommodity, true, false);
        }
        return;
    }
    if (n == m_iDone) return;
    // Refreshed before the loop because new rows copy these values. Rows made earlier keep the
    // reference and limits they were created with.
    m_tSource.vReadStatus(false);
    using S = T_FutureListSource;
    {
        N_ChartGUI::C_TickPass pass(&t);
        for (int i = m_iDone; i < n; ++i) {
            auto p = std::make_unique<C_FutureTickListInfo>();
            p->m_pSource = &m_tSource;
            p->m_iTick = i;
            p->m_iReference = m_tSource.m_aiValue[S::C_REFERENCE];
            p->m_iDecimals = m_tSource.m_aiValue[S::C_DECIMALS];
            p->m_iUp = m_tSource.m_aiValue[S::C_UP];
            p->m_iDown = m_tSource.m_aiValue[S::C_DOWN];
            m_vRows.push_back(std::move(p));
        }
        if (n > 0) m_iLastTime = m_tSource.iTick(n - 1, S::T_TIME);
    }
    m_iDone = m_iSeenCount = n;
}

// Reports 1 when rows were added or dropped. Existing tick rows carry no change marks, so there is
// nothing else to signal.
int C_FutureTickListData::iPollChanged(int) {
    if (!N_ChartGUI::bTickChanged(&m_tSource.m_oTick)) return 0;
    const size_t nBefore = m_vRows.size();
    vUpdate();
    return m_vRows.size() != nBefore ? 1 : 0;
}

// ---- strip list -------------------------------------------------------------------------------

int C_FutureTickStripInfo::iColumnValue(int iId, std::string& s, int32_t& l) {
    const int32_t P = m_iPeriod > 0 ? m_iPeriod : 60;
    switch (iId) {
    // A bar stores the time of its first tick; dividing and multiplying brings it down to the
    // start of the period. With P = 15, 45296 becomes 45285, shown as 12:34:45 for times of day.
    case 0: s = sListTickTime(m_tBar.iTime / P * P, m_bTimesOfDay); return 0x0F00;
    case 1: l = m_tBar.iOpen; return iReferenceColorWord(l, m_iReference);
    case 2: l = m_tBar.iHigh; return iReferenceColorWord(l, m_iReference);
    case 3: l = m_tBar.iLow; return iReferenceColorWord(l, m_iReference);
    case 4: l = m_tBar.iClose; return iReferenceColorWord(l, m_iReference);
    case 5: l = m_tBar.iVolume; return 0x0F00;
    default: return -1;
    }
}

// Reading a mark clears it, so a change is reported once. The range check keeps the shift within
// 32 bits.
bool C_FutureTickStripInfo::bColumnChanged(int iId) {
    if (iId < 0 || iId > 31) return false;
    const uint32_t b = 1u << iId;
    const bool bSet = (m_uMark & b) != 0;
    m_uMark &= ~b;
    return bSet;
}

bool C_FutureTickStripData::bSetCommodity(const T_StockInfoKeys& tKey, bool bTwoDays) {
    if (!m_tSource.bSetCommodity(tKey, bTwoDays)) return false;
    // Normalised before the bars are summed, because the period is the divisor that decides where
    // one bar ends.
    m_iPeriod = iStripPeriodOf(m_iPeriod);
    m_vBars.clear();
    bAggregate(0);
    m_dwLast = N_Platform::dwGetTickCount();
    m_dwDue = m_dwLast + kRebuildMs;
    return true;
}

// m_vRows is kept longer than the bars to spare resizing, so the index is tested against the bar
// count as well.
N_Frame::I_Stock_Info* C_FutureTickStripData::pRow(int i) {
    return i >= 0 && i < static_cast<int>(m_vRows.size()) && i < iRowCount() ? &m_vRows[static_cast<size_t>(i)] : nullptr;
}

// Bars are appended to m_vBars. For a full rebuild the caller must clear that vector before
// passing 0, or the ticks would be summed on top of the old bars.
bool C_FutureTickStripData::bAggregate(int s) {
    const size_t nBefore = m_vBars.size();
    {
        N_ChartGUI::C_TickPass pass(&m_tSource.m_oTick);
        vAggregateHeld(s);
    }
    vUpdateRows();
    return m_vBars.size() != nBefore;
}

// A gap yields the default record with bValid false, so a position that was a gap and still is one
// compares equal.
C_FutureTickStripData::T_TakenTick C_FutureTickStripData::tTakenHeld(int i) const {
    using S = T_FutureListSource;
    if (!m_tSource.bValid(i)) return {};
    return {true, m_tSource.iTick(i, S::T_TIME), m_tSource.iTick(i, S::T_PRICE), m_tSource.iTick(i, S::T_VOLUME)};
}

// Tests the three signs that the bars no longer match the store. Once the first test has passed,
// m_iAggregated and the gap indexes lie within the present count, which makes the later reads
// valid.
bool C_FutureTickStripData::bTakenStaleHeld(int n) const {
    if (n < m_iAggregated) return true;
    if (m_iAggregated > 0 && !(tTakenHeld(m_iAggregated - 1) == m_tLastTaken)) return true;
    for (int i : m_vGaps)
        if (m_tSource.bValid(i)) return true;
    return false;
}

void C_FutureTickStripData::vAggregateHeld(int s) {
    const int32_t P = m_iPeriod > 0 ? m_iPeriod : 60;
    N_ApKernel::C_Tick& t = m_tSource.m_oTick;
    using S = T_FutureListSource;
    // A run from the first tick records its gaps anew; a continuing run adds to the list, since
    // older gaps may still be filled.
    if (s == 0) m_vGaps.clear();
    const int n = t.iGetCount();
    for (int i = s; i < n; ++i) {
        if (!m_tSource.bValid(i)) {
            m_vGaps.push_back(i);
            continue;
        }
        const int32_t tt = m_tSource.iTick(i, S::T_TIME), p = m_tSource.iTick(i, S::T_PRICE),
                      v = m_tSource.iTick(i, S::T_VOLUME);
        // A bar ends when time / P changes. With P = 5, ticks at 100, 103 and 105 give quotients
        // 20, 20 and 21, so the third opens a new bar with its price as open, high, low and close.
        // A time that steps back to another period opens a bar too.
        if (m_vBars.empty() || tt / P != m_vBars.back().iTime / P) {
            m_vBars.push_back({tt, p, p, p, p, v});
            continue;
        }
        T_TickBar& b = m_vBars.back();
        b.iClose = p;
        b.iHigh = std::max(b.iHigh, p);
        b.iLow = std::min(b.iLow, p);
        b.iVolume += v;
    }
    // Kept for the comparison in bTakenStaleHeld. If no tick was taken the former record stays, as
    // it still describes the tick before m_iAggregated.
    if (n > s) m_tLastTaken = tTakenHeld(n - 1);
    m_iAggregated = n;
}

// Staleness is tested before the equal-count exit, because a replaced tick or a filled gap can
// leave the count unchanged.
int C_FutureTickStripData::iCatchUpHeld() {
    const int n = m_tSource.m_oTick.iGetCount();
    if (bTakenStaleHeld(n)) {
        m_vBars.clear();
        vAggregateHeld(0);
        vUpdateRows();
        return 2;
    }
    if (n == m_iAggregated) return 0;
    vAggregateHeld(m_iAggregated);
    vUpdateRows();
    return 1;
}

void C_FutureTickStripData::vUpdateRows() {
    using S = T_FutureListSource;
    const int32_t P = m_iPeriod > 0 ? m_iPeriod : 60;
    // The 30 spare rows save a resize per new bar. A resize may move the rows, so pointers from
    // pRow do not outlast it.
    if (m_vBars.size() > m_vRows.size()) m_vRows.resize(m_vBars.size() + 30);
    m_tSource.vReadStatus(false);
    for (size_t i = 0; i < m_vBars.size(); ++i) {
        C_FutureTickStripInfo& r = m_vRows[i];
        r.m_tBar = m_vBars[i];
        // Marks are wiped here for all bars, so iPollChanged has to set its own after this call.
        r.m_uMark = 0;
        r.m_iReference = m_tSource.m_aiValue[S::C_REFERENCE];
        r.m_iPeriod = P;
        r.m_iDecimals = m_tSource.m_aiValue[S::C_DECIMALS];
        r.m_bTimesOfDay = m_tSource.m_bTimesOfDay;
    }
}

int C_FutureTickStripData::iPollChanged(int) {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // Every kRebuildMs, or at once after a period change, the bars are summed from the first tick
    // again, whatever the incremental path has built.
    if (m_bForced || bTimerDue(dwNow, m_dwDue)) {
        m_vBars.clear();
        bAggregate(0);
        m_bForced = false;
        m_dwLast = dwNow;
        m_dwDue = dwNow + kRebuildMs;
        return 1;
    }
    if (!N_ChartGUI::bTickChanged(&m_tSource.m_oTick)) return 0;
    const size_t nBefore = m_vBars.size();
    const bool bHad = nBefore > 0;
    // A copy, because catching up changes the last bar in place and the marks come from comparing
    // old with new.
    const T_TickBar tOld = bHad ? m_vBars.back() : T_TickBar{};
    int iTaken = 0;
    {
        N_ChartGUI::C_TickPass pass(&m_tSource.m_oTick);
        iTaken = iCatchUpHeld();
    }
    if (iTaken == 2) return 1;
    // The status values (the reference colours) are read again with every change.
    if (iTaken == 0) vUpdateRows();
    const bool bNew = m_vBars.size() != nBefore;
    if (!m_vBars.empty()) {
        C_FutureTickStripInfo& r = m_vRows[m_vBars.size() - 1];
        if (bNew || !bHad) {
            // 62 is 2 + 4 + 8 + 16 + 32, the bits of columns 1 to 5, so a new bar has its prices
            // and volume marked. For an existing bar, a trade that repeats the last price sets bit
            // 32 alone.
            r.m_uMark = 62;
        } else {
            const T_TickBar& b = m_vBars.back();
            r.m_uMark = (b.iOpen != tOld.iOpen ? 2u : 0u) | (b.iHigh != tOld.iHigh ? 4u : 0u) |
                        (b.iLow != tOld.iLow ? 8u : 0u) | (b.iClose != tOld.iClose ? 16u : 0u) |
                        (b.iVolume != tOld.iVolume ? 32u : 0u);
        }
    }
    return bNew ? 1 : 0;
}

// Returns the first match, and 0 if there is none, so 0 does not prove that the bar exists.
int C_FutureTickStripData::iFindBar(int32_t t) const {
    const int32_t P = m_iPeriod > 0 ? m_iPeriod : 60;
    for (size_t i = 0; i < m_vBars.size(); ++i)
        if (m_vBars[i].iTime / P == t / P) return static_cast<int>(i);
    return 0;
}

// ---- detail list -------------------------------------------------------------------------------

bool C_FutureTickDetailData::bSetCommodity(const T_StockInfoKeys& tKey, bool bTwoDays) {
    if (!m_tSource.bSetCommodity(tKey, bTwoDays)) return false;
    // The selection must be in m_iMinute beforehand; 0 loads an empty list.
    vLoadMinute(m_iMinute);
    return true;
}

N_Frame::I_Stock_Info* C_FutureTickDetailData::pRow(int i) {
    return i >= 0 && i < m_iRows ? &m_vRows[static_cast<size_t>(i)] : nullptr;
}

// Walks back from the newest tick: the first hit is the last tick of the minute, and further hits
// move m_iFirst down until an earlier minute ends the search. Hits from index 44 down to 40 give 5
// rows. Gaps between the two ends are included in the rows.
void C_FutureTickDetailData::vLoadMinute(int32_t tSel) {
    N_ApKernel::C_Tick& t = m_tSource.m_oTick;
    using S = T_FutureListSource;
    const int32_t iMinute = tSel / 60;
    m_iFirst = 0;
    m_iLast = -1;
    m_iRows = 0;
    int32_t iTimeOfMinute = 0;
    {
        N_ChartGUI::C_TickPass pass(&t);
        const int n = t.iGetCount();
        // m_bLastMinute lets the list follow new ticks. An empty store counts as the last minute,
        // so the first ticks to arrive are picked up.
        m_bLastMinute = n == 0;
        if (tSel > 0) {
            for (int i = n - 1; i >= 0; --i) {
                if (!m_tSource.bValid(i)) continue;
                const int32_t tt = m_tSource.iTick(i, S::T_TIME);
                if (tt / 60 == iMinute) {
                    if (m_iLast < 0) {
                        m_iLast = i;
                        iTimeOfMinute = tt;
                    }
                    m_iFirst = i;
                } else if (tt / 60 < iMinute) {
                    break;
                }
            }
            if (n > 0 && m_tSource.iTick(n - 1, S::T_TIME) / 60 == iMinute) m_bLastMinute = true;
        }
    }
    m_iRows = m_iLast >= 0 ? m_iLast - m_iFirst + 1 : 0;
    if (static_cast<int>(m_vRows.size()) < m_iRows) m_vRows.resize(static_cast<size_t>(m_iRows + 20));
    m_tSource.vReadStatus(false);
    for (int i = 0; i < m_iRows; ++i) {
        C_FutureTickListInfo& r = m_vRows[static_cast<size_t>(i)];
        r.m_pSource = &m_tSource;
        r.m_iTick = m_iFirst + i;
        r.m_iReference = m_tSource.m_aiValue[S::C_REFERENCE];
        r.m_iDecimals = m_tSource.m_aiValue[S::C_DECIMALS];
        // Detail rows get no limit prices, because this flag makes iColumnValue leave the limits
        // out.
        r.m_bDetail = true;
    }
    m_iShownTime = m_iRows > 0 ? iTimeOfMinute : 0;
}

// Finds the nearest minute that holds ticks, so empty minutes are skipped: from 36000, minute 600,
// with the next later tick at 36130, forward lands in minute 602. With nothing selected, either
// direction picks the newest valid tick. If no tick qualifies the selection stays.
bool C_FutureTickDetailData::iStepMinute(int iDirection) {
    N_ApKernel::C_Tick& t = m_tSource.m_oTick;
    using S = T_FutureListSource;
    N_ChartGUI::C_TickPass pass(&t);
    const int n = t.iGetCount();
    if (n == 0) return false;
    int32_t iNew = 0;
    if (m_iMinute <= 0) {
        for (int i = n - 1; i >= 0 && iNew == 0; --i)
            if (m_tSource.bValid(i)) iNew = m_tSource.iTick(i, S::T_TIME);
    } else if (iDirection > 0) {
        for (int i = 0; i < n; ++i) {
            if (!m_tSource.bValid(i)) continue;
            const int32_t tt = m_tSource.iTick(i, S::T_TIME);
            if (tt / 60 > m_iMinute / 60) {
                iNew = tt;
                break;
            }
        }
    } else {
        for (int i = n - 1; i >= 0; --i) {
            if (!m_tSource.bValid(i)) continue;
            const int32_t tt = m_tSource.iTick(i, S::T_TIME);
            if (tt / 60 < m_iMinute / 60) {
                iNew = tt;
                break;
            }
        }
    }
    if (iNew <= 0) return false;
    m_iMinute = iNew;
    // The rows are not touched here; the next iPollChanged loads the minute.
    m_bReload = true;
    return true;
}

int C_FutureTickDetailData::iPollChanged(int) {
    if (m_bReload) {
        vLoadMinute(m_iMinute);
        m_bReload = false;
        return 1;
    }
    if (N_ChartGUI::bTickChanged(&m_tSource.m_oTick) && m_bLastMinute) {
        N_ApKernel::C_Tick& t = m_tSource.m_oTick;
        int32_t tLast = 0;
        {
            N_ChartGUI::C_TickPass pass(&t);
            const int n = t.iGetCount();
            if (n > 0) tLast = m_tSource.iTick(n - 1, T_FutureListSource::T_TIME);
        }
        if (tLast > 0) {
            // The selection moves along with the newest tick, so a list on the last minute passes
            // into the next one by itself. A last time of 0 leaves the rows as they are.
            m_iMinute = tLast;
            vLoadMinute(tLast);
        }
        return 1;
    }
    return 0;
}
