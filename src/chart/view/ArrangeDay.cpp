/*
 * Builds one daily bar of a commodity, for today or for the previous trading day, out of the
 * kernel's status fields and ticks. bSetup has to succeed first: it splits the type and name,
 * takes the given inputs or makes kernel ones, and notes which columns exist. bBuildBar then reads
 * the dates afresh and goes one of two ways, for international indexes and forex or for everything
 * else. The two differ in how they scale prices, choose the volume and date the bar. All reading
 * goes through I_DayBarInputs, so other sources can stand in for the kernel.
 */
#include "chart/view/ArrangeDay.h"

#include "chart/framework/PeriodKeys.h"
#include "decode/TradeDate.h"
#include "foundation/BugOut.h"
#include "kernel/CurStatus.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/CurStatusStructItem.h"
#include "kernel/Kernel.h"
#include "kernel/Tick.h"
#include "kernel/TickData.h"
#include "shell/MappingTable.h"

#include <algorithm>
#include <cmath>

namespace {

class C_KernelDayBarInputs : public I_DayBarInputs {
public:
    C_KernelDayBarInputs(const C_Commodity& o, bool bPrevious) {
        o.oGetCurStatus(m_oStatus);
        o.oGetTick(m_oTick, nullptr);
        // The range is chosen once, here, so one object serves either today's ticks or the
        // previous day's, not both.
        if (N_ApKernel::T_TickData* p = m_oTick.pGetData())
            p->vSetRange(bPrevious ? N_ApKernel::kszRangePrevious : N_ApKernel::kszRangeToday);
    }
    bool bHasColumn(const std::string& s) override { return m_oStatus.iGetIndexByName(s) >= 0; }
    // A field reads by its kind: Int32 fields give nothing as Int64 ones.
    // Dynamic fields (the world indexes') hold any width: their turnover
    // does not fit 32 bits.
    int64_t llValue(const std::string& s) override {
        const int i = m_oStatus.iGetIndexByName(s);
        // A missing column reads as 0, which the builders take as no trade date or no previous
        // close.
        if (i < 0) return 0;
        const std::string& sType = sTypeOf(i);
        if (sType == N_ApKernel::kszTypeInt64 || sType == N_ApKernel::kszTypeDynamic)
            return m_oStatus.llGetInt64ByIndex(i);
        if (sType == N_ApKernel::kszTypeDouble) return static_cast<int64_t>(m_oStatus.dGetDoubleByIndex(i));
        return m_oStatus.iGetInt32ByIndex(i);
    }
    double dValue(const std::string& s) override {
        const int i = m_oStatus.iGetIndexByName(s);
        if (i < 0) return 0.0;
        if (sTypeOf(i) == N_ApKernel::kszTypeDouble) return m_oStatus.dGetDoubleByIndex(i);
        // Other kinds go through llValue, so that a wide integer is read at full width before it
        // becomes a double.
        return static_cast<double>(llValue(s));
    }
    bool bColumnChanged(const std::string& s) override {
        const int i = m_oStatus.iGetIndexByName(s);
        return i >= 0 && m_oStatus.bGetFieldToDataSet(i);
    }
    std::vector<T_DayTick> vTicks() override {
        std::vector<T_DayTick> v;
        if (!m_oTick.bIsUsable()) return v;
        // The rows are copied out under the lock, so the caller can work on the ticks without
        // holding it. An unusable tick object gives an empty list instead.
        m_oTick.vLock();
        const int n = m_oTick.iGetCount();
        v.reserve(static_cast<size_t>(std::max(n, 0)));
        for (int i = 0; i < n; ++i) {
            const N_ApKernel::C_TickRow r = m_oTick.oGetRow(i);
            v.push_back({r.iGetInt32ByName("時間"), r.iGetInt32ByName("成交價"), r.iGetInt32ByName("成交量"),
                         r.iGetInt32ByName("開盤價"), r.iGetInt32ByName("最高價"), r.iGetInt32ByName("最低價"),
                         r.iGetInt32ByName("成交金額")});
        }
        m_oTick.vUnlock();
        return v;
    }
    bool bTicksChanged() override {
        N_ApKernel::T_TickData* p = m_oTick.pGetData();
        return p && p->bHasChanged();
    }
    void vRequestStreamBackfill(const char* pszMode) override {
        if (m_oTick.bIsUsable()) m_oTick.vForEachTickData(pszMode);
    }

private:
    const std::string& sTypeOf(int iIndex) const {
        // Returned by reference when the kernel, its field table or the item is missing, hence
        // static. The empty name matches no kind, so llValue then reads the field as Int32.
        static const std::string s_sNone;
        N_ApKernel::C_Kernel* k = m_oStatus.pGetKernel();
        N_ApKernel::C_CurStatusStructInfo* pInfo = k ? k->pGetCurStatusStructInfo() : nullptr;
        N_ApKernel::T_CurStatusStructItem* p = pInfo ? pInfo->pGetItem(iIndex) : nullptr;
        return p ? p->sGetType() : s_sNone;
    }

    N_ApKernel::C_CurStatus m_oStatus;
    N_ApKernel::C_Tick m_oTick;
};

bool bIsIntl(const C_Commodity& o) { return o.bIsIntlIndex() || o.bIsForex(); }

// A YYYYMMDD number as a day number; -1 when it is no date.
int64_t llDayOfDate(int32_t lDate) {
    // 20240315 splits into 2024, 3 and 15. A date of 0, as a missing column gives, fails on the
    // year.
    const int y = lDate / 10000, m = lDate / 100 % 100, d = lDate % 100;
    if (y < 1900 || m < 1 || m > 12 || d < 1 || d > 31) return -1;
    return N_Tek::llDaysFromCivil(y, m, d);
}

}  // namespace

std::unique_ptr<I_DayBarInputs> pNewKernelDayBarInputs(const C_Commodity& o, bool bPreviousDay) {
    return std::make_unique<C_KernelDayBarInputs>(o, bPreviousDay);
}

// The trade date fields carry no year, so it is taken from lTime. The bias comes off before the
// date is split and goes back on at the end, which makes the result the start of the trade day in
// the time base of lTime.
int32_t lLiveBarTime(int32_t lTime, int iTradeMonth, int iTradeDay) {
    const N_Tek::T_CivilDate c = N_Tek::tCivilOf(static_cast<int64_t>(lTime) - N_Tek::kTimezoneBias);
    int iYear = c.iYear;
    // A clock at 31 December 2024 with a trade date of 2 January gives 2025.
    if (iTradeMonth == 1 && c.iMonth > 1) ++iYear;  // today's bar of January, the clock still in December
    return static_cast<int32_t>(N_Tek::llDaysFromCivil(iYear, iTradeMonth, iTradeDay) * 86400 + N_Tek::kTimezoneBias);
}

C_ArrangeDay::~C_ArrangeDay() = default;

// The text is "type,name", split at the first comma; without a comma nothing is changed and the
// result is false. The commodity is kept by address, so it must outlive this object.
bool C_ArrangeDay::bSetup(const C_Commodity& o, const std::string& sText, std::unique_ptr<I_DayBarInputs> pInputs) {
    const size_t u = sText.find(',');
    if (u == std::string::npos) return false;
    m_sType = sText.substr(0, u);
    m_sName = sText.substr(u + 1);
    m_pCommodity = &o;
    m_pInputs = pInputs ? std::move(pInputs) : pNewKernelDayBarInputs(o, bIsPreviousDay());
    vReadDates();
    m_bNoPrevBar = 0;
    // One missing column of the five is enough to give up on the stored previous bar; bBuildPlain
    // then adds it up from the ticks.
    for (const char* s : {"前開盤價", "前最高價", "前最低價", "前收盤價", "前總量"})
        if (!m_pInputs->bHasColumn(s)) m_bNoPrevBar = 1;
    if (bIsIntl(o)) {
        C_MappingTable& t = rMappingTable();
        // The table is loaded on first need. If that fails, the volume is not shown and bBuildIntl
        // uses the turnover in its place.
        if (!t.bLoaded() && !t.bLoad()) {
            iBugOut(0, "找不到Mapping.TBL");
            m_bShowVolume = 0;
        } else {
            m_bShowVolume = t.bIntlIndexShowsVolume(o.sGetCode().c_str()) ? 1 : 0;
        }
    }
    return true;
}

// Called again for each bar, so that a change of trade date or decimals after bSetup is picked up.
// The month and day pairs date the plain bars, the full dates the international ones.
void C_ArrangeDay::vReadDates() {
    I_DayBarInputs& in = *m_pInputs;
    m_iDecimals = static_cast<int>(in.llValue("小數位數"));
    m_bTradeMonth = static_cast<uint8_t>(in.llValue("交易日月份"));
    m_bTradeDay = static_cast<uint8_t>(in.llValue("交易日日期"));
    m_bPrevMonth = static_cast<uint8_t>(in.llValue("前交易日月份"));
    m_bPrevDay = static_cast<uint8_t>(in.llValue("前交易日日期"));
    m_lTradeDate = static_cast<int32_t>(in.llValue("交易日"));
    m_lPrevTradeDate = static_cast<int32_t>(in.llValue("前交易日"));
}

// The type word from the setup text decides whether the column is read as a double or as an
// integer.
double C_ArrangeDay::dVolume(const char* pszColumn) {
    return m_sType == "Double" ? m_pInputs->dValue(pszColumn) : static_cast<double>(m_pInputs->llValue(pszColumn));
}

float C_ArrangeDay::fPrice(int64_t llStored) const {
    int iExponent = m_iDecimals;
    int64_t llScale = 1;
    const C_Commodity& o = *m_pCommodity;
    if (o.bIsTwiFutures() || o.bIsTfeFutures()) {
        const std::string s = o.sGetCode();
        // These futures use a divisor set by the code and scale the stored number up to it. With
        // the usual exponent 2, a stored 1234 at one decimal gives 1234 * 10 / 100 = 123.4. Other
        // commodities divide by their decimals alone: 12345 at two gives 123.45.
        iExponent = m_iDecimals == 4 ? 4 : (s.rfind("7005", 0) == 0 || s.rfind("7006", 0) == 0) ? 3 : 2;
        llScale = m_iDecimals == 0 ? 100 : m_iDecimals == 1 ? 10 : 1;
    }
    iExponent = std::clamp(iExponent, 0, 6);
    return static_cast<float>(static_cast<double>(llStored * llScale) / std::pow(10.0, iExponent));
}

bool C_ArrangeDay::bBuildBar(T_GRID_REC& tOut) {
    if (!m_pInputs || !m_pCommodity) return false;
    vReadDates();
    T_GRID_REC b;
    // The bar is built in a local, so the caller's record stays untouched when there is nothing to
    // build.
    if (!(bIsIntl(*m_pCommodity) ? bBuildIntl(b) : bBuildPlain(b))) return false;
    tOut = b;
    return true;
}

bool C_ArrangeDay::bBuildPlain(T_GRID_REC& b) {
    I_DayBarInputs& in = *m_pInputs;
    int iMonth = 0, iDay = 0;
    int32_t lTime = 0;
    if (bIsPreviousDay()) {
        if (m_bPrevMonth == 0 || m_bPrevDay == 0) return false;
        // Fetched even when the stored columns supply the prices, because the time of the last
        // tick is what gives the bar its year.
        const std::vector<T_DayTick> v = in.vTicks();
        if (m_bNoPrevBar == 0 && in.llValue("前收盤價") != 0) {
            b.fClose = fPrice(in.llValue("前收盤價"));
            b.fOpen = fPrice(in.llValue("前開盤價"));
            b.fHigh = fPrice(in.llValue("前最高價"));
            b.fLow = fPrice(in.llValue("前最低價"));
            b.fVolume = static_cast<float>(dVolume("前總量"));
        } else {
            // Without stored values the ticks make the bar: prices 10, 12, 9, 11 give open 10,
            // high 12, low 9 and close 11. The volume is summed as a double, since a float would
            // lose small trades once the sum is large.
            double dSum = 0;
            for (size_t i = 0; i < v.size(); ++i) {
                const float p = fPrice(v[i].lPrice);
                if (i == 0) b.fOpen = b.fHigh = b.fLow = p;
                b.fClose = p;
                b.fHigh = std::max(b.fHigh, p);
                b.fLow = std::min(b.fLow, p);
                dSum += v[i].lVolume;
            }
            b.fVolume = static_cast<float>(dSum);
        }
        // No ticks, or a last one without a time, means the year can't be told, so there is no
        // bar.
        if (v.empty() || v.back().lTime <= 0) return false;
        lTime = v.back().lTime;
        iMonth = m_bPrevMonth;
        iDay = m_bPrevDay;
    } else {
        if (m_bTradeMonth == 0 || m_bTradeDay == 0) return false;
        b.fClose = fPrice(in.llValue("成交價"));
        b.fOpen = fPrice(in.llValue("開盤價"));
        b.fHigh = fPrice(in.llValue("最高價"));
        b.fLow = fPrice(in.llValue("最低價"));
        b.fVolume = static_cast<float>(dVolume("總成交量"));
        // lLiveBarTime takes just the year and month from this time; the bar's own month and day
        // come from the trade date fields.
        lTime = static_cast<int32_t>(in.llValue("最後成交時間"));
        // Kernels without a last-trade time: noon of the trade date.
        if (lTime < 1) lTime = g_lTradeDate.load() / 86400 * 86400 + 43200;
        iMonth = m_bTradeMonth;
        iDay = m_bTradeDay;
    }
    if (iMonth > 12 || iDay > 31) return false;
    b.lTime = lLiveBarTime(lTime, iMonth, iDay);
    return true;
}

bool C_ArrangeDay::bBuildIntl(T_GRID_REC& b) {
    I_DayBarInputs& in = *m_pInputs;
    // Prices here are divided by the decimals alone, without the futures scaling of fPrice.
    const double D = std::pow(10.0, std::clamp(m_iDecimals, 0, 6));
    auto price = [D](int64_t v) { return static_cast<float>(static_cast<double>(v) / D); };
    int64_t llDay = -1;
    if (bIsPreviousDay()) {
        const std::vector<T_DayTick> v = in.vTicks();
        if (m_lPrevTradeDate == 0 || v.empty()) return false;
        // Each tick carries its own open, high and low, so the day opens with the first tick's
        // open and closes with the last tick's price, while high and low are taken over all of
        // them.
        b.fOpen = price(v.front().lOpen);
        b.fClose = price(v.back().lPrice);
        b.fHigh = price(v.front().lHigh);
        b.fLow = price(v.front().lLow);
        double dSum = 0;
        for (const T_DayTick& t : v) {
            b.fHigh = std::max(b.fHigh, price(t.lHigh));
            b.fLow = std::min(b.fLow, price(t.lLow));
            dSum += m_bShowVolume ? t.lVolume : t.lAmount;
        }
        b.fVolume = static_cast<float>(dSum);
        llDay = llDayOfDate(m_lPrevTradeDate);
    } else {
        b.fClose = price(in.llValue("成交價"));
        b.fOpen = price(in.llValue("開盤價"));
        b.fHigh = price(in.llValue("最高價"));
        b.fLow = price(in.llValue("最低價"));
        // Where the mapping table shows no volume for the code, the bar's volume field holds the
        // turnover.
        b.fVolume = static_cast<float>(m_bShowVolume ? dVolume("總成交量") : dVolume("總成交金額"));
        llDay = llDayOfDate(m_lTradeDate);
    }
    // The full date is needed here, as no year is worked out from a clock; a missing or impossible
    // one gives no bar.
    if (llDay < 0) return false;
    const std::string s = m_pCommodity->sGetCode();
    // Applied after the choice above, so for these two codes it scales volume and turnover alike:
    // 250000 becomes 2500.
    if (s == "TWO" || s == "TWI") b.fVolume /= 100.0f;
    // The start of the day without the timezone bias that lLiveBarTime adds to plain bars.
    b.lTime = static_cast<int32_t>(llDay * 86400);
    return true;
}
