#include "screening/FsChipIndicators.h"

#include "chart/datasource/BrokerCharts.h"
#include "chart/datasource/BrokerData.h"
#include "chart/datasource/FundamentalCharts.h"
#include "chart/datasource/MarginCharts.h"
#include "chart/framework/TekChart.h"
#include "chart/view/DayTekScreen.h"
#include "foundation/BugOut.h"
#include "history/RingFile.h"
#include "history/RingFileFormat.h"
#include "kernel/Commodity.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "shell/IniRef.h"

#include <cstring>
#include <filesystem>
#include <new>

namespace {

// Not owned: nothing here deletes it, so a replacement must stay alive until vSetFSChipServices is
// called again.
I_FSChipServices* s_pChipServices = nullptr;

// Taipei's offset: the depository days follow the local calendar.
constexpr long long kFsLocalOffsetSeconds = 8 * 3600;

// The day of the month of a day number (the civil calendar from days).
int iFsDayOfMonth(int iDay) {
    // Counts from 1 March of year 0, so that a leap day falls at the end of the counted year. Day
    // 0 gives z 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10, hence 306 - 306 + 1 = 1,
    // the first of January.
    const long long z = static_cast<long long>(iDay) + 719468;
    // Division truncates toward zero, so a negative z is shifted first to get the floor.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    return static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
}

} // namespace

// The table is indexed by the enum value without a range check, so its order must stay that of
// E_FSChipChart.
const char* pszFSChipChartName(E_FSChipChart e) {
    static const char* const s_apsz[] = {
        "C_CHART_CASH",  "C_CHART_CASHR",  "C_CHART_MADD",       "C_CHART_MADDR",       "C_CHART_MREM",
        "C_CHART_MREMR", "C_CHART_SHEET",  "C_CHART_SHEETR",     "C_CHART_SADD",        "C_CHART_SADDR",
        "C_CHART_SREM",  "C_CHART_SREMR",  "C_CHART_OFFSET_BAR", "C_CHART_OFFSETR_BAR", "C_CHART_CS_RTO",
        "C_BRK_BUY_SELL", "C_BRK_BUY_OVER_SELL", "C_SVOLUME", "C_PE"};
    return s_apsz[static_cast<int>(e)];
}

std::string I_FSChipServices::sCode(const T_CommodityLocator& t) { return t.sGetCode(); }

C_Commodity I_FSChipServices::oCommodity(const std::string& sCode) { return C_Commodity(sCode.c_str()); }

// Goes through the virtual oCommodity, so a replacement that overrides just that one also decides
// which codes are usable here and in bChartLines.
bool I_FSChipServices::bUsableCommodity(const std::string& sCode) { return oCommodity(sCode).bIsValid(); }

namespace {

// The ids do not follow the enum's order, hence the switch. The four charts without an id, three
// broker charts and PE, are built by name in bChartLines before this is asked.
int iFsMarginChartId(E_FSChipChart e) {
    switch (e) {
    case E_FSChipChart::Cash: return 30;
    case E_FSChipChart::CashRatio: return 31;
    case E_FSChipChart::Sheet: return 32;
    case E_FSChipChart::SheetRatio: return 33;
    case E_FSChipChart::ShortMarginRatio: return 34;
    case E_FSChipChart::MarginAdd: return 35;
    case E_FSChipChart::MarginAddRatio: return 36;
    case E_FSChipChart::ShortAdd: return 37;
    case E_FSChipChart::ShortAddRatio: return 38;
    case E_FSChipChart::MarginRemain: return 39;
    case E_FSChipChart::MarginRemainRatio: return 40;
    case E_FSChipChart::ShortRemain: return 41;
    case E_FSChipChart::ShortRemainRatio: return 42;
    case E_FSChipChart::Offset: return 201;
    case E_FSChipChart::OffsetRatio: return 202;
    default: return -1;
    }
}

} // namespace

// The period goes to the document directly and the chart is built on a
// private settings file of its defaults: the window's "TEK.INI" is neither
// set ("日線類別") nor given the chart's sections, so a weekly screening
// leaves the day chart as it was. The lines copied are the chart's own data
// lines, which its settings do not change; the average-line vectors only add
// lines after them, so they are not built.
bool I_FSChipServices::bChartLines(const std::string& sCode, E_FSChipChart e, int iPeriodKind, int /*iAverage*/,
                                   bool bCompute, std::vector<std::vector<float>>& aLines) {
    // Cleared before the first test, so a failed call leaves no lines of an earlier one.
    aLines.clear();
    const C_Commodity o = oCommodity(sCode);
    if (!o.bIsValid()) return false;
    std::error_code ec;
    // The error-code overload keeps a failure from throwing; the code itself is not looked at.
    std::filesystem::create_directories(N_Platform::sDataRoot() + "/DATA", ec);
    // Declared before the chart, which receives its raw pointer: locals are destroyed in reverse
    // order, so the document outlives the chart.
    std::unique_ptr<C_DAY_TEK_DOC> pDoc(new (std::nothrow) C_DAY_TEK_DOC(o, iPeriodKind, 1, -1));
    if (!pDoc || pDoc->iGetRecordCount() <= 0) return false;
    C_IniRef tIni;
    T_IniSectionRef tSection{tIni, pszFSChipChartName(e)};
    std::unique_ptr<C_TEKCHART> pChart;
    switch (e) {
    case E_FSChipChart::BrokerBuySell: pChart.reset(new (std::nothrow) C_BRK_BUY_SELL(pDoc.get(), -1, tSection)); break;
    case E_FSChipChart::BrokerBuyOverSell:
        pChart.reset(new (std::nothrow) C_BRK_BUY_OVER_SELL(pDoc.get(), -1, tSection));
        break;
    case E_FSChipChart::BrokerVolume: pChart.reset(new (std::nothrow) C_SVOLUME(pDoc.get(), -1, tSection)); break;
    case E_FSChipChart::PriceEarnings: pChart.reset(new (std::nothrow) C_PE(pDoc.get(), tSection)); break;
    default: pChart.reset(pNewMarginChart(iFsMarginChartId(e), pDoc.get(), tSection)); break;
    }
    if (!pChart) return false;
    // The margin and ratio indicators read their chart as constructed and pass false; the broker
    // and PE indicators need this computation first.
    if (bCompute) pChart->vCompute(0);
    const std::vector<float>* pSeries = pChart->pGetSeries();
    // A chart without a series still returns true with no lines, so callers test the size before
    // they index.
    for (int k = 0; pSeries && k < pChart->iSeriesCount(); ++k) aLines.push_back(pSeries[k]);
    return true;
}

void I_FSChipServices::vSetBrokerSelection(int iMode, int iValue) {
    T_BrokerFilter t;
    t.nKind = static_cast<int16_t>(iMode);
    t.nValue = static_cast<int16_t>(iValue);
    vSetBrokerFilter(t);
}

void I_FSChipServices::vResetBrokerSelection() { vResetBrokerFilter(); }

// The offset is added before the division, so the day changes at local midnight: Unix time 57600
// (16:00 UTC) gives (57600 + 28800) / 86400 = day 1.
int I_FSChipServices::iToday() {
    return static_cast<int>((N_Platform::llGetUnixTime() + kFsLocalOffsetSeconds) / 86400);
}

void vSetFSChipServices(I_FSChipServices* p) { s_pChipServices = p; }

I_FSChipServices& rFSChipServices() {
    static I_FSChipServices s_tProgram;
    return s_pChipServices ? *s_pChipServices : s_tProgram;
}

void vFSResetBrokerSelection() { rFSChipServices().vResetBrokerSelection(); }

// Day 0 was a Thursday, hence the 4; the second modulo keeps days before 1970 in 0 to 6. Monday to
// Friday count as trading days without regard to holidays.
bool bFSIsTradingDay(int iDay) {
    const int iWeekday = ((iDay + 4) % 7 + 7) % 7; // 0 Sunday
    if (iWeekday == 0) return false;
    if (iWeekday != 6) return true;
    const int iDayOfMonth = iFsDayOfMonth(iDay);
    // The first Saturday of a month falls on the 1st to 7th, the third on the 15th to 21st. Day 2
    // (3 January 1970) and day 16 (the 17th) pass, day 9 (the 10th) does not.
    return iDayOfMonth <= 7 || (iDayOfMonth >= 15 && iDayOfMonth <= 21);
}

// --- Chart-based ---

C_FS_ChipChart::C_FS_ChipChart(const T_FSRequirement& r, const T_FSHistoryContext& c) : C_FS_TekChart(r, c) {
    const std::string s = rFSChipServices().sCode(c.m_tLocator);
    // The buffer starts zeroed and its last byte is not written, so the text stays terminated; a
    // code longer than 7 bytes is cut.
    std::strncpy(m_szCode, s.c_str(), sizeof m_szCode - 1);
}

// Turns the requirement's period code into the document's kind: 2 becomes 1 (week), 3 becomes 2
// (month). The ring-file indicators use the period code unconverted.
int C_FS_ChipChart::iPeriodKind() const {
    // Any period code other than week and month counts as day.
    return m_rRequirement.iPeriodCode == 2 ? 1 : m_rRequirement.iPeriodCode == 3 ? 2 : 0;
}

// Minute requirements and empty bar ranges are turned away before any service is called. A null
// pszClass suppresses the trace line for an unusable commodity but not the failure.
bool C_FS_ChipChart::bChart(const char* pszClass, E_FSChipChart e, int iAverage, bool bCompute,
                            std::vector<std::vector<float>>& aLines) const {
    if (m_rRequirement.iMinute || m_iCount <= 0) return false;
    I_FSChipServices& s = rFSChipServices();
    if (!s.bUsableCommodity(m_szCode)) {
        if (pszClass) iBugOut(0, "[%s]商品[%s]有問題，不處理", pszClass, m_szCode);
        return false;
    }
    return s.bChartLines(m_szCode, e, iPeriodKind(), iAverage, bCompute, aLines);
}

// Entry t goes to bar t, which presumes that series and bars begin together. A longer series is
// cut at m_iCount; a shorter one leaves the later bars untouched.
void C_FS_ChipChart::vCopyFromStart(const std::vector<float>& a) {
    for (size_t t = 0; t < a.size() && t < static_cast<size_t>(m_iCount); ++t) m_aLine[0][t] = a[t];
}

// Aligns the newest entries with the newest bars. With 5 entries, iSkipLast 1 and 3 bars, bars 2,
// 1 and 0 get entries 3, 2 and 1. A series that runs out early leaves the oldest bars untouched.
void C_FS_ChipChart::vCopyFromEnd(const std::vector<float>& a, size_t iSkipLast, bool bNegate) {
    if (a.size() <= iSkipLast) return;
    size_t iFrom = a.size() - iSkipLast; // one past the first copied entry
    for (int t = m_iCount - 1; t >= 0 && iFrom > 0; --t) {
        float f = a[--iFrom];
        m_aLine[0][static_cast<size_t>(t)] = bNegate ? -f : f;
    }
}

namespace {

// A chart and the average-line argument that goes with it. The program's own bChartLines ignores
// that argument, but a replacement service receives it.
struct T_FsChartChoice {
    E_FSChipChart e;
    int iAverage;
};

} // namespace

// Parameter 1 (1 to 6) picks the chart and parameter 2 (1 or 2) the series line in it: 3 and 2
// read the second line of MarginAdd.
void C_FS_OI_CASH::vCompute() {
    static const T_FsChartChoice s_a[] = {{E_FSChipChart::Cash, 0},         {E_FSChipChart::CashRatio, 0},
                                          {E_FSChipChart::MarginAdd, 1},    {E_FSChipChart::MarginAddRatio, 1},
                                          {E_FSChipChart::MarginRemain, 2}, {E_FSChipChart::MarginRemainRatio, 2}};
    const int p1 = iParam(0), p2 = iParam(1);
    // Must come before the table is indexed with p1 - 1.
    if (p1 < 1 || p1 > 6 || (p2 != 1 && p2 != 2)) return;
    std::vector<std::vector<float>> a;
    if (!bChart("C_FS_OI_CASH", s_a[p1 - 1].e, s_a[p1 - 1].iAverage, false, a)) return;
    if (a.size() >= static_cast<size_t>(p2)) vCopyFromStart(a[static_cast<size_t>(p2 - 1)]);
}

// Works as C_FS_OI_CASH does, with two further choices: 7 and 8 read the offset charts.
void C_FS_OI_SHEET::vCompute() {
    static const T_FsChartChoice s_a[] = {{E_FSChipChart::Sheet, 0},       {E_FSChipChart::SheetRatio, 0},
                                          {E_FSChipChart::ShortAdd, 1},    {E_FSChipChart::ShortAddRatio, 1},
                                          {E_FSChipChart::ShortRemain, 2}, {E_FSChipChart::ShortRemainRatio, 2},
                                          {E_FSChipChart::Offset, 1},      {E_FSChipChart::OffsetRatio, 1}};
    const int p1 = iParam(0), p2 = iParam(1);
    if (p1 < 1 || p1 > 8 || (p2 != 1 && p2 != 2)) return;
    std::vector<std::vector<float>> a;
    // No trace line for an unusable commodity here.
    if (!bChart(nullptr, s_a[p1 - 1].e, s_a[p1 - 1].iAverage, false, a)) return;
    if (a.size() >= static_cast<size_t>(p2)) vCopyFromStart(a[static_cast<size_t>(p2 - 1)]);
}

// Takes no parameters; the chart's first line is the value, and -1 asks for its default average
// vector.
void C_FS_OI_CS::vCompute() {
    std::vector<std::vector<float>> a;
    if (!bChart("C_FS_OI_CS", E_FSChipChart::ShortMarginRatio, -1, false, a) || a.empty()) return;
    vCopyFromStart(a[0]);
}

// Does not go through bChart, because the broker selection has to be set between the commodity
// test and the building of the chart.
void C_FS_BRK::vCompute() {
    const int p1 = iParam(0), p2 = iParam(1), p4 = iParam(3);
    int p3 = iParam(2);
    static const T_FsChartChoice s_a[] = {{E_FSChipChart::BrokerBuySell, 0},
                                          {E_FSChipChart::BrokerBuyOverSell, 1},
                                          {E_FSChipChart::BrokerVolume, 2}};
    if (p1 < 1 || p1 > 3 || m_rRequirement.iMinute || m_iCount <= 0) return;
    // A share in percent: 5 means 5.00% (500), 50 and 500 mean 50.00%.
    if (p2 == 1) {
        // Brings the share to hundredths of a percent by its size: 5 becomes 500, 50 becomes 5000,
        // 500 becomes 5000, and 1234 stays as 12.34%. The scale changes at 100: 99 becomes 9900,
        // but 100 becomes 1000, that is 10.00%.
        if (p3 < 100) p3 *= 100;
        else if (p3 < 1000) p3 *= 10;
    }
    I_FSChipServices& s = rFSChipServices();
    if (!s.bUsableCommodity(m_szCode)) {
        iBugOut(0, "[%s]商品[%s]有問題，不處理", "C_FS_BRK", m_szCode);
        return;
    }
    // Must precede bChartLines, since the selection reaches the chart through process-wide state
    // and not as an argument. It stays set on return, also when the chart fails.
    s.vSetBrokerSelection(p2 - 1, p3);
    std::vector<std::vector<float>> a;
    if (!s.bChartLines(m_szCode, s_a[p1 - 1].e, iPeriodKind(), s_a[p1 - 1].iAverage, true, a)) return;
    const bool bSellLine = p1 == 1 && p4 != 1;
    const size_t iLine = bSellLine ? 1 : 0;
    if (a.size() > iLine) vCopyFromEnd(a[iLine], 0, bSellLine);
}

// The last entry of the chart's line is left out, so the newest bar receives the one before it.
void C_FS_PE::vCompute() {
    std::vector<std::vector<float>> a;
    if (!bChart("C_FS_PE", E_FSChipChart::PriceEarnings, 0, true, a) || a.empty()) return;
    vCopyFromEnd(a[0], 1, false);
}

// --- Ring files ---

C_FS_RingChip::C_FS_RingChip(const T_FSRequirement& r, const T_FSHistoryContext& c)
    : C_FS_TekChart(r, c), m_tLocator(c.m_tLocator), m_sCode(rFSChipServices().sCode(c.m_tLocator)) {}

C_FS_RingChip::~C_FS_RingChip() { m_tLocator.vClear(); }

// The two vectors run in parallel and must have the same length. Bars for which no record is left
// are not written.
void C_FS_RingChip::vMatchByPeriod(const std::vector<int>& aDays, const std::vector<float>& aValues) {
    const int iPeriod = m_rRequirement.iPeriodCode;
    int iRecord = static_cast<int>(aDays.size()) - 1;
    // Days are matched by position, not by date: 3 records on 5 bars fill bars 4, 3 and 2, and a
    // day missing from the file shifts the older values toward the newer bars.
    if (iPeriod != 2 && iPeriod != 3) {
        for (int k = 1; k <= m_iCount && iRecord >= 0; ++k, --iRecord)
            m_aLine[0][static_cast<size_t>(m_iCount - k)] = aValues[static_cast<size_t>(iRecord)];
        return;
    }
    while (iRecord >= 0 && aDays[static_cast<size_t>(iRecord)] <= 0) --iRecord;
    const int iKind = iPeriod == 2 ? 2 : 3;
    // One bar takes the newest record of a period, then the other records of that period are
    // skipped. With two records in one week and one in the next, the last bar gets the later
    // week's record and the bar before it the second record of the earlier week. A period without
    // records leaves no gap.
    for (int t = m_iCount - 1; t >= 0 && iRecord >= 0; --t) {
        m_aLine[0][static_cast<size_t>(t)] = aValues[static_cast<size_t>(iRecord)];
        const int iKey = iPeriodNumber(iKind, aDays[static_cast<size_t>(iRecord)]);
        while (iRecord >= 0 && iPeriodNumber(iKind, aDays[static_cast<size_t>(iRecord)]) == iKey) --iRecord;
    }
}

namespace {

// Reads the whole ring of stream S into records of type T. An empty file, a failed allocation and
// a read that returns no records all give an empty vector, which callers take as nothing to
// compute. After a read the stream is closed.
template <class T, class S>
std::vector<T> aFsReadRing(S& f) {
    std::vector<T> v;
    if (f.m_iCount <= 0) return v;
    try {
        v.resize(static_cast<size_t>(f.m_iCount));
    } catch (const std::bad_alloc&) {
        return {};
    }
    // The capacity is passed in bytes, while the result is used as a number of records to trim the
    // vector.
    const int n = f.iReadRing(0, f.m_iCount, v.data(), static_cast<int>(v.size() * sizeof(T)));
    v.resize(static_cast<size_t>(n > 0 ? n : 0));
    f.vClose();
    return v;
}

} // namespace

// The share capital is the file header's, as the daily conversion writes it.
void C_FS_TWF::vCompute() {
    if (m_rRequirement.iMinute || m_iCount < 1 || m_sCode.empty()) return;
    C_ISTREAM_TWF f(m_sCode.c_str());
    // Taken from the open stream before aFsReadRing closes it.
    const double dCapital = static_cast<double>(f.m_lCapital);
    const std::vector<T_TWFRecord> v = aFsReadRing<T_TWFRecord>(f);
    if (v.empty()) return;
    const int p1 = iParam(0);
    std::vector<int> aDays;
    std::vector<float> aValues;
    for (const T_TWFRecord& r : v) {
        const int16_t sDay = r.sDay;
        int32_t al[3];
        // Copied as bytes, so the values need no particular alignment inside the record.
        std::memcpy(al, reinterpret_cast<const char*>(&r) + offsetof(T_TWFRecord, alValue), sizeof al);
        // Read as unsigned, so a stored value with the top bit set stays positive. The middle
        // value of the three is not used.
        const double dRemain = static_cast<uint32_t>(al[0]), dHolding = static_cast<uint32_t>(al[2]);
        double d = 0;
        switch (p1) {
        // The ratios are plain fractions, not percent: 250 of a capital of 1000 gives 0.25. A zero
        // capital gives 0 instead of a division by zero.
        case 1: d = dCapital == 0 ? 0 : dRemain / dCapital; break;
        case 2: d = dRemain; break;
        case 3: d = dHolding; break;
        case 4: d = dCapital == 0 ? 0 : dHolding / dCapital; break;
        // An unknown item keeps 0, so the bars are still filled, with zeros.
        default: break;
        }
        aDays.push_back(sDay);
        aValues.push_back(static_cast<float>(d));
    }
    vMatchByPeriod(aDays, aValues);
}

void C_FS_GHR::vCompute() {
    if (m_rRequirement.iMinute || m_iCount < 1 || m_sCode.empty()) return;
    C_ISTREAM_GHR f(m_sCode.c_str());
    const std::vector<T_GHRRecord> v = aFsReadRing<T_GHRRecord>(f);
    if (v.empty()) return;
    const int p1 = iParam(0);
    std::vector<int> aDays;
    std::vector<float> aValues;
    for (const T_GHRRecord& r : v) {
        const int16_t sDay = r.sDay;
        int32_t al[2];
        std::memcpy(al, reinterpret_cast<const char*>(&r) + offsetof(T_GHRRecord, alValue), sizeof al);
        aDays.push_back(sDay);
        // Item 1 is an unsigned quantity; item 2 is signed and stored in hundredths, so 1234
        // becomes 12.34. Other items give 0.
        aValues.push_back(p1 == 1 ? static_cast<float>(static_cast<uint32_t>(al[0]))
                          : p1 == 2 ? static_cast<float>(al[1]) / 100.0f
                                    : 0.0f);
    }
    const int iPeriod = m_rRequirement.iPeriodCode;
    // Months use the common matching; weeks and days below carry the newest record forward to
    // today.
    if (iPeriod == 3) {
        vMatchByPeriod(aDays, aValues);
        return;
    }
    const int iToday = rFSChipServices().iToday();
    int iRecord = static_cast<int>(aDays.size()) - 1;
    if (iPeriod == 2) {
        int t = m_iCount - 1;
        const int iLatestWeek = iPeriodNumber(2, aDays.back());
        // Repeats the newest value from this week back to the week of the newest record: when that
        // record is two weeks old, the last three bars get it. The older records then follow one
        // per bar, without their weeks being compared.
        for (int iWeek = iPeriodNumber(2, iToday); iWeek >= iLatestWeek && t >= 0; --iWeek, --t)
            m_aLine[0][static_cast<size_t>(t)] = aValues.back();
        for (--iRecord; t >= 0 && iRecord >= 0; --t, --iRecord)
            m_aLine[0][static_cast<size_t>(t)] = aValues[static_cast<size_t>(iRecord)];
        return;
    }
    int iDay = iToday;
    // Walks back from today over trading days, one per bar, and moves to the older record once the
    // day lies before the current one. With records on days 1 and 8 and today being day 11, the
    // last two bars (days 11 and 8) show the newer record and day 7 the older. The oldest record
    // serves all bars before it.
    for (int k = 1; k <= m_iCount; ++k, --iDay) {
        while (!bFSIsTradingDay(iDay)) --iDay;
        if (iDay < aDays[static_cast<size_t>(iRecord)] && iRecord > 0) --iRecord;
        m_aLine[0][static_cast<size_t>(m_iCount - k)] = aValues[static_cast<size_t>(iRecord)];
    }
}

// Type 28 is not among these, so it gives null like other unknown types, and the caller has to
// test the result.
std::unique_ptr<C_FS_TekChart> pFSCreateChipIndicator(const T_FSRequirement& r, const T_FSHistoryContext& c) {
    switch (r.iType) {
    case 25: return std::make_unique<C_FS_OI_CASH>(r, c);
    case 26: return std::make_unique<C_FS_OI_SHEET>(r, c);
    case 27: return std::make_unique<C_FS_OI_CS>(r, c);
    case 29: return std::make_unique<C_FS_TWF>(r, c);
    case 30: return std::make_unique<C_FS_GHR>(r, c);
    case 31: return std::make_unique<C_FS_BRK>(r, c);
    case 32: return std::make_unique<C_FS_PE>(r, c);
    default: return nullptr;
    }
}
