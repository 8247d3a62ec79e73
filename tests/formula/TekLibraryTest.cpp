#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

#include "support/FakeRawData.h"
#include "FmaFakeState.h"
#include "formula/ExecData.h"
#include "formula/Template.h"

namespace {

const char* const s_apszTekNamesForTest[] = {nullptr, "DI_Plus", "DI_Minus", "ADX", "RSV", "K", "D", "J", "J2",
                                             "DIFF", "MACD", "DRV", "RSI", "SARPlus", "SARMinus", "VR", "WMS"};

// The bars of testdata/tek_oracle.py, which computed the goldens below.
const std::vector<double> kC = {10, 12, 11, 15, 14, 13, 18, 17};
const std::vector<double> kH = {11, 13, 12, 16, 15, 15, 19, 18};
const std::vector<double> kL = {9, 10, 10, 12, 13, 12, 14, 16};
const std::vector<double> kV = {100, 200, 150, 300, 120, 80, 400, 90};

TFmaEntry tTek(const char* pszName, std::initializer_list<double> args) {
    TFmaEntry e;
    e.iKind = kEntryTek;
    vCopyFmaName(e.tRef.szNamespace, 32, "tek");
    vCopyFmaName(e.tRef.szName, 32, pszName);
    int k = 0;
    for (double a : args) e.tRef.atArgs[k++] = TNode::tNumber(a);
    return e;
}

std::vector<double> vRun(FakeFmaState& st, const TFmaEntry& e, int iBars) {
    std::vector<double> out;
    for (int b = 0; b < iBars; ++b) {
        EXPECT_TRUE(bTekExecute(&e, &st, 0, b, b)) << e.tRef.szName;
        out.push_back(st.vOut[0].dValueAt(b, 0));
    }
    return out;
}

FakeFmaState tBars() {
    FakeFmaState st;
    st.vSeries = {kC, kH, kL, kV};
    return st;
}

}  // namespace

TEST(TekLibrary, NamesAndCodes) {
    EXPECT_EQ(iTekFunctionCode("DI_Plus"), 1);
    EXPECT_EQ(iTekFunctionCode("rsi"), 12);
    EXPECT_EQ(iTekFunctionCode("wms"), 16);
    EXPECT_EQ(iTekFunctionCode("KDJ"), 0);
    FakeFmaState st = tBars();
    const TFmaEntry e = tTek("KDJ", {});
    EXPECT_FALSE(bTekExecute(&e, &st, 0, 0, 0));
    EXPECT_FALSE(bTekExecute(&e, nullptr, 0, 0, 0));
    // The first input must be a raw series call.
    st.vTekIn[0] = TNode::tNumber(1);
    const TFmaEntry rsi = tTek("RSI", {6});
    EXPECT_FALSE(bTekExecute(&rsi, &st, 0, 0, 0));
}

TEST(TekLibrary, IndicatorsAgainstTheOracle) {
    struct Case { const char* name; std::initializer_list<double> args; std::vector<double> want; } cases[] = {
        {"RSV", {3, 3, 3}, {50, 75, 50, 83.3333333333, 66.6666666667, 25, 85.7142857143, 71.4285714286}},
        {"K", {3, 3, 3}, {50, 58.3333333333, 55.5555555556, 64.8148148148, 65.4320987654, 51.9547325103, 63.2079169116, 65.9481350839}},
        {"D", {3, 3, 3}, {50, 52.7777777778, 53.7037037037, 57.4074074074, 60.0823045267, 57.3731138546, 59.3180482069, 61.5280771659}},
        {"DIFF", {3, 5, 4}, {0, 0, 0, 89.5833333333, 110.416666667, 71.875, 113.715277778, 104.542824074}},
        {"MACD", {3, 5, 4}, {0, 0, 0, 35.8333333333, 65.6666666667, 68.15, 86.3761111111, 93.6427962963}},
        {"RSI", {6}, {100, 100, 89.5953757225, 93.0609097918, 84.6067573251, 76.2900412105, 85.0861150427, 78.1297002967}},
        {"DI_Plus", {14}, {0, 66.6666666667, 40, 60, 50, 40, 47.619047619, 43.4782608696}},
        {"DI_Minus", {14}, {0, 0, 0, 0, 0, 6.66666666667, 4.7619047619, 4.34782608696}},
        {"ADX", {14}, {0, 50, 66.6666666667, 75, 80, 78.5714285714, 79.0352504638, 79.3831168831}},
        {"SARPlus", {3, 2, 2, 20}, {9, 9.08, 9, 9.12, 9.3952, 9.619392, 9.94222848, 10.4856947712}},
        {"SARMinus", {3, 2, 2, 20}, {0, 13, 12.94, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        FakeFmaState st = tBars();
        const auto got = vRun(st, tTek(c.name, c.args), 8);
        for (size_t k = 0; k < 8; ++k) EXPECT_NEAR(got[k], c.want[k], 1e-8) << c.name << " bar " << k;
    }
}

TEST(TekLibrary, DerivedLinesAndJ) {
    FakeFmaState a = tBars(), b = tBars(), c = tBars(), k = tBars(), d = tBars(), j = tBars();
    const auto diff = vRun(a, tTek("DIFF", {3, 5, 4}), 8), macd = vRun(b, tTek("MACD", {3, 5, 4}), 8);
    const auto drv = vRun(c, tTek("DRV", {3, 5, 4}), 8);
    const auto kk = vRun(k, tTek("K", {3, 3, 3}), 8), dd = vRun(d, tTek("D", {3, 3, 3}), 8);
    const auto jj = vRun(j, tTek("J", {3, 3, 3}), 8);
    for (size_t x = 0; x < 8; ++x) {
        EXPECT_DOUBLE_EQ(drv[x], diff[x] - macd[x]);
        EXPECT_DOUBLE_EQ(jj[x], 3 * dd[x] - 2 * kk[x]);
    }
}

TEST(TekLibrary, FlatSeriesAndZeroDenominators) {
    FakeFmaState st;
    st.vSeries = {std::vector<double>(5, 7), std::vector<double>(5, 7), std::vector<double>(5, 7), std::vector<double>(5, 1)};
    const auto k = vRun(st, tTek("K", {9, 3, 3}), 5);
    EXPECT_EQ(k[0], 50);
    for (size_t x = 1; x < 5; ++x) EXPECT_NEAR(k[x], k[x - 1] * 2 / 3, 1e-12);  // RSV 0: K decays
    FakeFmaState flat;
    flat.vSeries = st.vSeries;
    EXPECT_EQ(vRun(flat, tTek("WMS", {3}), 5), std::vector<double>(5, 0));
    // A series of zeros: RSI gives 0, never NaN.
    FakeFmaState zeros;
    zeros.vSeries = {std::vector<double>(4, 0), std::vector<double>(4, 0), std::vector<double>(4, 0), std::vector<double>(4, 0)};
    EXPECT_EQ(vRun(zeros, tTek("RSI", {6}), 4), std::vector<double>(4, 0));
    // Rising closes only: VR's denominator is 0.
    FakeFmaState rising;
    rising.vSeries = {{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {5, 5, 5, 5}};
    EXPECT_EQ(vRun(rising, tTek("VR", {3}), 4), std::vector<double>(4, 0));
}

TEST(TekLibrary, WmsAndVrOverTheWindow) {
    FakeFmaState st = tBars();
    const auto w = vRun(st, tTek("WMS", {3}), 8);
    // Bar 6: close 18, window highs 15,15,19 and lows 13,12,14: (19 - 18) / 7 * 100.
    EXPECT_NEAR(w[6], 100.0 / 7, 1e-12);
    FakeFmaState top;
    top.vSeries = {{5, 9}, {5, 9}, {1, 2}, {1, 1}};
    EXPECT_EQ(vRun(top, tTek("WMS", {2}), 2)[1], 0);  // at the window's highest close
    FakeFmaState bottom;
    bottom.vSeries = {{5, 1}, {6, 4}, {5, 1}, {1, 1}};
    EXPECT_EQ(vRun(bottom, tTek("WMS", {2}), 2)[1], 100);  // at the lowest
    FakeFmaState vr = tBars();
    // Bar 3, n 3: closes 12, 11, 15 against 10, 12, 11: up 200 + 300, down 150.
    EXPECT_NEAR(vRun(vr, tTek("VR", {3}), 4)[3], 500.0 / 150 * 100, 1e-9);
}

// Several base bars in one bar of a longer period: the kept value is written again.
TEST(TekLibrary, SameBarRuleKeepsTheValue) {
    FakeFmaState st = tBars();
    const TFmaEntry e = tTek("RSI", {6});
    vRun(st, e, 3);
    const double before = st.vOut[0].dValueAt(2, 0);
    const double kept[6] = {st.vOut[0].TempData[0], st.vOut[0].TempData[1], st.vOut[0].TempData[2]};
    ASSERT_TRUE(bTekExecute(&e, &st, 0, 2, 2));
    EXPECT_EQ(st.vOut[0].dValueAt(2, 0), before);
    EXPECT_EQ(st.vOut[0].TempData[1], kept[1]);
}

TEST(TekLibrary, PeriodArgumentsBelowOneCountAsOne) {
    FakeFmaState st = tBars();
    TFmaEntry e = tTek("RSI", {});
    e.tRef.atArgs[0] = TNode::tNumber(-3);
    EXPECT_EQ(dFmaPeriodArg(st, e, 0, 0), 1);
    EXPECT_EQ(dFmaPeriodArg(st, e, 1, 0), 1);  // empty slot: number 0
    e.tRef.atArgs[1] = TNode::tParam(0);
    EXPECT_EQ(dFmaPeriodArg(st, e, 1, 0), 1);
    e.tRef.atArgs[2] = tRawSlot(0);
    EXPECT_EQ(dFmaPeriodArg(st, e, 2, 3), 15);
}

namespace {

// A column of a committed CSV (the chart indicators' fixture and its
// library twins, tests/chart/indicators/data): NaN for "NA".
std::vector<double> vCsvColumn(const std::string& sFile, size_t iColumn) {
    std::ifstream f(std::string(TQ_FORMULA_TESTDATA) + "/../../chart/indicators/data/" + sFile);
    EXPECT_TRUE(f.good()) << sFile;
    std::vector<double> v;
    std::string sLine;
    while (std::getline(f, sLine)) {
        if (sLine.empty() || sLine[0] == '#' || !std::isdigit(static_cast<unsigned char>(sLine[0]))) continue;
        std::vector<std::string> vCells;
        std::stringstream ss(sLine);
        for (std::string c; std::getline(ss, c, ',');) vCells.push_back(c);
        v.push_back(iColumn < vCells.size() && vCells[iColumn] != "NA" ? std::stod(vCells[iColumn]) : std::nan(""));
    }
    return v;
}

}  // namespace

// Over the 300 bars of the chart fixtures, after the warm-up their own
// seeds need, the indicators equal their library twins (TA-Lib, TTR):
// RSI is Wilder's, RSV the fast %K, WMS the positive %R, DIFF 100 times the
// spread of the two averages of (h + l + 2c)/4, DI+, DI- and ADX Wilder's
// (over the fixture without equal up and down moves).
TEST(TekLibrary, IndicatorsAgreeWithTheLibraryTwinsAfterTheWarmUp) {
    auto tBarsOf = [](const char* pszFile) {
        FakeFmaState st;
        st.vSeries = {vCsvColumn(pszFile, 4), vCsvColumn(pszFile, 2), vCsvColumn(pszFile, 3), vCsvColumn(pszFile, 5)};
        return st;
    };
    const std::vector<double> vEma12 = vCsvColumn("oracle/ttr_ema_wclprice_12.csv", 1);
    const std::vector<double> vEma24 = vCsvColumn("oracle/ttr_ema_wclprice_24.csv", 1);
    std::vector<double> vDiff(vEma12.size());
    for (size_t i = 0; i < vDiff.size() && i < vEma24.size(); ++i) vDiff[i] = 100 * (vEma12[i] - vEma24[i]);
    std::vector<double> vWilliams = vCsvColumn("oracle/talib_willr_10.csv", 1);
    for (double& d : vWilliams) d = -d;
    struct Case {
        const char* name;
        std::initializer_list<double> args;
        const char* pszBars;
        std::vector<double> want;
        int iFrom;     // the first bar compared
        double dTol;   // the CSVs' rounding (DIFF: 100 times two averages' 7 decimals)
    } cases[] = {
        {"RSI", {6}, "ohlcv300.csv", vCsvColumn("oracle/talib_rsi_6.csv", 1), 150, 1e-6},
        {"RSV", {9, 3, 3}, "ohlcv300.csv", vCsvColumn("oracle/talib_stochf_9.csv", 1), 8, 1e-6},
        {"WMS", {10}, "ohlcv300.csv", vWilliams, 9, 1e-6},
        {"DIFF", {12, 24, 9}, "ohlcv300.csv", vDiff, 200, 2e-5},
        {"DI_Plus", {14}, "ohlcv300_dmi.csv", vCsvColumn("oracle/talib_plus_di_dmi_14.csv", 1), 200, 1e-5},
        {"DI_Minus", {14}, "ohlcv300_dmi.csv", vCsvColumn("oracle/talib_minus_di_dmi_14.csv", 1), 200, 1e-5},
        {"ADX", {14}, "ohlcv300_dmi.csv", vCsvColumn("oracle/ttr_adx_dmi_14.csv", 4), 250, 1e-5},
    };
    for (const auto& c : cases) {
        FakeFmaState s = tBarsOf(c.pszBars);
        const int n = static_cast<int>(s.vSeries[0].size());
        ASSERT_EQ(n, 300) << c.pszBars;
        const auto got = vRun(s, tTek(c.name, c.args), n);
        ASSERT_EQ(c.want.size(), got.size()) << c.name;
        for (int k = c.iFrom; k < n; ++k) {
            ASSERT_FALSE(std::isnan(c.want[k])) << c.name << " bar " << k;
            EXPECT_NEAR(got[k], c.want[k], c.dTol) << c.name << " bar " << k;
        }
    }
}

namespace {

// What a call leaves, as bits: the output written, the number of outputs and
// the six working values. A NaN counts as one: its sign and payload are
// whichever operand the compiler put first, which nothing reads.
std::vector<uint64_t> vTekCallBits(const TOneData& o, int i) {
    std::vector<uint64_t> v;
    auto put = [&](double d) {
        uint64_t u;
        std::memcpy(&u, &d, 8);
        v.push_back(std::isnan(d) ? 0x7ff8000000000000ull : u);
    };
    const int64_t pos = int64_t{i} - o.AssignBeginIndex;
    put(pos >= 0 && pos < static_cast<int64_t>(o.Data.size()) ? o.Data[static_cast<size_t>(pos)] : -1.0);
    v.push_back(static_cast<uint64_t>(o.Data.size()) << 32 | static_cast<uint32_t>(o.AssignBeginIndex));
    for (double d : o.TempData) put(d);
    return v;
}

// An entry run over every bar (iCalls times a bar, as an entry the priority
// table lists twice), its period bar the series index; with iAheadTo 0 or
// later the state reports a run worked out ahead through that bar.
std::vector<std::vector<uint64_t>> vTekTrace(FakeFmaState st, const TFmaEntry& e, int iAheadTo, int iCalls = 1) {
    if (iAheadTo >= 0) st.tRunNow = {uFmaNewRun(), iAheadTo};
    std::vector<std::vector<uint64_t>> v;
    const int n = static_cast<int>(st.vSeries[0].size());
    for (int b = 0; b < n; ++b) {
        const int i = std::max(0, st.iSeriesIndex(0, b));
        for (int r = 0; r < iCalls; ++r) {
            EXPECT_TRUE(bTekExecute(&e, &st, 0, i, b));
            v.push_back(vTekCallBits(st.vOut[0], i));
        }
    }
    return v;
}

// Bars with what the averages and windows trip on: zeros at the start, flat
// stretches, equal highs and lows, gaps; unless bPlain a missing high (NaN)
// and a low of -0.
FakeFmaState tRoughBars(int n, bool bPlain = false) {
    FakeFmaState st;
    st.vSeries.assign(4, std::vector<double>(static_cast<size_t>(n)));
    uint32_t x = 12345;
    double c = 50;
    for (int b = 0; b < n; ++b) {
        x = x * 1103515245u + 12345u;
        const int r = static_cast<int>(x >> 16) % 100;
        if (r >= 30) c += (r - 65) * 0.05;  // else unchanged
        if (r == 7) c *= 1.1;               // a gap
        const double spread = r % 5 == 0 ? 0 : (r % 7) * 0.1;
        const size_t k = static_cast<size_t>(b);
        st.vSeries[0][k] = b < 5 ? 0 : c;
        st.vSeries[1][k] = b < 5 ? 0 : c + spread;
        st.vSeries[2][k] = b < 5 ? 0 : c - spread * 0.5;
        st.vSeries[3][k] = b < 5 ? 0 : 100 + r * 37;
    }
    if (!bPlain) st.vSeries[1][static_cast<size_t>(n / 3)] = std::nan(""), st.vSeries[2][2] = -0.0;
    return st;
}

void vExpectSameTrace(const std::vector<std::vector<uint64_t>>& want, const std::vector<std::vector<uint64_t>>& got,
                      const std::string& sWhat) {
    ASSERT_EQ(want.size(), got.size()) << sWhat;
    for (size_t k = 0; k < want.size(); ++k)
        if (want[k] != got[k]) {
            ADD_FAILURE() << sWhat << ": call " << k << " differs from the bar-by-bar run";
            return;
        }
}

}  // namespace

// Worked out ahead a whole run at a time, every indicator leaves after every
// call exactly the bits (output, outputs held, working values) of the
// bar-by-bar run: over rough and real bars, base bars that share a series
// index (the same-bar rule), bars before the series, runs worked out to the
// last bar but one, half way or past the last call, an entry called twice a bar.
TEST(TekLibrary, WorkedAheadLeavesTheBarByBarBits) {
    const std::initializer_list<double> aArgs[] = {{14, 3, 3, 3}, {3, 5, 4, 20}, {9, 2, 2, 20}, {0, -2, 1, 1}};
    std::vector<std::pair<std::string, FakeFmaState>> vBars;
    vBars.emplace_back("rough", tRoughBars(400));
    FakeFmaState real;
    real.vSeries = {vCsvColumn("ohlcv300.csv", 4), vCsvColumn("ohlcv300.csv", 2), vCsvColumn("ohlcv300.csv", 3),
                    vCsvColumn("ohlcv300.csv", 5)};
    vBars.emplace_back("ohlcv300", real);
    vBars.emplace_back("plain", tRoughBars(400, true));
    FakeFmaState weekly = tRoughBars(400, true);
    for (int b = 0; b < 400; ++b) weekly.vIndexOf.push_back(b / 5);
    vBars.emplace_back("five base bars a series bar", weekly);
    FakeFmaState late = tRoughBars(200);
    for (int b = 0; b < 200; ++b) late.vIndexOf.push_back(b < 4 ? -1 : b - 4);
    vBars.emplace_back("before the series", late);
    for (const auto& [sBars, st] : vBars) {
        const int n = static_cast<int>(st.vSeries[0].size());
        for (int c = 1; c <= 16; ++c)
            for (const auto& args : aArgs) {
                const TFmaEntry e = tTek(s_apszTekNamesForTest[c], args);
                const std::string sWhat = sBars + " " + e.tRef.szName + " " + std::to_string(*args.begin());
                const auto want = vTekTrace(st, e, -1);
                for (int iAheadTo : {n - 2, n / 2, n + 50}) vExpectSameTrace(want, vTekTrace(st, e, iAheadTo), sWhat);
                vExpectSameTrace(vTekTrace(st, e, -1, 2), vTekTrace(st, e, n - 2, 2), sWhat + " twice a bar");
            }
    }
}

// A run worked out ahead reads its bars as the columns they lie in: no read
// through the state but the last bar's, which goes bar by bar.
TEST(TekLibrary, ARunReadsItsBarsAsColumns) {
    struct CountingState : FakeFmaState {
        int nReads = 0;
        double dSeriesValueAt(int iSeries, int iIndex) override {
            ++nReads;
            return FakeFmaState::dSeriesValueAt(iSeries, iIndex);
        }
    };
    for (const char* pszName : {"ADX", "K", "MACD", "RSI", "SARPlus", "VR", "WMS"}) {
        CountingState st;
        st.vSeries = tRoughBars(300).vSeries;
        st.tRunNow = {uFmaNewRun(), 298};
        const TFmaEntry e = tTek(pszName, {14, 3, 3, 3});
        for (int b = 0; b < 299; ++b) ASSERT_TRUE(bTekExecute(&e, &st, 0, b, b));
        EXPECT_EQ(st.nReads, 0) << pszName;
        ASSERT_TRUE(bTekExecute(&e, &st, 0, 299, 299));
        EXPECT_GT(st.nReads, 0) << pszName;
        // A period read from a series is read bar by bar.
        CountingState byBar;
        byBar.vSeries = st.vSeries;
        byBar.tRunNow = {uFmaNewRun(), 298};
        TFmaEntry f = e;
        f.tRef.atArgs[0] = tRawSlot(3);
        ASSERT_TRUE(bTekExecute(&f, &byBar, 0, 0, 0));
        EXPECT_GT(byBar.nReads, 0) << pszName;
    }
}

// A template of several indicators over 300 day bars with a live tail: its
// history run works them out ahead and its live reruns go bar by bar; the
// archive (outputs, working values and their backup, the marks the trim
// keeps) is byte for byte the one of a state that runs every call alone.
TEST(TekLibrary, TemplateRunsEqualTheBarByBarState) {
    struct CBarByBar : CData {
        TFmaRun tRun() override { return {}; }
    };
    FakeRawData::TShared tShared;
    // Plain bars: a NaN's sign in the archive is the compiler's choice of operand order.
    const FakeFmaState rough = tRoughBars(300, true);
    const char* apszFields[] = {"c", "h", "l", "v"};
    for (int k = 0; k < 4; ++k) tShared.mFields[apszFields[k]] = rough.vSeries[static_cast<size_t>(k)];
    tShared.iLastHistory = 297;
    N_User_RW_Interface::vSetRawDataFactory([&] { return std::make_unique<FakeRawData>(&tShared); });
    CTemplate t(".\\tektest\\");
    const struct { const char* pszName; double a[4]; } aCalls[] = {
        {"ADX", {14}}, {"K", {9, 3, 3}}, {"MACD", {12, 26, 9}}, {"RSI", {6}}, {"SARMinus", {10, 2, 2, 20}}, {"WMS", {10}}};
    for (const auto& x : aCalls) {
        TNode args[8];
        for (int k = 0; k < 4; ++k) args[k] = TNode::tNumber(x.a[k]);
        ASSERT_TRUE(t.bAddFunction("tek", x.pszName, 3, 1, args)) << x.pszName;
    }
    CData ahead;
    CBarByBar byBar;
    auto sArchive = [](const CData& d) {
        std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
        d.vWriteArchive(s);
        return s.str();
    };
    for (CData* p : {static_cast<CData*>(&ahead), static_cast<CData*>(&byBar)}) {
        ASSERT_TRUE(p->bAttachTemplate(&t));
        p->vSetStockID("2330");
        ASSERT_TRUE(p->bExecute(true));
    }
    ASSERT_EQ(ahead.vResult().size(), 300u);
    EXPECT_EQ(sArchive(ahead), sArchive(byBar));
    for (double dTick : {1.5, -2.25}) {
        tShared.mFields["c"][299] += dTick;
        ASSERT_TRUE(ahead.bExecuteRealtime() && byBar.bExecuteRealtime());
        EXPECT_EQ(sArchive(ahead), sArchive(byBar)) << dTick;
    }
    for (const char* f : apszFields) tShared.mFields[f].push_back(tShared.mFields[f].back() + 1);
    ASSERT_TRUE(ahead.bExecuteRealtime() && byBar.bExecuteRealtime());
    EXPECT_EQ(ahead.vResult().size(), 301u);
    EXPECT_EQ(sArchive(ahead), sArchive(byBar));
    ahead.vTrim(), byBar.vTrim();
    EXPECT_EQ(sArchive(ahead), sArchive(byBar));
    N_User_RW_Interface::vSetRawDataFactory(nullptr);
}

// Every indicator keeps the bits of every call (outputs and working values)
// that its bar-by-bar steps gave before runs were worked out ahead: FNV-1a of
// the calls over rough bars, real bars and five base bars a series bar,
// worked out ahead and bar by bar.
TEST(TekLibrary, OutputsKeepTheirBits) {
    FakeFmaState real;
    real.vSeries = {vCsvColumn("ohlcv300.csv", 4), vCsvColumn("ohlcv300.csv", 2), vCsvColumn("ohlcv300.csv", 3),
                    vCsvColumn("ohlcv300.csv", 5)};
    FakeFmaState weekly = tRoughBars(400, true);
    for (int b = 0; b < 400; ++b) weekly.vIndexOf.push_back(b / 5);
    const FakeFmaState aBars[] = {tRoughBars(400), real, weekly};
    const uint64_t auWant[17] = {0,
        0x02c1ac28fd5df0bbull, 0x977b626a3379632eull, 0x230a8cca75471a5eull, 0xee952e200b139f78ull,
        0xf18764ec5bbeb052ull, 0xf91bc896997c5b5bull, 0x76f6492acabf2f32ull, 0xb65a91e3621fd05bull,
        0x4dc6391da357df11ull, 0x447ff724e2c1f748ull, 0xd97e2d2bdfff4a19ull, 0xb3c8fc7406477835ull,
        0xf83c0b5b5c3e3032ull, 0x64c66cdba7257ff3ull, 0x124d6506ba380809ull, 0x1b72585802a4ea4aull};
    for (int c = 1; c <= 16; ++c)
        for (int iAhead = 0; iAhead < 2; ++iAhead) {
            uint64_t u = 14695981039346656037ull;
            for (const FakeFmaState& st : aBars)
                for (const auto& args : {std::initializer_list<double>{14, 3, 3, 3}, {3, 5, 4, 20}}) {
                    const int n = static_cast<int>(st.vSeries[0].size());
                    for (const auto& call : vTekTrace(st, tTek(s_apszTekNamesForTest[c], args), iAhead ? n - 2 : -1))
                        for (uint64_t x : call)
                            for (int k = 0; k < 8; ++k) u = (u ^ ((x >> (8 * k)) & 0xff)) * 1099511628211ull;
                }
            EXPECT_EQ(u, auWant[c]) << s_apszTekNamesForTest[c] << (iAhead ? " worked out ahead" : " bar by bar");
        }
}
