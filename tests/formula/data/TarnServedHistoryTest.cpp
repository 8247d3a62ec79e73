// The history reader over the simulated market's files: what the test
// server's history writes, the reader gives back field by field.
#include "formula/data/FormulaStockKey.h"
#include "formula/data/TarnClass.h"
#include "history/HisKinds.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/MarketData.h"

#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace N_FormulaData;

// Answers name lookups from one set of codes, which the tests fill from the simulated universe.
// The emerging and international lists stay empty, so a code can be found only as one of these
// stocks. The texts passed in must not be null, since the set lookup makes a std::string of them.
class C_ServedKeys : public I_StockKeySources {
public:
    bool bNameTableKnows(const char* psz) override { return m_setCodes.count(psz) != 0; }
    void vEmergingCommodities(std::map<std::string, T_StockInfoKeys>&) override {}
    void vInternationalSymbols(std::map<std::string, T_NameID>&) override {}
    bool bCodeOfKey(const T_StockInfoKeys&, std::string&) override { return false; }
    // An unknown code leaves both outputs untouched. For a known one the text is its own code, and
    // word 0 of the key gets its number, 2330 for "2330". The word has 16 bits, so a number above
    // 65535 would wrap: 100000 becomes 34464.
    bool bResolveCode(const char* psz, std::string& s, T_StockInfoKeys& k) override {
        if (m_setCodes.count(psz) == 0) return false;
        s = psz;
        k.vSetWord(0, static_cast<uint16_t>(std::atoi(psz)));
        return true;
    }
    std::set<std::string> m_setCodes;
};

// The commodity lookup and the key lookup read the same set, so a code is either known to both or
// to neither.
class C_ServedSources : public I_TarnSources {
public:
    T_TarnCommodity tCommodity(const char* psz) override {
        T_TarnCommodity c;
        c.bValid = m_keys.m_setCodes.count(psz) != 0;
        return c;
    }
    int iTradeDay() override { return m_iTradeDay; }
    int iIntlShowsVolume(const char*) override { return 1; }
    I_StockKeySources* pKeySources() override { return &m_keys; }
    I_TopJPSource* pTopJP() override { return nullptr; }
    C_ServedKeys m_keys;
    // Both tests set this to the day the history was made for before they load a series.
    int m_iTradeDay = 0;
};

// The reader keeps a pointer to m_sources, which is therefore declared first and destroyed last.
class TarnServedHistory : public C_TempDataRoot {
protected:
    // Reads a whole open file straight into its record type, bypassing the reader under test. An
    // empty file is not read at all, a failed read gives an empty vector, and a short read is cut
    // to the records that arrived.
    template <class File>
    static std::vector<typename File::RecordType> vRecords(File& f) {
        std::vector<typename File::RecordType> v(f.m_iRecordCount);
        const int n = v.empty() ? 0 : f.iRead(0, v.data(), f.m_iRecordCount);
        v.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return v;
    }
    // The result of iLoadSeries is not looked at; a load that fails has to show up in the callers'
    // size checks.
    T_RawSeries tLoad(const char* pszId, int iPeriod, const char* pszField, int iCode) {
        T_RawSeries r;
        r.vSetStockID(pszId);
        r.vSetFieldName(pszField);
        r.tHead.wPeriodKind = static_cast<uint16_t>(iPeriod);
        r.tHead.wFieldCode = static_cast<uint16_t>(iCode);
        r.vSetMultiplier(1);
        m_reader.iLoadSeries(r);
        return r;
    }
    C_ServedSources m_sources;
    C_TarnClass m_reader{&m_sources};
};

// The files are written once and then read twice, directly as records and through the reader, and
// the two results are compared bar by bar. The sizes are asserted first because the loops index
// both sides with one counter.
TEST_F(TarnServedHistory, DayWeekMonthAndMinuteSeriesOf2330AreTheFilesRecords) {
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kSmall, 1, 5, 12);
    const int iTradeDay = N_QuoteServer::C_HistoryMaker::iDayOf(2026, 12, 28);
    const N_QuoteServer::C_HistoryMaker m(u, 1, iTradeDay, 300, 2);
    N_QuoteServer::C_HistoryMaker::T_Counts t;
    ASSERT_TRUE(m.bWriteAll(t, [](const std::string& s) { ADD_FAILURE() << s; }));
    // Without its code in the set, a stock is neither a valid commodity nor resolvable to a key,
    // so this comes before any load.
    for (const auto& s : u.vStocks()) m_sources.m_keys.m_setCodes.insert(s.sCode);
    m_sources.m_iTradeDay = iTradeDay;

    KIV::DayHisFile day(true);
    ASSERT_TRUE(day.bOpen("2330"));
    const auto vDays = vRecords(day);
    ASSERT_FALSE(vDays.empty());
    const T_RawSeries c = tLoad("2330", PERIOD_DAY, "C", 1), v = tLoad("2330", PERIOD_DAY, "V", 5);
    ASSERT_EQ(vDays.size(), c.vValues.size());
    ASSERT_EQ(vDays.size(), v.vValues.size());
    for (size_t i = 0; i < vDays.size(); ++i) {
        const auto a = KIV::aValuesOf(vDays[i]);
        EXPECT_EQ(vDays[i].m_Key, c.vTimes[i]);
        // Prices are stored in hundredths, 12345 for 123.45, while the volume in slot 4 is taken
        // unscaled.
        EXPECT_DOUBLE_EQ(a[0] / 100.0, c.vValues[i]);
        EXPECT_DOUBLE_EQ(a[4], v.vValues[i]);
    }
    // The history ends before the trade day.
    EXPECT_EQ(0, c.tHead.byHasToday);
    EXPECT_DOUBLE_EQ(c.vValues.back(), c.tHead.dReference);

    for (bool bWeek : {true, false}) {
        SCOPED_TRACE(bWeek ? "week" : "month");
        KIV::WMHisFile wm(true);
        ASSERT_TRUE(wm.bOpen("2330", bWeek));
        const auto vPeriods = vRecords(wm);
        const T_RawSeries w = tLoad("2330", bWeek ? PERIOD_WEEK : PERIOD_MONTH, "C", 1);
        ASSERT_EQ(vPeriods.size(), w.vValues.size());
        for (size_t i = 0; i < vPeriods.size(); ++i) {
            // The stored end day is the first day after the period, so the bar is labelled one day
            // earlier.
            const int iEnd = vPeriods[i].m_sEndDay;
            const uint32_t uClose = vPeriods[i].m_aValue[0];
            EXPECT_EQ(iEnd - 1, w.vTimes[i]);
            EXPECT_DOUBLE_EQ(uClose / 100.0, w.vValues[i]);
        }
        // The newest period's close is the last day's.
        EXPECT_DOUBLE_EQ(c.vValues.back(), w.vValues.back());
    }

    // Minute keys are passed on unchanged as bar times, for one-minute and five-minute files
    // alike.
    for (bool bFive : {false, true}) {
        SCOPED_TRACE(bFive ? "min5" : "min1");
        KIV::MinHisFile f(true);
        ASSERT_TRUE(f.bOpen("2330", bFive));
        const auto vMinutes = vRecords(f);
        ASSERT_FALSE(vMinutes.empty());
        const T_RawSeries mc = tLoad("2330", bFive ? PERIOD_MIN5 : PERIOD_MIN1, "C", 1);
        ASSERT_EQ(vMinutes.size(), mc.vValues.size());
        for (size_t i = 0; i < vMinutes.size(); ++i) {
            const uint32_t uClose = vMinutes[i].m_aValue[0];
            EXPECT_EQ(static_cast<int32_t>(vMinutes[i].m_Key), mc.vTimes[i]);
            EXPECT_DOUBLE_EQ(uClose / 100.0, mc.vValues[i]);
        }
    }
}

// The expected values are computed from the dividend events that the maker reports, and compared
// with the DIV_C series the reader derives from the files. Stocks without days or without an event
// in range are passed over until three have been checked.
TEST_F(TarnServedHistory, ExRightsClosesOfASimulatedStockBeforeItsExDays) {
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kSmall, 1, 5, 12);
    const int iTradeDay = N_QuoteServer::C_HistoryMaker::iDayOf(2026, 12, 28);
    const N_QuoteServer::C_HistoryMaker m(u, 1, iTradeDay, 300, 0);
    N_QuoteServer::C_HistoryMaker::T_Counts t;
    ASSERT_TRUE(m.bWriteAll(t, [](const std::string& s) { ADD_FAILURE() << s; }));
    for (const auto& s : u.vStocks()) m_sources.m_keys.m_setCodes.insert(s.sCode);
    m_sources.m_iTradeDay = iTradeDay;
    int iChecked = 0;
    for (size_t k = 0; k < u.vStocks().size() && iChecked < 3; ++k) {
        const N_QuoteServer::T_StockHistory h = m.tStock(static_cast<int>(k));
        if (h.vDays.empty()) continue;
        const int iLast = h.vDays.back().m_Key;
        std::vector<std::pair<int, N_QuoteServer::T_DividendEvent>> vInRange;
        for (const auto& e : h.vEvents) {
            // The date is a decimal yyyymmdd: 20260715 splits into 2026, 7 and 15.
            const int d = N_QuoteServer::C_HistoryMaker::iDayOf(e.iDate / 10000, e.iDate / 100 % 100, e.iDate % 100);
            // An event on the first day has no bar before it to adjust, and one after the last day
            // is left out of the expectation.
            if (d > h.vDays.front().m_Key && d <= iLast) vInRange.emplace_back(d, e);
        }
        if (vInRange.empty()) continue;
        const std::string& sCode = u.vStocks()[k].sCode;
        SCOPED_TRACE(sCode);
        const T_RawSeries c = tLoad(sCode.c_str(), PERIOD_DAY, "C", 1);
        const T_RawSeries dc = tLoad(sCode.c_str(), PERIOD_DAY, "DIV_C", 6);
        ASSERT_EQ(c.vValues.size(), dc.vValues.size());
        ASSERT_FALSE(c.vValues.empty());
        // No event in range lies after the last bar, so its adjusted close is the close itself.
        EXPECT_DOUBLE_EQ(c.vValues.back(), dc.vValues.back());
        // The loops below rely on this order: the reverse walk takes the newest event first, and
        // front() is the earliest ex-day.
        std::sort(vInRange.begin(), vInRange.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i + 1 < c.vValues.size(); ++i) {
            // Events after the bar's day, newest first, in single precision.
            float f = static_cast<float>(c.vValues[i]);
            // The order changes the result. Take a close of 100, a newer event with stock 1 and an
            // older one with cash 2: newest first gives 100 / 1.1 - 2 = 88.91, the other way round
            // 98 / 1.1 = 89.09.
            for (auto it = vInRange.rbegin(); it != vInRange.rend(); ++it)
                if (it->first > c.vTimes[i])
                    f = (f - static_cast<float>(it->second.dCash)) / (1.0f + static_cast<float>(it->second.dStock) / 10.0f);
            EXPECT_FLOAT_EQ(f, static_cast<float>(dc.vValues[i])) << c.vTimes[i];
        }
        // A bar just before the first ex-day in range differs from its close.
        for (size_t i = 0; i < c.vTimes.size(); ++i)
            if (c.vTimes[i] + 1 >= vInRange.front().first) {
                // For an ex-day 100 and bars on 97, 98, 99 and 100, the search stops at 99 and
                // compares 98, which surely lies before the event. If the search stops at the
                // first bar there is none before it to compare.
                if (i > 0) EXPECT_NE(c.vValues[i - 1], dc.vValues[i - 1]);
                break;
            }
        ++iChecked;
    }
    EXPECT_GT(iChecked, 0) << "no simulated stock has an ex day inside its history";
}

}  // namespace
