// The chip indicators: which chart line each choice copies and from which
// end, the broker selection, the commodity check and its trace line, and the
// foreign and depository holdings from ring files written byte by byte into
// a data root of their own (day, week and month matching, the trading
// Saturdays, damaged and empty files).
#include "support/TraceCapture.h"

#include "platform/WinPath.h"
#include "screening/FsChipIndicators.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// 2024-03-04, a Monday, as a day number.
constexpr int kMonday = 19786;

// Records what the indicator asked for and answers with lines prepared by the test, so both the
// request and the copying can be checked.
class C_FakeChip : public I_FSChipServices {
public:
    std::string sCode(const T_CommodityLocator&) override { return m_sCode; }
    bool bUsableCommodity(const std::string&) override { return m_bUsable; }
    bool bChartLines(const std::string& sCode, E_FSChipChart e, int iPeriodKind, int iAverage, bool bCompute,
                     std::vector<std::vector<float>>& aLines) override {
        ++m_iCharts;
        m_sChartCode = sCode;
        m_eChart = e;
        m_iKind = iPeriodKind;
        m_iAverage = iAverage;
        m_bCompute = bCompute;
        aLines = m_aLines;
        return m_bChartBuilt;
    }
    void vSetBrokerSelection(int iMode, int iValue) override {
        m_iMode = iMode;
        m_iValue = iValue;
    }
    // -9 is also the starting value of these fields, and no case expects it from a selection, so
    // it marks "not selected".
    void vResetBrokerSelection() override { m_iMode = m_iValue = -9; }
    int iToday() override { return m_iToday; }

    // The code is also the name of the ring files that vTwf and vGhr write; changing one alone
    // leaves the indicators without a file.
    std::string m_sCode = "9901", m_sChartCode;
    bool m_bUsable = true, m_bChartBuilt = true, m_bCompute = false;
    std::vector<std::vector<float>> m_aLines;
    int m_iCharts = 0, m_iKind = -1, m_iAverage = -9, m_iMode = -9, m_iValue = -9, m_iToday = kMonday;
    E_FSChipChart m_eChart = E_FSChipChart::Cash;
};

class FsChip : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        // Registers the address of a member, which TearDown takes back before the fixture goes
        // away.
        vSetFSChipServices(&m_tChip);
    }
    void TearDown() override {
        vSetFSChipServices(nullptr);
        vRemoveRoot();
    }
    // N bars of the requirement's stock, computed.
    std::vector<float> aCompute(int iType, std::vector<int> aParams, int N, int iPeriod = 1, int iMinute = 0) {
        // The bars are identical, so differences in the result can come only from a bar's
        // position, the fake's lines or the ring files.
        std::vector<T_FSBar> aBars(static_cast<size_t>(N), T_FSBar{0, 1, 1, 1, 1, 1});
        T_FSHistoryContext c;
        c.m_pBars = &aBars;
        c.m_iCount = N;
        T_FSRequirement r;
        r.iType = iType;
        r.iPeriodCode = iPeriod;
        r.iMinute = iMinute;
        r.iParamCount = static_cast<int>(aParams.size());
        for (size_t k = 0; k < aParams.size(); ++k) r.aiParam[k] = aParams[k];
        std::unique_ptr<C_FS_TekChart> p = pFSCreateChipIndicator(r, c);
        EXPECT_TRUE(p);
        // ASSERT macros cannot be used in a function that returns a value, so a missing indicator
        // is reported above and gives an empty series here.
        if (!p) return {};
        p->vCompute();
        return p->aLine(0);
    }
    template <class T>
    static void vAppend(std::string& s, T v) {
        // Writes the value's bytes as they lie in memory, with no padding between fields. The type
        // of the argument therefore sets the width in the file, which is why the callers cast.
        s.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    void vPut(const std::string& sRel, const std::string& sBytes) {
        // The folder is made first, because opening an output stream does not create it. An
        // existing file is replaced whole.
        std::filesystem::create_directories(std::filesystem::path(m_sRoot + "/" + sRel).parent_path());
        std::ofstream(m_sRoot + "/" + sRel, std::ios::binary) << sBytes;
    }
    struct T_Twf {
        int iDay;
        uint32_t uRemain, uHolding;
    };
    // A ring in time order, not full: head 0, the last key the newest day.
    void vTwf(int32_t lCapital, const std::vector<T_Twf>& a, int16_t iHead = 0) {
        // The header takes 4 + 2 + 2 = 8 bytes and each record 2 + 4 + 4 + 4 + 2 = 16. The
        // damaged-file test cuts at these sizes.
        std::string s;
        vAppend(s, lCapital);
        vAppend(s, iHead);
        vAppend(s, static_cast<int16_t>(a.empty() ? 0 : a.back().iDay));
        for (const T_Twf& t : a) {
            vAppend(s, static_cast<int16_t>(t.iDay));
            vAppend(s, t.uRemain);
            vAppend(s, uint32_t{0});
            vAppend(s, t.uHolding);
            vAppend(s, int16_t{0});
        }
        vPut("TWF/9901.TWF", s);
    }
    struct T_Ghr {
        int iDay;
        uint32_t uHoldings;
        // In hundredths of a percent: 1234 is shown as 12.34.
        int32_t lRatio;
    };
    void vGhr(const std::vector<T_Ghr>& a, int16_t iHead = 0) {
        // This header has no capital: 2 + 2 = 4 bytes, followed by records of 2 + 4 + 4 = 10.
        std::string s;
        vAppend(s, iHead);
        vAppend(s, static_cast<int16_t>(a.empty() ? 0 : a.back().iDay));
        for (const T_Ghr& t : a) {
            vAppend(s, static_cast<int16_t>(t.iDay));
            vAppend(s, t.uHoldings);
            vAppend(s, t.lRatio);
        }
        vPut("GHR/9901.GHR", s);
    }

    C_FakeChip m_tChip;
};

TEST_F(FsChip, ChartLinesCopied) {
    using E = E_FSChipChart;
    struct T_Case {
        const char* pszName;
        int iType;
        std::vector<int> aParams;
        int N, iPeriod, iMinute;
        std::vector<std::vector<float>> aLines;
        std::vector<float> aExpected;
        // When false, the chart must not be asked for, and the fields after it are not compared.
        bool bCharted;
        E eChart;
        // The kind is the period code less one: day 1 gives 0, week 2 gives 1 and month 3 gives 2.
        int iKind, iAverage;
    };
    const std::vector<std::vector<float>> aTwo = {{1, 2, 3}, {4, 5, 6}};
    // Alignment is what differs between the types. With two bars over {1, 2, 3}, type 25 copies
    // from the start and gives {1, 2}, while type 31 copies from the end and gives {2, 3}.
    const std::vector<T_Case> aCases = {
        {"1,1OI_C: the purchases line", 25, {1, 1}, 3, 1, 0, aTwo, {1, 2, 3}, true, E::Cash, 0, 0},
        {"1,2OI_C: the sales line", 25, {1, 2}, 3, 1, 0, aTwo, {4, 5, 6}, true, E::Cash, 0, 0},
        {"1,3OI_C computes nothing", 25, {1, 3}, 3, 1, 0, aTwo, {0, 0, 0}, false, E::Cash, -1, -9},
        {"7OI_C is no choice", 25, {7, 1}, 3, 1, 0, aTwo, {0, 0, 0}, false, E::Cash, -1, -9},
        {"4,1OI_C: the margin increase ratio", 25, {4, 1}, 3, 1, 0, aTwo, {1, 2, 3}, true, E::MarginAddRatio, 0, 1},
        {"a weekly 6,1OI_C", 25, {6, 1}, 3, 2, 0, aTwo, {1, 2, 3}, true, E::MarginRemainRatio, 1, 2},
        {"a longer series is copied from its start", 25, {1, 1}, 2, 1, 0, aTwo, {1, 2}, true, E::Cash, 0, 0},
        {"a shorter one leaves the rest 0", 25, {1, 1}, 4, 3, 0, aTwo, {1, 2, 3, 0}, true, E::Cash, 2, 0},
        {"7,2OI_S: the day-trade offset's second line", 26, {7, 2}, 3, 1, 0, aTwo, {4, 5, 6}, true, E::Offset, 0, 1},
        {"2,1OI_S", 26, {2, 1}, 3, 1, 0, aTwo, {1, 2, 3}, true, E::SheetRatio, 0, 0},
        {"OI_CS: line 0 with the default vector", 27, {}, 3, 1, 0, aTwo, {1, 2, 3}, true, E::ShortMarginRatio, 0, -1},
        {"1,1,5,2BRK: the sell line negated", 31, {1, 1, 5, 2}, 3, 1, 0, aTwo, {-4, -5, -6}, true, E::BrokerBuySell, 0, 0},
        {"1,1,5,1BRK: the buy line", 31, {1, 1, 5, 1}, 3, 1, 0, aTwo, {1, 2, 3}, true, E::BrokerBuySell, 0, 0},
        {"BRK copies from the end", 31, {3, 2, 5, 1}, 2, 1, 0, aTwo, {2, 3}, true, E::BrokerVolume, 0, 2},
        {"PE of 10 values: the latest nine bars take entries 8 to 0", 32, {}, 12, 1, 0,
         {{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}}, {0, 0, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18}, true,
         E::PriceEarnings, 0, 0},
        {"a minute item gives zeros", 25, {1, 1}, 3, 1, 1, aTwo, {0, 0, 0}, false, E::Cash, -1, -9},
        {"a minute BRK gives zeros", 31, {1, 1, 5, 2}, 3, 1, 1, aTwo, {0, 0, 0}, false, E::Cash, -1, -9},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // Assigning a new value keeps the object at the same address, so the registered pointer
        // stays good while counts and recorded arguments start afresh.
        m_tChip = C_FakeChip{};
        m_tChip.m_aLines = c.aLines;
        // Bars that get no value from a line stay 0, so the result has N entries in every case.
        EXPECT_EQ(aCompute(c.iType, c.aParams, c.N, c.iPeriod, c.iMinute), c.aExpected);
        EXPECT_EQ(m_tChip.m_iCharts, c.bCharted ? 1 : 0);
        if (!c.bCharted) continue;
        EXPECT_EQ(m_tChip.m_sChartCode, "9901");
        EXPECT_EQ(m_tChip.m_eChart, c.eChart) << pszFSChipChartName(m_tChip.m_eChart);
        EXPECT_EQ(m_tChip.m_iKind, c.iKind);
        EXPECT_EQ(m_tChip.m_iAverage, c.iAverage);
        EXPECT_EQ(m_tChip.m_bCompute, c.iType == 31 || c.iType == 32) << "BRK and PE compute their charts";
    }
}

TEST_F(FsChip, BrokerSelection) {
    struct T_Case {
        std::vector<int> aParams;
        // In these cases the mode is one less than the first two parameters, which are equal.
        // Shares end up in hundredths of a percent: 5 * 100 = 500, 500 * 10 = 5000, and 1500 is
        // taken as it is. The other two modes pass the third parameter on unchanged.
        int iMode, iValue;
    };
    // A share (p2 = 1) below 100 is in whole percent, below 1000 in tenths.
    const T_Case aCases[] = {{{1, 1, 5, 2}, 0, 500},  {{1, 1, 50, 2}, 0, 5000}, {{1, 1, 500, 2}, 0, 5000},
                             {{1, 1, 1500, 2}, 0, 1500}, {{2, 2, 5, 1}, 1, 5}, {{3, 3, 20, 1}, 2, 20}};
    for (const T_Case& c : aCases) {
        m_tChip = C_FakeChip{};
        m_tChip.m_aLines = {{1}, {2}};
        aCompute(31, c.aParams, 1);
        EXPECT_EQ(m_tChip.m_iMode, c.iMode) << c.aParams[2];
        EXPECT_EQ(m_tChip.m_iValue, c.iValue) << c.aParams[2];
    }
    // The last case left mode 2 behind, so -9 can only come from the reset reaching the service.
    vFSResetBrokerSelection();
    EXPECT_EQ(m_tChip.m_iMode, -9);
}

TEST_F(FsChip, UnusableCommodityIsTracedByItsClass) {
    struct T_Case {
        int iType;
        std::vector<int> aParams;
        const char* pszLine; // null: no line
    };
    const T_Case aCases[] = {
        {25, {1, 1}, "[C_FS_OI_CASH]商品[9901]有問題，不處理"},
        {26, {1, 1}, nullptr},
        {27, {}, "[C_FS_OI_CS]商品[9901]有問題，不處理"},
        {31, {1, 1, 5, 1}, "[C_FS_BRK]商品[9901]有問題，不處理"},
        {32, {}, "[C_FS_PE]商品[9901]有問題，不處理"},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.iType);
        m_tChip = C_FakeChip{};
        m_tChip.m_bUsable = false;
        // The lines hold values other than 0, so zeros in the result show that they were not
        // copied.
        m_tChip.m_aLines = {{1, 2}, {3, 4}};
        // Created anew for each case, so a line traced by one type cannot satisfy the check for
        // the next.
        C_TraceCapture tTrace;
        EXPECT_EQ(aCompute(c.iType, c.aParams, 2), (std::vector<float>{0, 0}));
        EXPECT_EQ(m_tChip.m_iCharts, 0);
        if (c.pszLine) {
            EXPECT_TRUE(tTrace.bHasLineStarting(c.pszLine));
        } else {
            // Type 26 stays silent: neither a tag of its own nor that of type 25 may appear.
            EXPECT_FALSE(tTrace.bHasLineStarting("[C_FS_OI_SHEET]"));
            EXPECT_FALSE(tTrace.bHasLineStarting("[C_FS_OI_CASH]"));
        }
    }
}

TEST(FsTradingDay, SaturdaysAndSundays) {
    // 2024-03: the 1st a Friday; Saturdays 2, 9, 16, 23, 30.
    const int iMar1 = kMonday - 3;
    // Of the five Saturdays only the first and third, offsets 1 and 15, are trading days. Offsets
    // 2 and 9 are Sundays, and 3 and 7 ordinary weekdays.
    const std::pair<int, bool> aCases[] = {
        {iMar1, true},       {iMar1 + 1, true},  {iMar1 + 2, false}, {iMar1 + 3, true},   {iMar1 + 8, false},
        {iMar1 + 15, true},  {iMar1 + 22, false}, {iMar1 + 29, false}, {iMar1 + 9, false}, {iMar1 + 7, true},
    };
    for (auto [iDay, bTrades] : aCases) EXPECT_EQ(bFSIsTradingDay(iDay), bTrades) << "March " << iDay - iMar1 + 1;
    // 2024-06-01 is a Saturday: the week holding the 1st ends on it.
    EXPECT_TRUE(bFSIsTradingDay(19875));
    // One week after the first Saturday of June is the second, which is closed; the third, on the
    // 15th, trades again.
    EXPECT_FALSE(bFSIsTradingDay(19882));
    EXPECT_TRUE(bFSIsTradingDay(19889));
}

TEST_F(FsChip, ForeignHoldings) {
    const int D = kMonday;
    // Week A: Mon, Wed, Fri; week B: Tue, Thu.
    vTwf(1000, {{D, 100, 10}, {D + 2, 200, 20}, {D + 4, 300, 30}, {D + 8, 400, 40}, {D + 10, 500, 50}});
    struct T_Case {
        const char* pszName;
        // Chooses the value: 1 is the remaining amount over the capital, 400 / 1000 = 0.4; 2 the
        // remaining amount; 3 the holding; 4 the holding over the capital, 50 / 1000 = 0.05.
        int p1, N, iPeriod;
        std::vector<float> aExpected;
    };
    // Records are matched backwards from the latest bar, and bars left over stay 0. By week the
    // last bar takes Thursday's 500 and the one before it Friday's 300; by month the five records
    // fall into one bar.
    const T_Case aCases[] = {
        {"day: the latest records to the latest bars", 2, 3, 1, {300, 400, 500}},
        {"more bars than records", 3, 6, 1, {0, 10, 20, 30, 40, 50}},
        {"remaining investable ratio by the header's capital", 1, 2, 1, {0.4f, 0.5f}},
        {"holding ratio", 4, 1, 1, {0.05f}},
        {"another choice gives 0", 5, 2, 1, {0, 0}},
        {"week: the latest record of each week", 2, 3, 2, {0, 300, 500}},
        {"month: the latest of the month", 2, 2, 3, {0, 500}},
        {"a minute item", 2, 2, 1, {0, 0}},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // The comparison gives 1 for the case with this name and 0 otherwise, and that is passed
        // as the minute setting. Renaming the case would turn it into a plain daily one.
        std::vector<float> a = aCompute(29, {c.p1}, c.N, c.iPeriod, std::string(c.pszName) == "a minute item");
        ASSERT_EQ(a.size(), c.aExpected.size());
        for (size_t i = 0; i < a.size(); ++i) EXPECT_FLOAT_EQ(a[i], c.aExpected[i]) << i;
    }
    // With a capital of 0 there is nothing to divide by, so the indicator has to answer 0 and not
    // an infinity.
    vTwf(0, {{D, 100, 10}});
    EXPECT_EQ(aCompute(29, {1}, 1), (std::vector<float>{0})) << "no capital: the ratio is 0";
}

TEST_F(FsChip, DepositoryDaysFollowTheTradingSaturdays) {
    const int iMar1 = kMonday - 3;
    struct T_Case {
        const char* pszName;
        // The bars' days are counted back from this day over trading days. From Sunday the 3rd
        // they are Saturday 2, Friday 1 and Thursday, February 29; from Sunday the 10th, Saturday
        // the 9th is skipped and they are the 8th and the 7th.
        int iToday;
        std::vector<T_Ghr> aRecords;
        int N;
        std::vector<float> aExpected;
    };
    const std::vector<T_Case> aCases = {
        {"a Sunday after the first Saturday starts at that Saturday", iMar1 + 2,
         {{iMar1 - 1, 1, 0}, {iMar1, 2, 0}, {iMar1 + 1, 3, 0}}, 3, {1, 2, 3}},
        {"a Sunday after the second Saturday starts at Friday", iMar1 + 9,
         {{iMar1 + 6, 7, 0}, {iMar1 + 7, 8, 0}}, 2, {7, 8}},
        {"a day without its record repeats the record before", iMar1 + 5,
         {{iMar1 + 2, 1, 0}, {iMar1 + 5, 2, 0}}, 3, {1, 1, 2}},
        {"older than every record: the oldest stays", iMar1 + 5, {{iMar1 + 5, 4, 0}}, 3, {4, 4, 4}},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_tChip.m_iToday = c.iToday;
        // Written anew for each case, since the records differ along with the day.
        vGhr(c.aRecords);
        EXPECT_EQ(aCompute(30, {1}, c.N), c.aExpected);
    }
    m_tChip.m_iToday = iMar1 + 5;
    vGhr({{iMar1 + 5, 4, 1234}});
    EXPECT_EQ(aCompute(30, {2}, 1), (std::vector<float>{12.34f})) << "the ratio in percent";
    // Choice 3 has no value in this indicator and gives 0, although the record is there.
    EXPECT_EQ(aCompute(30, {3}, 1), (std::vector<float>{0}));
}

TEST_F(FsChip, DepositoryWeeksAndMonths) {
    const int D = kMonday; // week W
    m_tChip.m_iToday = D + 16; // Wednesday of week W + 2
    // The records lie on Friday of week W and Thursday of week W + 1. Going back from W + 2 the
    // bars take 2, 2 and 1. The bar before week W gets 0, whereas a daily bar older than the
    // records repeats the oldest.
    vGhr({{D + 4, 1, 0}, {D + 10, 2, 0}});
    // Weeks W + 2 and W + 1 take the latest record; then the older one.
    EXPECT_EQ(aCompute(30, {1}, 4, 2), (std::vector<float>{0, 1, 2, 2}));
    EXPECT_EQ(aCompute(30, {1}, 2, 3), (std::vector<float>{0, 2})) << "one month";
}

TEST_F(FsChip, DamagedRingFilesGiveZeros) {
    const int D = kMonday;
    struct T_Case {
        const char* pszName;
        std::string sTwf, sGhr;
    };
    std::string sTwfHeadBeyond, sGhrHeadBeyond, sTwfCut;
    {
        // Two records with the head at 5, a position the file does not contain. The files are
        // written by the helpers and read back, so the damaged variants start from the real
        // layout.
        vTwf(1000, {{D, 100, 10}, {D + 1, 200, 20}}, 5);
        std::ifstream f(m_sRoot + "/TWF/9901.TWF", std::ios::binary);
        sTwfHeadBeyond.assign(std::istreambuf_iterator<char>(f), {});
        // Leaves 35 of 40 bytes, so the last 16-byte record is incomplete.
        sTwfCut = sTwfHeadBeyond.substr(0, sTwfHeadBeyond.size() - 5);
        vGhr({{D, 1, 0}}, 3);
        std::ifstream g(m_sRoot + "/GHR/9901.GHR", std::ios::binary);
        sGhrHeadBeyond.assign(std::istreambuf_iterator<char>(g), {});
    }
    const T_Case aCases[] = {
        {"a head beyond the records", sTwfHeadBeyond, sGhrHeadBeyond},
        {"a record cut short", sTwfCut, sGhrHeadBeyond.substr(0, sGhrHeadBeyond.size() - 3)},
        {"an empty file", "", ""},
        {"a header alone", sTwfHeadBeyond.substr(0, 8), sGhrHeadBeyond.substr(0, 4)},
        {"a short header", "\x01\x02", "\x01"},
    };
    // With sound files the same records would give values other than 0 for these bars, so the
    // zeros below come from the damage and not from a day that matches nothing.
    m_tChip.m_iToday = D + 1;
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        vPut("TWF/9901.TWF", c.sTwf);
        vPut("GHR/9901.GHR", c.sGhr);
        EXPECT_EQ(aCompute(29, {2}, 2), (std::vector<float>{0, 0}));
        EXPECT_EQ(aCompute(30, {1}, 2), (std::vector<float>{0, 0}));
    }
    // Removes the folder as well, so the indicator has to cope with a path that does not exist and
    // not just with an empty file.
    std::filesystem::remove_all(m_sRoot + "/TWF");
    EXPECT_EQ(aCompute(29, {2}, 2), (std::vector<float>{0, 0})) << "no file";
}

} // namespace
