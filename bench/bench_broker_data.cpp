// The broker-branch data of the day chart: one 91-day window of a stock's
// branch rows read from TOP.DB and MII.DB (40 branches a day), put through
// the main-force rule of 2.00 % of the day's volume and aligned to 5,000
// day bars; and the broker charts' compute over those bars (買賣S with its
// average and 庫存V with two averages).
#include "chart/datasource/BrokerCharts.h"
#include "chart/datasource/BrokerData.h"
#include "chart/datasource/DataSourceCharts.h"
#include "chart/view/DayDoc.h"
#include "chart/view/DayTekScreen.h"
#include "foundation/SQLiteDb.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/Commodity.h"
#include "platform/WinPath.h"
#include "shell/IniRef.h"

#include "BenchDataRoot.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times the two halves of the broker data's way to the chart, each in a temporary data root of its
// own. The first benchmark writes two SQLite stores, then reads a window back, sums it by day and
// aligns it to the document's bars in every iteration. The second leaves the stores out: it
// publishes ready-made rows into the document's broker array and times the two charts that compute
// from them. Both build their document from C_BenchDays, and the generated rows use the same day
// numbers, so rows and bars meet.
constexpr int kBars = 5000;
// The last bar is day 14999, which still fits the 16-bit day fields used below.
constexpr int kFirstDay = 10000;  // 1997
constexpr int kBranches = 40;

class C_BenchDays : public I_DayHistorySource {
public:
    // All four prices of a bar are alike, between 10000 and 10499, and the fifth value lies
    // between 20000 and 24999; bar 1 gets 10419 and 24729. The sequence is fixed, so runs can be
    // compared.
    bool bReadDays(const std::string&, std::vector<T_DayRecord>& v) override {
        v.clear();
        for (int i = 0; i < kBars; ++i) {
            T_DayRecord r{};
            r.m_Key = static_cast<int16_t>(kFirstDay + i);
            const uint32_t c = 10000 + static_cast<uint32_t>((i * 7919) % 500);
            r.m_aValue[0] = r.m_aValue[1] = r.m_aValue[2] = r.m_aValue[3] = c;
            r.m_aValue[4] = 20000 + static_cast<uint32_t>((i * 104729) % 5000);
            v.push_back(r);
        }
        return true;
    }
    // Reports no week or month history and leaves the list empty; events and dividends are refused
    // in the same way below, so the day bars stay as generated.
    bool bReadWeekMonth(const std::string&, bool, std::vector<KIV::WMRecord>& v) override {
        v.clear();
        return false;
    }
    int iNameDecimals(const C_Commodity&) override { return 2; }
    bool bLoadEvents(const std::string&, C_ChartDivTranslate&) override { return false; }
    bool bDividendsAllowed() override { return false; }
};

C_Commodity oStock() {
    T_StockInfoKeys k;
    k.vSetNew(0x40, 1, 1);
    return C_Commodity(k);
}

// What the two queries return for one window, in the form vSumByVolumeShare takes.
struct T_Window {
    std::vector<T_TopRow> vTop;
    std::vector<T_DealerRow> vDealers;
};

// The stores of one stock: kBranches rows a day over the 91 days.
void vWriteStores(const std::string& sStock, int iFirst, int iLast) {
    // SQLite creates a database file but not its folder, so the folders come first.
    std::filesystem::create_directories(N_Platform::sNativePath("HIS\\Broker"));
    std::filesystem::create_directories(N_Platform::sNativePath("HIS\\MII"));
    C_SQLiteDb top, mii;
    top.bOpen("HIS\\Broker\\TOP.DB", false);
    mii.bOpen("HIS\\MII\\MII.DB", false);
    // The BEGIN at the end puts all the inserts into one transaction. Otherwise SQLite would
    // commit each of the 3,640 branch rows by itself, which is far slower. The index on stock and
    // date serves the window query's filter and its order.
    top.iExec("CREATE TABLE TOP (Date TEXT, Stockid TEXT, BrokerId TEXT, BuyStock REAL, SellStock REAL, BuyMoney REAL, "
              "SellMoney REAL); CREATE INDEX t ON TOP (Stockid, Date); BEGIN");
    mii.iExec("CREATE TABLE MII (Date TEXT, StockId TEXT, BuyDEALER REAL, SellDEALER REAL); BEGIN");
    // The tables must exist by now, since SQLite checks a statement against them when it prepares
    // it. The statements are declared after the databases and so are destroyed before them.
    C_SQLiteStmt s = top.tGenStatement("INSERT INTO TOP VALUES (?, ?, ?, ?, ?, ?, ?)");
    C_SQLiteStmt m = mii.tGenStatement("INSERT INTO MII VALUES (?, ?, ?, ?)");
    for (int d = iFirst; d <= iLast; ++d) {
        const std::string sDate = vFormatRocDate(d);
        for (int b = 0; b < kBranches; ++b) {
            char sz[8];
            // Branch IDs are hexadecimal texts from 1000 to 1027 for the 40 branches.
            std::snprintf(sz, sizeof sz, "%X", 0x1000 + b);
            // Spreads the amounts over whole thousands from 0 to 899,000, different for buying and
            // selling: branch 0 on day 14909 buys 479,000. The money columns are 100 times the
            // shares.
            const double dBuy = 1000.0 * ((d * 31 + b * 17) % 900), dSell = 1000.0 * ((d * 13 + b * 29) % 900);
            s.bBindText(1, sDate);
            s.bBindText(2, sStock);
            s.bBindText(3, sz);
            s.bBindDouble(4, dBuy);
            s.bBindDouble(5, dSell);
            s.bBindDouble(6, dBuy * 100);
            s.bBindDouble(7, dSell * 100);
            s.iExecute();
        }
        m.bBindText(1, sDate);
        m.bBindText(2, sStock);
        m.bBindDouble(3, 300000);
        m.bBindDouble(4, 100000);
        m.iExecute();
    }
    // Without the commit the rows would be rolled back when the connection closes, and the
    // benchmark's own connections would find nothing.
    top.iExec("COMMIT");
    mii.iExec("COMMIT");
}

// The loader's two window queries.
T_Window tReadWindow(C_SQLiteDb& top, C_SQLiteDb& mii, const std::string& sStock, int iStart, int iEnd) {
    // Dates are stored as text, so the range and the order are text comparisons. They follow the
    // calendar only as long as vFormatRocDate writes dates of equal width. A statement that cannot
    // be prepared leaves its list empty.
    T_Window w;
    const std::vector<std::string> v{sStock, vFormatRocDate(iStart), vFormatRocDate(iEnd)};
    if (sqlite3_stmt* p = top.pPrepareBound("select Date, BrokerId, BuyStock, SellStock, BuyMoney, SellMoney from TOP "
                                            "where Stockid = ? and Date >= ? and Date <= ? order by Date",
                                            v)) {
        // SQLite's text pointers last only until the next step or the finalize, so the row types
        // have to keep their own copy.
        while (sqlite3_step(p) == SQLITE_ROW)
            w.vTop.push_back({reinterpret_cast<const char*>(sqlite3_column_text(p, 0)),
                              reinterpret_cast<const char*>(sqlite3_column_text(p, 1)), sqlite3_column_double(p, 2),
                              sqlite3_column_double(p, 3), sqlite3_column_double(p, 4), sqlite3_column_double(p, 5)});
        sqlite3_finalize(p);
    }
    if (sqlite3_stmt* p = mii.pPrepareBound("select Date, BuyDEALER, SellDEALER from MII where StockId = ? and Date >= ? "
                                            "and Date <= ? order by Date",
                                            v)) {
        while (sqlite3_step(p) == SQLITE_ROW)
            w.vDealers.push_back({reinterpret_cast<const char*>(sqlite3_column_text(p, 0)), sqlite3_column_double(p, 1),
                                  sqlite3_column_double(p, 2)});
        sqlite3_finalize(p);
    }
    return w;
}

void BM_BrokerWindowLoadAndAlign(benchmark::State& st) {
    C_BenchDataRoot oRoot("/tmp/bench_brk_XXXXXX");
    C_BenchDays oDays;
    // The document is given a pointer to oDays, which is therefore declared first and destroyed
    // last.
    C_DAY_TEK_DOC oDoc(oStock(), 0, 1, -1, &oDays);
    const std::string sStock = oDoc.m_oCommodity.sGetCode();
    // Both ends belong to the window: 14909 to 14999 makes 91 days.
    const int iEnd = kFirstDay + kBars - 1, iStart = iEnd - 90;
    vWriteStores(sStock, iStart, iEnd);
    const T_BrkDocShape tShape = tShapeOf(oDoc);
    std::map<int, int64_t> mVolumes;
    // Dividing by 86400 drops the time of day and leaves the day number as the key. The map is
    // built once, outside the timed loop.
    for (const T_GRID_REC& r : oDoc.m_vRecords) mVolumes[r.lTime / 86400] = static_cast<int64_t>(r.fVolume);
    C_SQLiteDb top, mii;
    top.bOpen("HIS\\Broker\\TOP.DB", true);
    mii.bOpen("HIS\\MII\\MII.DB", true);
    size_t nRows = 0;
    for (auto _ : st) {
        const T_Window w = tReadWindow(top, mii, sStock, iStart, iEnd);
        T_RuleInput in;
        in.fThreshold = fFilterThreshold(T_BrokerFilter{});
        in.pVolumes = &mVolumes;
        T_DayTotals m;
        vSumByVolumeShare(in, w.vTop, w.vDealers, m);
        std::vector<T_FLOAT_BRKDATA> vSource, vOut;
        for (const auto& [d, r] : m) vSource.push_back(r);
        vAlignBrkRecords(vOut, tShape, vSource);
        benchmark::DoNotOptimize(vOut.data());
        // Should come to 3,640, 91 days of 40 branches; a smaller count in the report means the
        // window was not fully read.
        nRows = w.vTop.size();
    }
    st.counters["rows"] = static_cast<double>(nRows);
}
BENCHMARK(BM_BrokerWindowLoadAndAlign)->Unit(benchmark::kMillisecond);

void BM_BrokerChartsCompute(benchmark::State& st) {
    C_BenchDataRoot oRoot("/tmp/bench_brk_XXXXXX");
    // The maker has to be set before the document is asked for its broker array below; it is
    // withdrawn after the loop.
    vSetDocArrayMaker(&vMakeDocArrays);
    C_BenchDays oDays;
    C_DAY_TEK_DOC oDoc(oStock(), 0, 1, -1, &oDays);
    C_IniRef oRef(nullptr);
    T_IniSectionRef tSection{oRef, "bench"};
    C_BRK_AUTO_ARRAY* pArray = pBrkArrayOf(&oDoc, -1);
    C_BRK_BUY_OVER_SELL c44(&oDoc, -1, tSection);
    C_SVOLUME c45(&oDoc, -1, tSection);
    // Waiting here also makes sure that the loader is finished before the rows are published by
    // hand.
    pArray->vWaitLoaderDone();  // no store: the loader ends at once
    std::vector<T_FLOAT_BRKDATA> v;
    // One row for each bar, with the day number C_BenchDays gives that bar, so that no bar is
    // without broker data.
    for (int i = 0; i < kBars; ++i) {
        T_FLOAT_BRKDATA r;
        r.sDay = static_cast<int16_t>(kFirstDay + i);
        r.fBuy = static_cast<float>((i * 31) % 900);
        r.fSell = static_cast<float>((i * 13) % 900);
        v.push_back(r);
    }
    pArray->vPublish(std::move(v));
    for (auto _ : st) {
        // Both charts compute over the same published rows, so each iteration repeats the same
        // work.
        c44.vCompute(0);
        c45.vCompute(0);
        benchmark::DoNotOptimize(c45.rSeries(0).data());
    }
    vSetDocArrayMaker(nullptr);
}
BENCHMARK(BM_BrokerChartsCompute)->Unit(benchmark::kMicrosecond);

}  // namespace
