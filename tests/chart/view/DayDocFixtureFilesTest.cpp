// The day document over the hand-built history files of data/HIS (see
// data/make_history_fixture.py for their bytes), read by the program's own
// file source from a data root: 30 day records of a stock at noon over the
// name's decimals (and the "7005" rule), the 5-day groups, the week file
// against the days, quarters and years from the month file, the float files
// of "TWO" and "TWO1", a contract's settlement, and the documents that load
// nothing.
#include "chart/view/DayDoc.h"

#include "support/FakeTekDoc.h"
#include "support/IniKeeperFixture.h"
#include "support/FakeNameDirectory.h"
#include "support/FakeRecordKernel.h"
#include "foundation/AppFolders.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int iFixtureDay(int y, int m, int d) { return static_cast<int>(N_Tek::llDaysFromCivil(y, m, d)); }

// The fixture's 30 weekdays from Wednesday 1 February 2023.
std::vector<int> vFixtureDays() {
    std::vector<int> v;
    for (int d = iFixtureDay(2023, 2, 1); v.size() < 30; ++d)
        if ((d + 4) % 7 != 0 && (d + 4) % 7 != 6) v.push_back(d);
    return v;
}

class C_FixtureKernels : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
    void vRemoveLast() { m_vKernels.pop_back(); }
};

class DayDocFixtureFiles : public C_IniKeeperFixture {
protected:
    void SetUp() override {
        C_IniKeeperFixture::SetUp();
        std::error_code ec;
        std::filesystem::copy(std::string(TQ_TEST_DATA_DIR) + "/HIS", sAt("HIS"),
                              std::filesystem::copy_options::recursive, ec);
        ASSERT_FALSE(ec) << ec.message();
        // The same days under a code of the 7005 family.
        std::filesystem::create_directories(sAt("HIS/DAY/7/0"));
        std::filesystem::copy_file(sAt("HIS/DAY/2/3/2330"), sAt("HIS/DAY/7/0/7005"), ec);
        ASSERT_FALSE(ec) << ec.message();
        m_oManager.vAdd(&m_oKernel);
        N_ApKernel::vSetLookupManager(&m_oManager);
    }
    void TearDown() override {
        N_ApKernel::vSetLookupManager(nullptr);
        C_IniKeeperFixture::TearDown();
    }
    // A listed stock of the name table (its record's decimals) and the kernel.
    C_Commodity oStock(uint16_t wCode, int iDecimals) {
        m_pNames = std::make_unique<C_FakeNameDirectory>();
        const std::string s = std::to_string(wCode);
        m_pNames->vAdd(0, wCode, s.c_str(), "股票", static_cast<uint8_t>(iDecimals));
        T_StockInfoKeys k;
        vSetCommodityKey(k, 0, wCode);
        m_oKernel.m_mRecords[k] = {s, "股票", 0, 0, 0, 0.0, true};
        return C_Commodity(k);
    }

    C_FakeRecordKernel m_oKernel{"上市", 0, "TW"};
    C_FixtureKernels m_oManager;
    std::unique_ptr<C_FakeNameDirectory> m_pNames;
};

TEST_F(DayDocFixtureFiles, TheDayFileLoadsItsThirtyDaysAtNoonOverTheNamesDecimals) {
    const std::vector<int> vDays = vFixtureDays();
    struct T_Case {
        uint16_t wCode;
        int iNameDecimals;
        float fDivisor;
    };
    // A record without decimals (0) counts as 2, as the name table reads it.
    for (const T_Case& c : {T_Case{2330, 3, 1000}, T_Case{2330, 2, 100}, T_Case{2330, 0, 100}, T_Case{7005, 2, 1000},
                            T_Case{7005, 0, 1000}}) {
        SCOPED_TRACE(testing::Message() << c.wCode << " with " << c.iNameDecimals << " decimals");
        const C_Commodity o = oStock(c.wCode, c.iNameDecimals);
        C_DAY_DOC_MILD d(o, 0, 1, &rHistoryFileSource());
        ASSERT_EQ(d.iGetRecordCount(), 30);
        for (size_t k = 0; k < 30; ++k) {
            const T_GRID_REC& b = d.m_vRecords[k];
            ASSERT_EQ(b.lTime, vDays[k] * 86400 + 43200) << k;
            ASSERT_FLOAT_EQ(b.fClose, (10000 + 10 * float(k)) / c.fDivisor) << k;
            ASSERT_FLOAT_EQ(b.fOpen, (9995 + 10 * float(k)) / c.fDivisor) << k;
            ASSERT_FLOAT_EQ(b.fHigh, (10020 + 10 * float(k)) / c.fDivisor) << k;
            ASSERT_FLOAT_EQ(b.fLow, (9980 + 10 * float(k)) / c.fDivisor) << k;
            ASSERT_FLOAT_EQ(b.fVolume, 100 + float(k)) << k;
            ASSERT_FLOAT_EQ(b.fVolume2, (100 + float(k)) / 100) << k;
            ASSERT_FLOAT_EQ(b.fAux1, float(k)) << k;
            ASSERT_FLOAT_EQ(b.fAux2, 2 * float(k)) << k;
        }
        EXPECT_EQ(d.sGetBarDateText(0), "112-0201");
        EXPECT_EQ(d.sGetBarDateText(29), "112-0314");
        EXPECT_EQ(d.m_sTitle, "日  線");
        EXPECT_TRUE(d.bIsReady());
    }
}

TEST_F(DayDocFixtureFiles, FiveDayGroupsAndTheWeekFileAgainstTheDays) {
    const std::vector<int> vDays = vFixtureDays();
    const C_Commodity o = oStock(2330, 2);
    C_DAY_DOC_MILD g(o, 0, 5, &rHistoryFileSource());
    ASSERT_EQ(g.iGetRecordCount(), 6);
    for (size_t b = 0; b < 6; ++b) {
        SCOPED_TRACE(b);
        EXPECT_FLOAT_EQ(g.m_vRecords[b].fOpen, (9995 + 50 * float(b)) / 100) << "the group's first record";
        EXPECT_EQ(g.m_vRecords[b].lTime, vDays[5 * b + 4] * 86400 + 43200) << "the group's last record";
        EXPECT_FLOAT_EQ(g.m_vRecords[b].fVolume, 5 * (100 + 5 * float(b)) + 10);
    }
    EXPECT_EQ(g.m_sTitle, "5 日線");
    // The week file (first Wednesday 1 February) and the weeks folded from
    // the days: the same bars, the first of three days.
    C_DAY_DOC_MILD w(o, 1, 1, &rHistoryFileSource()), f(o, 5, 1, &rHistoryFileSource());
    ASSERT_EQ(w.iGetRecordCount(), 7);
    ASSERT_EQ(f.iGetRecordCount(), 7);
    ASSERT_EQ(w.m_vPeriodStarts.size(), 7u);
    EXPECT_EQ(w.m_vPeriodStarts[0], vDays[0] * 86400 + 43200);
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w.m_vRecords[i].lTime, f.m_vRecords[i].lTime);
        EXPECT_FLOAT_EQ(w.m_vRecords[i].fOpen, f.m_vRecords[i].fOpen);
        EXPECT_FLOAT_EQ(w.m_vRecords[i].fHigh, f.m_vRecords[i].fHigh);
        EXPECT_FLOAT_EQ(w.m_vRecords[i].fLow, f.m_vRecords[i].fLow);
        EXPECT_FLOAT_EQ(w.m_vRecords[i].fClose, f.m_vRecords[i].fClose);
        EXPECT_FLOAT_EQ(w.m_vRecords[i].fVolume, f.m_vRecords[i].fVolume);
    }
    EXPECT_EQ(w.m_vRecords[0].lTime, iFixtureDay(2023, 2, 3) * 86400 + 43200);
}

TEST_F(DayDocFixtureFiles, QuartersAndYearsFromTheMonthFileStartAtCalendarBoundaries) {
    const C_Commodity o = oStock(2330, 2);
    auto month = [](int32_t t) { return N_Tek::tCivilOf(t).iMonth; };
    // Months i = 0 (February 2023) ... 23 (January 2025): open 1995 + 10 i, close 2000 + 10 i.
    C_DAY_DOC_MILD q(o, 7, 1, &rHistoryFileSource());
    EXPECT_EQ(q.m_sTitle, "季  線");
    const struct {
        int iFirst, iLast, iEndMonth;
    } aQuarters[] = {{0, 1, 3}, {2, 4, 6}, {5, 7, 9}, {8, 10, 12}, {11, 13, 3}, {14, 16, 6}, {17, 19, 9}, {20, 22, 12},
                     {23, 23, 1}};
    ASSERT_EQ(q.iGetRecordCount(), 9);
    for (size_t b = 0; b < 9; ++b) {
        SCOPED_TRACE(b);
        EXPECT_FLOAT_EQ(q.m_vRecords[b].fOpen, (1995 + 10 * float(aQuarters[b].iFirst)) / 100);
        EXPECT_FLOAT_EQ(q.m_vRecords[b].fClose, (2000 + 10 * float(aQuarters[b].iLast)) / 100);
        EXPECT_EQ(month(q.m_vRecords[b].lTime), aQuarters[b].iEndMonth);
    }
    C_DAY_DOC_MILD y(o, 8, 1, &rHistoryFileSource());
    EXPECT_EQ(y.m_sTitle, "年  線");
    ASSERT_EQ(y.iGetRecordCount(), 3);
    const int aFirst[3] = {0, 11, 23}, aLast[3] = {10, 22, 23};
    for (size_t b = 0; b < 3; ++b) {
        EXPECT_FLOAT_EQ(y.m_vRecords[b].fOpen, (1995 + 10 * float(aFirst[b])) / 100) << b;
        EXPECT_FLOAT_EQ(y.m_vRecords[b].fClose, (2000 + 10 * float(aLast[b])) / 100) << b;
        EXPECT_FLOAT_EQ(y.m_vRecords[b].fVolume, float((aLast[b] - aFirst[b] + 1) * 1000 +
                                                       (aFirst[b] + aLast[b]) * (aLast[b] - aFirst[b] + 1) / 2))
            << b;
    }
    EXPECT_EQ(N_Tek::tCivilOf(y.m_vRecords[1].lTime).iYear, 2024);
}

// The float files of the world index symbols: "TWO" shows a hundredth of
// its turnover (no Mapping.TBL here: turnover), "TWO1" all of it.
TEST_F(DayDocFixtureFiles, TheFloatFilesOfTwoAndTwo1) {
    for (const auto& [pszSymbol, fField4] : {std::pair{"TWO", 90.0f}, std::pair{"TWO1", 9000.0f}}) {
        SCOPED_TRACE(pszSymbol);
        C_DAY_DOC_MILD d(oTestWorld(pszSymbol, 1584), 0, 1, &rHistoryFileSource());
        ASSERT_EQ(d.iGetRecordCount(), 3);
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(d.m_vRecords[k].lTime, (iFixtureDay(2023, 3, 6) + int(k)) * 86400);
            EXPECT_FLOAT_EQ(d.m_vRecords[k].fClose, 12.5f + float(k));
            EXPECT_FLOAT_EQ(d.m_vRecords[k].fVolume, fField4);
        }
        EXPECT_FLOAT_EQ(d.m_vRecords[0].fOpen, 12);
        EXPECT_FLOAT_EQ(d.m_vRecords[0].fHigh, 14);
        EXPECT_FLOAT_EQ(d.m_vRecords[0].fLow, 11);
    }
}

// A contract's day file with the settlement setting on: the settlement of
// 105 stands for the close and lifts the high of 104; the low stays 100.
TEST_F(DayDocFixtureFiles, TheSettlementOfTheFuturesFile) {
    {
        C_IniRef oTek(sTaskFile("TEK.INI").c_str());
        C_IniSection oDay(oTek, "日  線");
        ASSERT_TRUE(bIniSetValue(C_IniKey(oDay, "顯示結算價"), "1"));
    }
    T_StockInfoKeys k;
    k.abyKey[0] = 0x61;  // month code
    k.abyKey[1] = 1;     // contract
    k.abyKey[3] = 0x94;  // route
    const C_Commodity o(k);
    C_DAY_DOC_MILD d(o, 0, 1, &rHistoryFileSource());
    ASSERT_EQ(d.iGetRecordCount(), 1);
    const T_GRID_REC& b = d.m_vRecords[0];
    const float D = static_cast<float>(std::pow(10.0, d.m_iDecimals));
    EXPECT_EQ(b.lTime, iFixtureDay(2023, 3, 7) * 86400 + 43200);
    EXPECT_FLOAT_EQ(b.fClose * D, 105);
    EXPECT_FLOAT_EQ(b.fHigh * D, 105);
    EXPECT_FLOAT_EQ(b.fLow * D, 100);
    EXPECT_FLOAT_EQ(b.fOpen * D, 101);
    EXPECT_FLOAT_EQ(b.fOpenInterest, 55);
}

// The day chart of an index future (kernel 台指, code 7000A): its code
// file's days, then those the futures download wrote under its key after
// the code file's last (here the fixture's 30 days, the code file holding
// the first 20); without the code file the key's days alone.
TEST_F(DayDocFixtureFiles, AnIndexFuturesChartTakesTheDownloadedDaysAfterItsCodeFile) {
    C_FakeRecordKernel oFutures{"台指", 0, "TW"};
    m_oManager.vAdd(&oFutures);
    T_StockInfoKeys k;
    k.abyKey[0] = 0xFF;  // the near month's series
    k.abyKey[1] = 0x34;  // contract
    k.abyKey[3] = 0x94;  // route
    oFutures.m_mRecords[k] = {".7000A", "台指近", 0, 0, 0, 0.0, true};
    std::error_code ec;
    std::filesystem::create_directories(sAt("HIS/DAY/future/94/0034"));
    std::filesystem::copy_file(sAt("HIS/DAY/2/3/2330"), sAt("HIS/DAY/future/94/0034/ff"), ec);
    ASSERT_FALSE(ec) << ec.message();
    const std::vector<int> vDays = vFixtureDays();
    for (const bool bCodeFile : {true, false}) {
        SCOPED_TRACE(bCodeFile);
        if (bCodeFile) {
            std::ifstream in(sAt("HIS/DAY/2/3/2330"), std::ios::binary);
            std::string sBytes((std::istreambuf_iterator<char>(in)), {});
            sBytes.resize(12 + 20 * 46);
            sBytes[8] = 20;  // the record count
            std::ofstream(sAt("HIS/DAY/7/0/7000A"), std::ios::binary) << sBytes;
        } else {
            std::filesystem::remove(sAt("HIS/DAY/7/0/7000A"));
        }
        const C_Commodity o(k);
        ASSERT_TRUE(o.bIsTfeFutures());
        C_DAY_DOC_MILD d(o, 0, 1, &rHistoryFileSource());
        ASSERT_EQ(30, d.iGetRecordCount());
        for (int i = 0; i < 30; ++i)
            EXPECT_EQ(d.m_vRecords[size_t(i)].lTime, vDays[size_t(i)] * 86400 + 43200) << i;
    }
    m_oManager.vRemoveLast();
}

// A stock without a file is ready and empty; an invalid commodity leaves
// kinds 0-2 not ready (5 and 6 load in any case); kinds 3 and 4 load
// nothing and have no title.
TEST_F(DayDocFixtureFiles, MissingFilesInvalidCommoditiesAndTheKindsThatLoadNothing) {
    C_DAY_DOC_MILD m(oStock(2317, 2), 0, 1, &rHistoryFileSource());
    EXPECT_TRUE(m.bIsReady());
    EXPECT_EQ(m.iGetRecordCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(sAt("HIS/DAY/2/3/2317"))) << "a chart creates no file";
    const C_Commodity oInvalid{T_StockInfoKeys{}};
    ASSERT_FALSE(oInvalid.bIsValid());
    for (int k : {0, 1, 2}) {
        C_DAY_DOC_MILD d(oInvalid, k, 1, &rHistoryFileSource());
        EXPECT_FALSE(d.bIsReady()) << k;
        EXPECT_EQ(d.iGetRecordCount(), 0) << k;
    }
    for (int k : {3, 4}) {
        C_DAY_DOC_MILD d(oStock(2330, 2), k, 1, &rHistoryFileSource());
        EXPECT_EQ(d.iGetRecordCount(), 0) << k;
        EXPECT_EQ(d.m_sTitle, "") << k;
    }
}

}  // namespace
