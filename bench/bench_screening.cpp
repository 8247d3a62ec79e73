// The first-generation search over the simulated market's full universe
// (every listed and OTC stock, 750 day bars each, written by the test
// server's history maker into a data root of its own): one condition
// ("C > 5MA") with six display formulas (MA, RSI, K, MACD, BIAS, V) with
// the caches empty, and the second run that finds every value cached.
// Targets: the whole market under 1 s on one core with the file cache
// warm, the cached run under 50 ms.
// The second generation over the same market: the converted condition
// "stk.c>utl.average(stk.c,5)" of a formula group in USERFMA over a
// self-select list of every stock (under 2 s), and the run that reuses the
// stored result (under 20 ms); the robot's entry, which polls no key.
// Both searches also as their screens run them, with the key poll at every
// stock: each within 1.5 s of the engine's own time.
#include "BenchDataRoot.h"

#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "formula/firstgen/FsCompiler.h"
#include "formula/firstgen/FsHistoryBars.h"
#include "formula/firstgen/FsResultCache.h"
#include "formula/firstgen/FsStore.h"
#include "history/HisKinds.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "platform/WinPath.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/Universe.h"
#include "screening/FsSearch.h"
#include "formula/FmaBuilder.h"
#include "formula/FmaCompiler.h"
#include "formula/FmaGroup.h"
#include "formula/RawData.h"
#include "formula/data/FormulaStockKey.h"
#include "formula/data/RawDataInterface.h"
#include "formula/data/SeriesFilePath.h"
#include "formula/data/TarnClass.h"
#include "lists/StockListFile.h"
#include "screening/FS2Engine.h"
#include "screening/FS2Searcher.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <fstream>
#include <memory>
#include <string>

namespace {

class C_BenchBars : public I_FSBarServices {
public:
    bool bAddLiveBar() override { return false; }
    bool bDivUse() override { return false; }
};

class C_BenchSearch : public I_FSSearchServices {
public:
    bool bTradingRefuses(bool) override { return false; }
    int iPollKey() override { return 0; }
    void vShowStockName(const T_CommodityLocator&) override {}
    I_FSBarServices& rBarServices() override { return m_tBars; }
    C_BenchBars m_tBars;
};

// The screen's search: the program's own key poll per stock (no window:
// nothing to present, no key waiting), the name display left out.
class C_BenchScreenSearch : public C_BenchSearch {
public:
    int iPollKey() override { return I_FSSearchServices::iPollKey(); }
};

struct T_BenchMarket {
    C_BenchDataRoot tRoot{"/tmp/tq_bench_screening_XXXXXX"};
    C_BenchSearch tServices;
    int iStocks = 0;
    bool bOk = false;

    T_BenchMarket() {
        if (!tRoot.bOk()) return;
        const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kFull, 1);
        const N_QuoteServer::C_HistoryMaker maker(u, 1, N_QuoteServer::C_HistoryMaker::iDayOf(2026, 12, 17), 750, 0);
        KIV::DayHisFile day(false);
        for (size_t i = 0; i < u.vStocks().size(); ++i) {
            const auto& s = u.vStocks()[i];
            if (s.byMarket != N_QuoteServer::kMarketListed && s.byMarket != N_QuoteServer::kMarketOtc) continue;
            const N_QuoteServer::T_StockHistory h = maker.tStock(static_cast<int>(i));
            if (!day.bOpen(s.sCode.c_str())) return;
            if (!h.vDays.empty() && day.iWrite(h.vDays.data(), static_cast<uint32_t>(h.vDays.size())) !=
                                        static_cast<int>(h.vDays.size()))
                return;
            day.vClose();
            ++iStocks;
        }
        const std::vector<uint8_t> v = u.vNameTable();
        auto p = std::make_unique<C_StockNameTable>();
        if (!p->bLoadImage(v.data(), static_cast<int64_t>(v.size()), 8)) return;
        for (const T_KindRange& k : p->aKinds())
            if (k.iKind >= 0 && k.iKind <= 7) vSetOldKindCount(k.iKind, k.iCount);
        vInstallStockNameTable(p.release());
        N_ApKernel::N_Kernel::vInstallStockNameDirectory();
        const std::string sSystem = N_Platform::sNativePath("SYSTEM\\");
        std::filesystem::create_directories(sSystem);
        std::ofstream(sSystem + "/FORMULA.TXT", std::ios::binary)
            << "D 1 5MA\r\nD 1 6RSI\r\nD 1 9,3,3K\r\nD 1 12,26,9MACD\r\nD 1 10BIAS\r\nD 1 V\r\n";
        std::ofstream(sSystem + "/CONDITIO.TXT", std::ios::binary) << "D 1 C > 5MA\r\n";
        if (!bLoadFormulaStoreOf(0)) return;
        vSetFSSearchServices(&tServices);
        bOk = true;
    }
    ~T_BenchMarket() {
        vSetFSSearchServices(nullptr);
        vReleaseFormulaStore();
        vInstallStockNameTable(nullptr);
    }
    static void vGroup() {
        T_FSDispGroup& g = rFSCurrentGroup();
        g.iSearchCode = 0;
        for (int16_t i = 0; i < 6; ++i) g.aiDisplay[i] = i;
    }
    static void vForget() {
        vCloseResultCaches();
        vDeleteResultFiles(0);
        rFSRegTable(0) = T_FSRegFile{};
        rFSRegTable(1) = T_FSRegFile{};
    }
};

T_BenchMarket& rMarket() {
    static T_BenchMarket s;
    return s;
}

// The whole market's first-generation search with the caches emptied, its
// key poll that of the services given.
void vSearchWholeMarket(benchmark::State& s, I_FSSearchServices& rServices) {
    T_BenchMarket& m = rMarket();
    if (!m.bOk) {
        s.SkipWithError("the market could not be written");
        return;
    }
    m.tRoot.vUse();
    T_BenchMarket::vGroup();
    vSetFSSearchServices(&rServices);
    for (auto _ : s) {
        s.PauseTiming();
        T_BenchMarket::vForget();
        s.ResumeTiming();
        if (!bRunSmartSearch()) {
            s.SkipWithError("the search failed");
            break;
        }
    }
    vSetFSSearchServices(&m.tServices);
    s.counters["stocks"] = m.iStocks;
}

void BM_SearchWholeMarket(benchmark::State& s) { vSearchWholeMarket(s, rMarket().tServices); }
BENCHMARK(BM_SearchWholeMarket)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same search as the smart-selection screen runs it, asking for a key
// at every stock: within 1.5 s of the engine's own time.
void BM_SearchWholeMarketOnScreen(benchmark::State& s) {
    C_BenchScreenSearch tScreen;
    vSearchWholeMarket(s, tScreen);
}
BENCHMARK(BM_SearchWholeMarketOnScreen)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SearchAllCached(benchmark::State& s) {
    T_BenchMarket& m = rMarket();
    if (!m.bOk) {
        s.SkipWithError("the market could not be written");
        return;
    }
    m.tRoot.vUse();
    T_BenchMarket::vGroup();
    T_BenchMarket::vForget();
    if (!bRunSmartSearch()) {
        s.SkipWithError("the first search failed");
        return;
    }
    for (auto _ : s) {
        if (!bRunSmartSearch()) {
            s.SkipWithError("the cached search failed");
            return;
        }
    }
}
BENCHMARK(BM_SearchAllCached)->Unit(benchmark::kMillisecond);

// The second generation's stocks by their codes, histories up to the
// market's day, no kernels.
class C_BenchFS2Keys final : public N_FormulaData::I_StockKeySources {
public:
    bool bNameTableKnows(const char* psz) override { return N_FormulaData::bIsSeriesCodeText(psz); }
    void vEmergingCommodities(std::map<std::string, T_StockInfoKeys>&) override {}
    void vInternationalSymbols(std::map<std::string, T_NameID>&) override {}
    bool bCodeOfKey(const T_StockInfoKeys&, std::string&) override { return false; }
    bool bResolveCode(const char* psz, std::string& sCode, T_StockInfoKeys& tKey) override {
        if (!psz || !N_FormulaData::bIsSeriesCodeText(psz)) return false;
        sCode = psz;
        tKey.vSetWord(0, static_cast<uint16_t>(std::atoi(psz)));
        return true;
    }
};

class C_BenchFS2Sources final : public N_FormulaData::I_TarnSources {
public:
    N_FormulaData::T_TarnCommodity tCommodity(const char* psz) override {
        N_FormulaData::T_TarnCommodity c;
        N_FormulaData::C_StockIDKey k(&m_keys);
        k.bParse(psz);
        c.bValid = k.bValid();
        return c;
    }
    int iTradeDay() override { return N_QuoteServer::C_HistoryMaker::iDayOf(2026, 12, 17); }
    int iIntlShowsVolume(const char*) override { return -1; }
    N_FormulaData::I_StockKeySources* pKeySources() override { return &m_keys; }
    N_FormulaData::I_TopJPSource* pTopJP() override { return nullptr; }

private:
    C_BenchFS2Keys m_keys;
};

class C_BenchFS2Commodities : public I_FS2Commodities {
public:
    bool bIsValid(const T_StockInfoKeys& k) override { return k.wCode() != 0; }
    bool bSearchRejects(const T_StockInfoKeys&) override { return false; }
    std::string sName(const T_StockInfoKeys& k) override { return sCode(k); }
    std::string sCode(const T_StockInfoKeys& k) override { return std::to_string(k.wCode()); }
    std::string sStockID(const T_StockInfoKeys& k) override { return sCode(k); }
};

class C_BenchFS2Target : public I_FS2ResultTarget {
public:
    bool bShowResult(int) override { return true; }
    void vShowError(const std::string&) override {}
    int iSaveResultsAsPotential(int, int) override { return 2; }
};

struct T_BenchFS2 {
    C_BenchFS2Sources tSources;
    C_BenchFS2Commodities tCommodities;
    C_BenchFS2Target tTarget;
    T_FS2SearchSetting tSetting;
    bool bOk = false;

    T_BenchFS2() {
        T_BenchMarket& m = rMarket();
        if (!m.bOk) return;
        m.tRoot.vUse();
        NPlatform::MyCompiler c;
        c.vOpenText("#GroupName=\"BENCH\"\r\n#public:\r\n[day]UP=stk.c>utl.average(stk.c,5);\r\n");
        if (!c.bRun()) return;
        const std::string sUser = N_Platform::sNativePath("USERFMA\\");
        std::filesystem::create_directories(sUser);
        if (!c.rBuilder().rGroup().bSaveFile(sUser + "/BENCH.fma")) return;
        std::vector<T_StockInfoKeys> vKeys;
        const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kFull, 1);
        for (const auto& st : u.vStocks()) {
            if (st.byMarket != N_QuoteServer::kMarketListed && st.byMarket != N_QuoteServer::kMarketOtc) continue;
            T_StockInfoKeys k;
            vSetCommodityKey(k, st.byMarket == N_QuoteServer::kMarketListed ? 0 : 1, st.wCode);
            vKeys.push_back(k);
        }
        C_StockListFile f;
        f.m_sListName = "USERST0.DAT";
        f.vSetGroupKeys(vKeys);
        if (!f.bSave(f.m_sListName)) return;
        tSetting.iScope = kFS2ScopeSelf;
        std::snprintf(tSetting.tSearch.szTitle, 33, "UP");
        std::snprintf(tSetting.tSearch.szFormula, 33, "UP");
        std::snprintf(tSetting.tSearch.szGroup, 33, "BENCH");
        tSetting.tSearch.wPeriod = 2;
        bOk = true;
    }
    void vUse() {
        rMarket().tRoot.vUse();
        N_User_RW_Interface::vSetRawDataFactory([this] {
            return std::make_unique<N_FormulaData::I_RawDataInterface>(
                N_FormulaData::pNewHistoryRawDataSource(&tSources));
        });
        vSetFS2Commodities(&tCommodities);
        vSetFS2ResultTarget(&tTarget);
    }
    static void vDone() {
        N_User_RW_Interface::vSetRawDataFactory(nullptr);
        vSetFS2Commodities(nullptr);
        vSetFS2ResultTarget(nullptr);
    }
};

T_BenchFS2& rFS2() {
    static T_BenchFS2 s;
    return s;
}

// The whole market's second-generation search with its stored result
// deleted, run by fnRun on a fresh searcher (false: it failed).
template <class F>
void vSecondGenerationWholeMarket(benchmark::State& s, F fnRun) {
    T_BenchFS2& b = rFS2();
    if (!b.bOk) {
        s.SkipWithError("the second-generation group or list could not be written");
        return;
    }
    b.vUse();
    for (auto _ : s) {
        s.PauseTiming();
        bDeleteFS2Result(-1);
        s.ResumeTiming();
        C_FS2Searcher tSearcher;
        if (!fnRun(tSearcher, b.tSetting) || tSearcher.bReusedLast()) {
            s.SkipWithError("the search failed");
            break;
        }
    }
    T_BenchFS2::vDone();
}

// The robot's entry, which polls no key.
void BM_SecondGenerationWholeMarket(benchmark::State& s) {
    vSecondGenerationWholeMarket(s, [](C_FS2Searcher& t, const T_FS2SearchSetting& r) {
        return t.iSearchForRobot(r, 1, -1) == 2;
    });
}
BENCHMARK(BM_SecondGenerationWholeMarket)->Unit(benchmark::kMillisecond)->Iterations(3);

// 322's search as its screen runs it: the progress box and the key poll at
// every stock, within 1.5 s of the robot's run above.
void BM_SecondGenerationWholeMarketOnScreen(benchmark::State& s) {
    vSecondGenerationWholeMarket(s, [](C_FS2Searcher& t, const T_FS2SearchSetting& r) { return t.bSearch(r); });
}
BENCHMARK(BM_SecondGenerationWholeMarketOnScreen)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SecondGenerationReused(benchmark::State& s) {
    T_BenchFS2& b = rFS2();
    if (!b.bOk) {
        s.SkipWithError("the second-generation group or list could not be written");
        return;
    }
    b.vUse();
    C_FS2Searcher tFirst;
    if (!tFirst.bSearch(b.tSetting)) {
        s.SkipWithError("the first search failed");
        T_BenchFS2::vDone();
        return;
    }
    for (auto _ : s) {
        C_FS2Searcher tSearcher;
        if (!tSearcher.bSearch(b.tSetting) || !tSearcher.bReusedLast()) {
            s.SkipWithError("the stored result was not reused");
            break;
        }
    }
    T_BenchFS2::vDone();
}
BENCHMARK(BM_SecondGenerationReused)->Unit(benchmark::kMillisecond);

} // namespace
