// The derived-data pass against hand-computed tables and against the
// reference values of data/oscillators_reference.py; its restarts, its
// ex-rights adjuster and the J2 accessor's locking.
#include "HisDataFixture.h"

#include "platform/Clock.h"
#include "platform/TraceSink.h"
#include "platform/WinPath.h"

#include <sqlite3.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace hisdata_test;
using N_ApKernel::C_HisDataManger;

using N_ApKernel::T_PriceBar;

constexpr int32_t kHisDataPassD0 = 19700;  // 2023-12-09


// A month record of year y, month m: its day field is the first of the next month.
T_Period tMonth(int y, int m, uint32_t uClose, uint32_t uOpen, uint32_t uHigh, uint32_t uLow) {
    const int ny = m == 12 ? y + 1 : y, nm = m == 12 ? 1 : m + 1;
    return {static_cast<int16_t>(iDay(ny, nm, 1)), uClose, uOpen, uHigh, uLow};
}


class HisDataPassTest : public C_HisDataTest {
protected:
    void SetUp() override {
        C_HisDataTest::SetUp();
        g_tConfig.bPennaflex = true;
        g_tConfig.bDayDifDm = g_tConfig.bMinDifDm = false;
    }
};

// ---- moving-average sums --------------------------------------------------------

// Closes 100 .. 1000 on ten days; a line of 3 and of 20 days (more than the
// history holds), with and without today's record in the history.
TEST_F(HisDataPassTest, LineSumsAtEveryOffsetWithAndWithoutToday) {
    vWriteDays("2330", vTenDays(kHisDataPassD0));
    struct T_Case {
        const char* pszName;
        int32_t iTradeDay;
        int iPeriod;
        int32_t iSum, iBack1, iBefore1, iBack2, iBefore2;
    };
    const T_Case aCases[] = {
        // Not today: offset 0 is the n - 1 newest days (the live price adds one).
        {"not today, 3 days", kHisDataPassD0 + 10, 3, 1900, 2700, 2400, 2400, 2100},
        // 10 records, n = 20: offsets 0 and 1 sum all ten, offset 2 the nine oldest.
        {"not today, 20 days", kHisDataPassD0 + 10, 20, 5500, 5500, 4500, 4500, 3600},
        // Today in the history: offset 0 holds today's record.
        {"today, 3 days", kHisDataPassD0 + 9, 3, 2700, 2400, 2100, 2100, 1800},
        {"today, 20 days", kHisDataPassD0 + 9, 20, 5500, 4500, 3600, 3600, 2800},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        g_lTradeDate = iTradeDateOf(c.iTradeDay);
        g_tConfig.tDayM2 = {true, c.iPeriod};
        vRun({"2330"});
        EXPECT_EQ(m_oManager.iGetM2Sum("2330"), c.iSum);
        EXPECT_EQ(m_oManager.iGetM2SumBack1("2330"), c.iBack1);
        EXPECT_EQ(m_oManager.iGetM2SumBefore1("2330"), c.iBefore1);
        EXPECT_EQ(m_oManager.iGetM2SumBack2("2330"), c.iBack2);
        EXPECT_EQ(m_oManager.iGetM2SumBefore2("2330"), c.iBefore2);
        N_ApKernel::T_KBarValues t;
        ASSERT_TRUE(m_oManager.bGetMaLines("2330", "MA線", t));
        ASSERT_EQ(t.vM2.size(), 5u);
        EXPECT_EQ(t.vM2[0], c.iSum);
        EXPECT_EQ(t.vM2[1], c.iBack1);
        EXPECT_EQ(t.vM2[2], c.iBack2);
        EXPECT_EQ(t.vM2[3], c.iBefore2);  // offset 3 covers the days of the before-form of offset 2
    }
}

// ---- week, month, quarter and year records --------------------------------------

TEST_F(HisDataPassTest, AMonthFileOfThirtyRecordsKeepsTheNewestTwentyFour) {
    // July 2022 to December 2024; month i has close i + 1.
    std::vector<T_Period> v;
    for (int i = 0; i < 30; ++i) {
        const int y = 2022 + (6 + i) / 12, m = (6 + i) % 12 + 1;
        const uint32_t c = static_cast<uint32_t>(i + 1);
        v.push_back(tMonth(y, m, c, c, c + 100, c));
    }
    vWritePeriods("2330", false, v);
    vRun({"2330"});
    const std::vector<T_KRecord>& vMonths = m_oManager.rMonthRecords();
    ASSERT_EQ(vMonths.size(), 24u);
    EXPECT_EQ(vMonths.front().fClose, 7.0f);  // January 2023
    EXPECT_EQ(vMonths.front().iTime, iDay(2023, 2, 1));
    EXPECT_EQ(vMonths.back().fClose, 30.0f);
    // 2023 and 2024 whole: January opens, December closes.
    T_PriceBar b;
    ASSERT_TRUE(m_oManager.bGetYearBar("2330", b, 1));
    EXPECT_EQ((std::vector<float>{7, 118, 7, 18}), (std::vector<float>{b.fOpen, b.fHigh, b.fLow, b.fClose}));
    EXPECT_EQ(b.iTime, iDay(2024, 1, 1));
    ASSERT_TRUE(m_oManager.bGetQuarterBar("2330", b, 0));  // October to December 2024
    EXPECT_EQ((std::vector<float>{28, 130, 28, 30}), (std::vector<float>{b.fOpen, b.fHigh, b.fLow, b.fClose}));
}

TEST_F(HisDataPassTest, AYearBarStartsWithAFebruaryFirstMonth) {
    // February 2023 to March 2024.
    std::vector<T_Period> v;
    for (int i = 0; i < 14; ++i) {
        const int y = 2023 + (1 + i) / 12, m = (1 + i) % 12 + 1;
        const uint32_t c = static_cast<uint32_t>(10 * (i + 1));
        v.push_back(tMonth(y, m, c, c - 1, i == 3 ? 999 : c + 5, c - 5));
    }
    vWritePeriods("2330", false, v);
    vRun({"2330"});
    T_PriceBar b;
    ASSERT_TRUE(m_oManager.bGetYearBar("2330", b, 1));  // February to December 2023
    EXPECT_EQ((std::vector<float>{9, 999, 5, 110}), (std::vector<float>{b.fOpen, b.fHigh, b.fLow, b.fClose}));
    EXPECT_EQ(b.iTime, iDay(2024, 1, 1));
    ASSERT_TRUE(m_oManager.bGetYearBar("2330", b, 0));  // January to March 2024
    EXPECT_EQ((std::vector<float>{119, 145, 115, 140}), (std::vector<float>{b.fOpen, b.fHigh, b.fLow, b.fClose}));
    ASSERT_TRUE(m_oManager.bGetQuarterBar("2330", b, 1));  // October to December 2023
    EXPECT_EQ(b.fOpen, 89.0f);
    EXPECT_EQ(b.fClose, 110.0f);
}

// The index kernel's instance: index ids read their files from the Index
// folders and get bars of every period but no day sums.
TEST_F(HisDataPassTest, AnIndexIdGetsItsPeriodBarsAndNoDaySums) {
    C_FakeOwner oIndex("新大盤類股");
    C_HisDataManger m;
    m.vSetOwnerKernel(&oIndex);
    std::vector<T_Period> vMonths;
    for (int i = 0; i < 14; ++i) {
        const int y = 2023 + i / 12, mo = i % 12 + 1;
        const uint32_t c = static_cast<uint32_t>(1700000 + 1000 * i);
        vMonths.push_back(tMonth(y, mo, c, c - 500, c + 500, c - 900));
    }
    vWritePeriods("M_010300", false, vMonths);
    vWritePeriods("M_010300", true,
                  {{static_cast<int16_t>(iDay(2024, 2, 5)), 1710000, 1, 1, 1},
                   {static_cast<int16_t>(iDay(2024, 2, 12)), 1712000, 1, 1, 1}});
    vWriteDays("M_010300", vTenDays(kHisDataPassD0));
    g_lTradeDate = iTradeDateOf(iDay(2024, 2, 20));
    for (bool bExtended : {false, true}) {
        SCOPED_TRACE(bExtended ? "extended pass" : "common pass");
        g_tConfig.bPennaflex = bExtended;
        g_tConfig.tDayM1 = {true, 5};
        m.vSetStockCodes({"M_010300"});
        m.vRunOnce();
        T_PriceBar b;
        ASSERT_TRUE(m.bGetWeekBar("M_010300", b, 0));
        EXPECT_EQ(b.fClose, 1712000.0f);
        ASSERT_TRUE(m.bGetMonthBar("M_010300", b, 1));
        EXPECT_EQ(b.fClose, 1712000.0f);  // January 2024
        ASSERT_TRUE(m.bGetQuarterBar("M_010300", b, 0));
        EXPECT_EQ(b.fOpen, 1711500.0f);  // January 2024 opens the quarter
        ASSERT_TRUE(m.bGetYearBar("M_010300", b, 1));
        EXPECT_EQ((std::vector<float>{1699500, 1711500, 1699100, 1711000}),
                  (std::vector<float>{b.fOpen, b.fHigh, b.fLow, b.fClose}));
        EXPECT_EQ(m.iGetCommonCount("M_010300"), 0);
        EXPECT_EQ(m.iGetM1Sum("M_010300"), 0);
        EXPECT_FALSE(m.bGetDayBar("M_010300", b, 0));
    }
}

// ---- the pass: restarts and the ex-rights adjuster ------------------------------

// Holds the pass where it traces the first code's missing week file: the
// first time until the thread is told to stop, the second time until the
// test lets it go.
struct T_PassGate {
    C_HisDataManger* pManager = nullptr;
    std::atomic<int> iHeld{0};
    std::atomic<bool> bSecondHeld{false};
    std::atomic<bool> bRelease{false};
    std::atomic<int> iEnds{0};

    static void vTap(void* p, const N_Platform::T_TraceMessage& m) {
        auto& g = *static_cast<T_PassGate*>(p);
        if (m.sData.find("[上市] 準備通用報價欄位[日檔] ...end") != std::string::npos) ++g.iEnds;
        if (m.sData.find("A1 週線歷史資料讀不到") == std::string::npos) return;
        const int n = ++g.iHeld;
        if (n == 1) bWaitUntil([&] { return g.pManager->bStopFlag(); });
        if (n == 2) {
            g.bSecondHeld = true;
            bWaitUntil([&] { return g.bRelease.load(); });
        }
    }
};

TEST_F(HisDataPassTest, AStartDuringAPassStopsItBeforeTheNextCodeAndTheReadyFlagStays) {
    g_tConfig.bPennaflex = false;
    vWriteDays("2330", vTenDays(kHisDataPassD0));
    g_lTradeDate = iTradeDateOf(kHisDataPassD0 + 10);
    T_PassGate g;
    g.pManager = &m_oManager;
    N_Platform::vSetTraceTap(&T_PassGate::vTap, &g);
    m_oManager.vSetStockCodes({"A1", "2330"});
    ASSERT_TRUE(m_oManager.bStart(0));
    ASSERT_TRUE(bWaitUntil([&] { return g.iHeld.load() == 1; }));
    EXPECT_FALSE(m_oManager.bIsReady());
    // The second start stops the first pass before 2330 and begins again at A1.
    ASSERT_TRUE(m_oManager.bStart(0));
    ASSERT_TRUE(bWaitUntil([&] { return g.bSecondHeld.load(); }));
    EXPECT_TRUE(m_oManager.bIsReady()) << "the stopped pass ended, and the flag stays during the next one";
    EXPECT_EQ(m_oManager.iGetCommonCount("2330"), 0) << "the stopped pass never reached 2330";
    EXPECT_EQ(g.iEnds.load(), 1);
    g.bRelease = true;
    ASSERT_TRUE(bWaitUntil([&] { return !m_oManager.bRunning(); }));
    m_oManager.vStop();
    N_Platform::vSetTraceTap(nullptr, nullptr);
    EXPECT_EQ(m_oManager.iGetCommonCount("2330"), 10);
    EXPECT_EQ(g.iEnds.load(), 2);
    EXPECT_TRUE(m_oManager.bIsReady());
}

TEST_F(HisDataPassTest, EveryPassTakesTheCodesNewExRightsAdjuster) {
    vWriteDays("2330", vTenDays(kHisDataPassD0));
    g_lTradeDate = iTradeDateOf(kHisDataPassD0 + 10);
    g_tConfig.tDayM1 = {true, 3};
    vRun({"2330"});
    N_ApKernel::C_TEK_DivTranslate tDiv;
    ASSERT_TRUE(m_oManager.bGetDivTranslate("2330", tDiv));
    EXPECT_TRUE(tDiv.m_vEvents.empty());
    EXPECT_EQ(m_oManager.rDayRecords(false).back().fClose, m_oManager.rDayRecords(true).back().fClose);

    // The conversion brings a cash dividend of 5 on the ninth day (into the
    // empty store the first pass's reader made).
    ASSERT_TRUE(std::filesystem::exists(sNative("HIS/MISC/DIV/DIV_FILE")));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(sNative("HIS/MISC/DIV/DIV_FILE").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO DivTable (ID,lYear,lDate,fEXR,fDIV,fZero) VALUES('2330',2023,20231217,0,5.0,0);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    vRun({"2330"});
    ASSERT_TRUE(m_oManager.bGetDivTranslate("2330", tDiv));
    EXPECT_EQ(tDiv.m_vEvents.size(), 1u);
    T_PriceBar b;
    ASSERT_TRUE(m_oManager.bGetDayBar("2330", b, 0));
    EXPECT_EQ(b.fClose, 1005.0f);

    // The day J2's live quote goes through the new adjuster too.
    g_tConfig.tDayJ2 = {true, 3};
    vRun({"2330"});
    m_oOwner.m_tQuote = {1000, 1022, 990, 1010, 1000};
    T_StockInfoKeys k;
    k.vSetCode(2330);
    N_ApKernel::T_J2Data t;
    ASSERT_TRUE(m_oManager.bGetJ2("2330", "日J2", k, t));
    EXPECT_EQ(t.fHigh, 1027.0f) << "today's high 1022 is 1027 after the adjustment, above the stored 1025";

    // BISDIVUSE off: the day records stay as read.
    g_tConfig.bDivUse = false;
    vRun({"2330"});
    const std::vector<T_KRecord>& vDay = m_oManager.rDayRecords(false);
    const std::vector<T_KRecord>& vRaw = m_oManager.rDayRecords(true);
    ASSERT_EQ(vDay.size(), vRaw.size());
    for (size_t i = 0; i < vDay.size(); ++i) {
        EXPECT_EQ(vDay[i].fClose, vRaw[i].fClose) << i;
        EXPECT_EQ(vDay[i].fHigh, vRaw[i].fHigh) << i;
    }
}

// ---- the J2 accessor's locking ---------------------------------------------------

// A kernel routine reads these stores under its kernel lock; the J2 accessor
// must not hold the stores' lock while it takes the kernel's.
TEST_F(HisDataPassTest, TheJ2AccessorLetsOthersReadWhileItAsksTheKernel) {
    g_tConfig.tDayJ2 = {true, 3};
    g_tConfig.tMinJ2 = {true, 3};
    g_tConfig.tDayRsv = {true, 3};
    vWriteDays("2330", vTenDays(kHisDataPassD0));
    g_lTradeDate = iTradeDateOf(kHisDataPassD0 + 10);
    vRun({"2330"});
    std::mutex kernelLock;
    std::atomic<int> iReads{0};
    // The kernel's routine: kernel lock, then a store read.
    std::thread([&] {
        std::lock_guard<std::mutex> h(kernelLock);
        N_ApKernel::T_RsvData r;
        if (m_oManager.bGetRsv("2330", "日RSV", r)) ++iReads;
    }).join();
    // The accessor's call into the kernel takes the kernel lock, and another
    // thread reads the stores meanwhile (it would wait for ever if the
    // accessor still held their lock).
    m_oOwner.m_fnOnQuote = [&] {
        std::lock_guard<std::mutex> h(kernelLock);
        std::thread([&] {
            N_ApKernel::T_RsvData r;
            if (m_oManager.bGetRsv("2330", "日RSV", r)) ++iReads;
        }).join();
    };
    m_oOwner.m_tQuote = {1000, 1100, 990, 1050, 1000};
    T_StockInfoKeys k;
    k.vSetCode(2330);
    N_ApKernel::T_J2Data t;
    EXPECT_TRUE(m_oManager.bGetJ2("2330", "日J2", k, t));
    m_oManager.bGetJ2("2330", "分J2", k, t);
    EXPECT_EQ(iReads.load(), 3);
    m_oOwner.m_fnOnQuote = nullptr;
}

// ---- reference values --------------------------------------------------------------

struct T_Reference {
    std::vector<T_Day> vBars;
    std::map<std::string, std::vector<double>> mValues;  // "<set> <name>"
};

T_Reference tReadReference() {
    T_Reference r;
    std::ifstream f(std::string(TQ_TEST_DATA_DIR) + "/oscillators_reference.txt");
    std::string sLine;
    while (std::getline(f, sLine)) {
        std::istringstream in(sLine);
        std::string sHead;
        in >> sHead;
        if (sHead == "bar") {
            T_Day d{};
            in >> d.iDay >> d.uClose >> d.uOpen >> d.uHigh >> d.uLow;
            r.vBars.push_back(d);
            continue;
        }
        std::string sName;
        in >> sName;
        double x;
        std::vector<double>& v = r.mValues[sHead + " " + sName];
        while (in >> x) v.push_back(x);
    }
    return r;
}

void vExpectRelative(double dGot, double dWant, const std::string& s) {
    EXPECT_LE(std::fabs(dGot - dWant), 1e-4 * std::max(std::fabs(dWant), 1e-9)) << s << " " << dGot << " " << dWant;
}

TEST_F(HisDataPassTest, OscillatorsAgreeWithTheReferenceValues) {
    const T_Reference ref = tReadReference();
    ASSERT_EQ(ref.vBars.size(), 40u);
    g_tConfig.tDayRsv = {true, 9};
    g_tConfig.bDayDifDm = true;
    g_tConfig.aiDayDifDm[0] = 12;
    g_tConfig.aiDayDifDm[1] = 26;
    g_tConfig.aiDayDifDm[2] = 9;
    g_tConfig.tDayJ2 = {true, 9};
    vWriteDays("2330", ref.vBars);
    vWriteDays("1101", std::vector<T_Day>(ref.vBars.begin(), ref.vBars.begin() + 7));
    g_lTradeDate = iTradeDateOf(ref.vBars.back().iDay + 1);
    vRun({"2330", "1101"});
    for (const auto& [sSet, sCode] : {std::pair<std::string, std::string>{"all", "2330"}, {"seven", "1101"}}) {
        SCOPED_TRACE(sSet);
        auto want = [&](const char* psz) {
            auto it = ref.mValues.find(sSet + " " + psz);
            return it == ref.mValues.end() ? std::vector<double>{} : it->second;
        };
        auto one = [&](const char* psz) {
            const std::vector<double> v = want(psz);
            EXPECT_EQ(v.size(), 1u) << psz;
            return v.empty() ? 0.0 : v[0];
        };
        N_ApKernel::T_RsvData rsv;
        ASSERT_TRUE(m_oManager.bGetRsv(sCode, "日RSV", rsv));
        EXPECT_NEAR(rsv.fRsv, one("rsv"), 1e-3);
        EXPECT_NEAR(rsv.fPrevRsv, one("prev_rsv"), 1e-3);

        N_ApKernel::T_DifData d;
        ASSERT_TRUE(m_oManager.bGetDif(sCode, "日DIF", d));
        vExpectRelative(d.fDif, one("dif"), "dif");
        vExpectRelative(d.fDifPrev, one("prev_dif"), "prev_dif");
        vExpectRelative(d.fEmaShort, one("ema_short"), "ema_short");
        vExpectRelative(d.fEmaLong, one("ema_long"), "ema_long");
        vExpectRelative(d.fEmaShortPrev, one("prev_ema_short"), "prev_ema_short");
        vExpectRelative(d.fEmaLongPrev, one("prev_ema_long"), "prev_ema_long");
        vExpectRelative(d.fDm, one("dm"), "dm");
        vExpectRelative(d.fPrevDm, one("prev_dm"), "prev_dm");

        N_ApKernel::T_BullIndexCache c;
        ASSERT_TRUE(m_oManager.bGetDifVectors(sCode, c));
        const std::vector<double> vDif = want("dif_list"), vDm = want("dm_list");
        ASSERT_EQ(c.vDif.size(), 5u);
        ASSERT_EQ(c.vDm.size(), 4u);
        ASSERT_EQ(vDif.size(), 5u);
        ASSERT_EQ(vDm.size(), 4u);
        for (size_t i = 0; i < 5; ++i) vExpectRelative(c.vDif[i], vDif[i], "dif_list");
        for (size_t i = 0; i < 4; ++i) vExpectRelative(c.vDm[i], vDm[i], "dm_list");

        // The EMA of 12: the running mean up to the twelfth record, then the step.
        std::vector<T_KRecord> vRecords;
        for (size_t i = 0; i < (sSet == "all" ? ref.vBars.size() : 7u); ++i) {
            const T_Day& b = ref.vBars[i];
            T_KRecord k;
            k.fClose = static_cast<float>(b.uClose);
            k.fOpen = static_cast<float>(b.uOpen);
            k.fHigh = static_cast<float>(b.uHigh);
            k.fLow = static_cast<float>(b.uLow);
            vRecords.push_back(k);
        }
        std::vector<float> vEma;
        C_HisDataManger::vCalcEma(12, vRecords, 2, vEma);
        const std::vector<double> vWantEma = want("ema_short_list");
        ASSERT_EQ(vEma.size(), vWantEma.size());
        for (size_t i = 0; i < vEma.size(); ++i) vExpectRelative(vEma[i], vWantEma[i], "ema " + std::to_string(i));

        // J2 as stored: the history already holds today, so no live step.
        g_lTradeDate = iTradeDateOf(ref.vBars[vRecords.size() - 1].iDay);
        N_ApKernel::T_J2Data j;
        T_StockInfoKeys k;
        k.vSetCode(std::stoi(sCode));
        ASSERT_TRUE(m_oManager.bGetJ2(sCode, "日J2", k, j));
        EXPECT_NEAR(j.dJ, one("j"), 1e-6);
        EXPECT_NEAR(j.dPrevJ, one("prev_j"), 1e-6);
        EXPECT_NEAR(j.dK, one("k"), 1e-6);
        EXPECT_NEAR(j.dD, one("d"), 1e-6);
        EXPECT_NEAR(j.dRsv, one("j2_rsv"), 1e-6);
        EXPECT_EQ(j.fHigh, static_cast<float>(one("j2_high")));
        EXPECT_EQ(j.fLow, static_cast<float>(one("j2_low")));
        g_lTradeDate = iTradeDateOf(ref.vBars.back().iDay + 1);
    }
}

}  // namespace
