// The data arrays of the day chart: the date alignment of 5,000 margin
// records to 5,000 day bars (some days missing on either side), the margin
// family's compute over them, the linked document's date-aligned reading
// and the index futures' institutional open-interest chart built over bars
// that carry the positions (fields 12-14), each reported per bar. The
// market breadth's arrays of the listed market's index, loaded from the
// files of a data root of their own (the older "DATA\ADL.DAT" through the
// record-array reader, the newer "HIS\MISC\ADL\1000.ADL" through the
// history classes) and aligned to a day or a week document, and today's
// live record taken (the last bar's counts replaced, or a new day's bar
// appended); the stock's institutional net buying and running
// total built from its "JP" file.
#include "BenchDataRoot.h"

#include "chart/datasource/AdlCharts.h"
#include "chart/datasource/DataSourceCharts.h"
#include "chart/datasource/JpCharts.h"
#include "chart/datasource/MarginCharts.h"
#include "chart/view/DayDoc.h"
#include "chart/view/DayTekScreen.h"
#include "download/FileArrReader.h"
#include "feed/NameID.h"
#include "foundation/FolderUtil.h"
#include "foundation/StockInfoKeys.h"
#include "history/HisKinds.h"
#include "kernel/CommodityServices.h"
#include "shell/IniRef.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBars = 5000;

// A document of bars only: weekdays from 2000 on, every 50th left out.
class C_BenchDoc : public C_TEK_DOC {
public:
    C_BenchDoc() : C_TEK_DOC(C_Commodity(T_StockInfoKeys{}), &iMonthKey) {
        m_iKind = 0;
        for (int d = 10957, n = 0; n < kBars; ++d) {
            if ((d + 4) % 7 == 0 || (d + 4) % 7 == 6 || d % 50 == 0) continue;
            T_GRID_REC r;
            r.lTime = d * 86400 + 43200;
            r.fClose = r.fOpen = r.fHigh = r.fLow = 100;
            r.fVolume = 1000;
            m_vRecords.push_back(r);
            ++n;
        }
        m_iBaseCount = m_iLoadedCount = kBars;
    }
    bool bRefreshLastBars() override { return false; }
    std::unique_ptr<C_TEK_DOC> pNewLinkedDoc(const C_Commodity&) override { return nullptr; }
    bool bAlignTo(const std::vector<T_GRID_REC>&, std::vector<T_GRID_REC>&, int) override { return false; }
    std::string sGetBarDateText(int) const override { return {}; }
    int iGetDateTextWidth() const override { return 8; }
    bool bPollLive(bool) override { return false; }
};

// Margin records of every weekday but every 70th (the file's days).
std::vector<T_FLOATOI> vSource(const C_TEK_DOC& d) {
    std::vector<T_FLOATOI> v;
    const int iFirst = d.m_vRecords.front().lTime / 86400, iLast = d.m_vRecords.back().lTime / 86400;
    for (int day = iFirst; day <= iLast; ++day) {
        if ((day + 4) % 7 == 0 || (day + 4) % 7 == 6 || day % 70 == 0) continue;
        T_FLOATOI r;
        r.sDay = static_cast<int16_t>(day);
        r.fMarginBuy = static_cast<float>(day % 300);
        r.fMargin = r.fMarginPrev = static_cast<float>(20000 + day % 900);
        r.fShort = r.fShortPrev = static_cast<float>(3000 + day % 100);
        r.fOffset = 40;
        v.push_back(r);
    }
    return v;
}

void BM_AlignMarginRecords(benchmark::State& s) {
    const C_BenchDoc d;
    const std::vector<T_FLOATOI> v = vSource(d);
    std::vector<T_FLOATOI> out;
    for (auto _ : s) {
        size_t k = 0;
        vAlignRecords(
            out, d, false,
            [&](T_FLOATOI& r) {
                if (k >= v.size()) return false;
                r = v[k++];
                return true;
            },
            &C_OI_AUTO_ARRAY::vMerge, &C_OI_AUTO_ARRAY::tEmpty);
        benchmark::DoNotOptimize(out.data());
    }
    s.SetItemsProcessed(s.iterations() * kBars);
}
BENCHMARK(BM_AlignMarginRecords)->Unit(benchmark::kMicrosecond);

void BM_MarginFamilyCompute(benchmark::State& s) {
    const C_BenchDoc d;
    std::vector<T_FLOATOI> v = vSource(d);
    v.resize(kBars);
    std::vector<float> out(kBars);
    const int aiIds[] = {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 201, 202};
    for (auto _ : s) {
        for (int id : aiIds)
            for (int i = 0; i < kBars; ++i)
                out[static_cast<size_t>(i)] = C_TEKCHART_OI::fValue(id, 0, v, i, 1000, 90000);
        benchmark::DoNotOptimize(out.data());
    }
    s.SetItemsProcessed(s.iterations() * kBars);
}
BENCHMARK(BM_MarginFamilyCompute)->Unit(benchmark::kMicrosecond);

void BM_LinkedDateAlignedReading(benchmark::State& s) {
    const C_BenchDoc d;
    std::vector<T_GRID_REC> vOther;
    for (const T_GRID_REC& r : d.m_vRecords)
        if ((r.lTime / 86400) % 13 != 0) vOther.push_back(r);
    std::vector<T_GRID_REC> out;
    for (auto _ : s) {
        size_t k = 0;
        C_DAY_DOC_MILD::vReadAligned(out, d, [&](T_GRID_REC& b) {
            if (k >= vOther.size()) return false;
            b = vOther[k++];
            return true;
        });
        benchmark::DoNotOptimize(out.data());
    }
    s.SetItemsProcessed(s.iterations() * kBars);
}
BENCHMARK(BM_LinkedDateAlignedReading)->Unit(benchmark::kMicrosecond);

// 法人OI of an index future: the three groups' positions summed per bar
// (the previous bar's on an exact 0) and its 20-bar average.
void BM_FuturesInstitutionalChart(benchmark::State& s) {
    C_BenchDoc d;
    d.m_tFlags.bTfeFutures = true;
    for (size_t i = 0; i < d.m_vRecords.size(); ++i)
        for (int k = 0; k < 3; ++k)
            d.m_vRecords[i].rField(12 + k) = i % 97 == 0 ? 0.0f : static_cast<float>((i * (k + 3)) % 4000) - 2000.0f;
    C_IniRef oNoFile(nullptr);
    const T_IniSectionRef tSection(oNoFile, "日  線");
    for (auto _ : s) {
        C_TEKCHART_JP_LINE c(&d, tSection, nullptr, 7, true);
        benchmark::DoNotOptimize(c.pGetSeries());
    }
    s.SetItemsProcessed(s.iterations() * kBars);
}
BENCHMARK(BM_FuturesInstitutionalChart)->Unit(benchmark::kMicrosecond);

// ---- the market breadth and the stock's institutional file -----------------

bool bBreadthWeekday(int d) { return (d + 4) % 7 != 0 && (d + 4) % 7 != 6; }

// Named symbols that resolve without kernels (the breadth's newer array
// and the institutional file go by the code text).
class C_BenchNamedSymbols : public N_ApKernel::I_CommodityServices {
public:
    bool bSectorKindReady() override { return false; }
    void vGetSectorCategories(int, std::vector<std::pair<std::string, std::string>>&) override {}
    N_APKernel::N_Interface::I_CurStatus* pNewWeightKindCurStatus(const std::string&) override { return nullptr; }
    N_APKernel::N_Interface::I_Tick* pNewWeightKindTick(N_APKernel::N_Interface::I_CurStatus*,
                                                        const std::string&) override {
        return nullptr;
    }
    bool bFindIntlDailyEntry(const T_NameID& t, std::string& s) override {
        s = t.sName;
        return true;
    }
};

// kBars weekday bars from 2000 on, every 50th day a holiday.
class C_BenchDaySource : public I_DayHistorySource {
public:
    C_BenchDaySource() {
        for (int d = 10957; static_cast<int>(m_v.size()) < kBars; ++d) {
            if (!bBreadthWeekday(d) || d % 50 == 0) continue;
            T_DayRecord r;
            r.m_Key = static_cast<int16_t>(d);
            r.m_aValue[0] = r.m_aValue[1] = 1000000 + static_cast<uint32_t>(d % 300) * 100;
            r.m_aValue[2] = r.m_aValue[0] + 500;
            r.m_aValue[3] = r.m_aValue[0] - 500;
            r.m_aValue[4] = 3000;
            m_v.push_back(r);
        }
    }
    bool bReadDays(const std::string&, std::vector<T_DayRecord>& v) override {
        v = m_v;
        return true;
    }
    bool bReadWeekMonth(const std::string&, bool, std::vector<KIV::WMRecord>& v) override {
        v.clear();
        return false;
    }
    // The named symbols' chart reads the float day file of an outside-market symbol.
    bool bReadFloatDays(const C_Commodity&, std::vector<T_FloatDayRecord>& v) override {
        v.clear();
        for (const T_DayRecord& d : m_v) {
            T_FloatDayRecord r;
            r.m_Key = d.m_Key;
            for (int i = 0; i < 5; ++i) r.m_aValue[i] = static_cast<float>(d.m_aValue[i]) / (i < 4 ? 100.0f : 1.0f);
            v.push_back(r);
        }
        return true;
    }
    bool bIntlShowsVolume(const std::string&, bool& bShowsVolume) override {
        bShowsVolume = true;
        return true;
    }
    int iNameDecimals(const C_Commodity&) override { return 2; }
    bool bLoadEvents(const std::string&, C_ChartDivTranslate&) override { return false; }
    bool bDividendsAllowed() override { return false; }
    int iFirstDay() const { return m_v.front().m_Key; }
    int iLastDay() const { return m_v.back().m_Key; }

private:
    std::vector<T_DayRecord> m_v;
};

class C_BenchFileArr : public I_FileArrReader {
public:
    C_BenchFileArr(const std::string& sPath, int iRecordSize, int iHeaderSize)
        : m_oReader(sPath, iRecordSize, iHeaderSize) {}
    bool bReadNext(void* p) override { return m_oReader.bReadNext(p); }

private:
    C_FileArrReaderBase<short> m_oReader;
};

// The data root of the breadth and institutional families: both markets'
// history files and the older file, with a record for every weekday but
// every 70th (the days the bars and the files disagree on), and the stock's
// "JP" file; the program's record-array reader and array maker installed.
class C_BreadthBench {
public:
    C_BreadthBench() : m_oRoot("/tmp/bench_breadth_XXXXXX") {
        N_ApKernel::vSetCommodityServices(&m_oSymbols);
        vSetDocArrayMaker(&vMakeDocArrays);
        vSetFileArrReader([](const std::string& sPath, int iRecordSize, int iHeaderSize) -> std::unique_ptr<I_FileArrReader> {
            return std::make_unique<C_BenchFileArr>(sPath, iRecordSize, iHeaderSize);
        });
        m_bOk = m_oRoot.bOk() && bWriteFiles();
    }
    ~C_BreadthBench() {
        vSetFileArrReader(nullptr);
        vSetDocArrayMaker(nullptr);
        N_ApKernel::vSetCommodityServices(nullptr);
    }
    C_BreadthBench(const C_BreadthBench&) = delete;
    C_BreadthBench& operator=(const C_BreadthBench&) = delete;
    bool bOk() const { return m_bOk; }

    // The listed market's index: by its key (old kind 0, the older array's
    // market) or by its code (the newer array's); kind 0 day, 5 week bars.
    std::unique_ptr<C_DAY_TEK_DOC> pIndexDoc(bool bByCode, int iKind) {
        return pNoonBars(std::make_unique<C_DAY_TEK_DOC>(bByCode ? oNamed("1000") : oKeyed(1000), iKind, 1, -1, &m_oDays));
    }
    std::unique_ptr<C_DAY_TEK_DOC> pStockDoc() {
        return pNoonBars(std::make_unique<C_DAY_TEK_DOC>(oNamed("1101"), 0, 1, -1, &m_oDays));
    }
    int iLastDay() const { return m_oDays.iLastDay(); }

    static C_Commodity oNamed(const char* psz) {
        T_NameID t;
        t.iID = 480;
        t.sName = psz;
        return C_Commodity(t);
    }
    static C_Commodity oKeyed(uint16_t wCode) {
        T_StockInfoKeys k;
        vSetCommodityKey(k, 0, wCode);
        return C_Commodity(k);
    }

private:
    // A named symbol loads as an outside-market symbol, whose bars are
    // stamped at midnight; the program's index and stock bars are stamped at
    // noon, which the arrays' alignment compares with.
    static std::unique_ptr<C_DAY_TEK_DOC> pNoonBars(std::unique_ptr<C_DAY_TEK_DOC> p) {
        for (T_GRID_REC& r : p->m_vRecords)
            if (r.lTime % 86400 == 0) r.lTime += 43200;
        return p;
    }
    bool bWriteFiles() {
        std::vector<T_NEW_ADL_DATA> vNew;
        std::vector<T_ADL_DATA> vOld;
        std::vector<T_JP_DATA> vJp;
        for (int d = m_oDays.iFirstDay(); d <= m_oDays.iLastDay(); ++d) {
            if (!bBreadthWeekday(d) || d % 70 == 0) continue;
            const uint32_t r = 300 + static_cast<uint32_t>(d % 500), f = 250 + static_cast<uint32_t>((d * 7) % 450);
            T_NEW_ADL_DATA n;
            n.m_Key = static_cast<int16_t>(d);
            n.m_aValue[0] = r;
            n.m_aValue[1] = f;
            n.m_aValue[2] = 120;
            n.m_aValue[3] = r + f + 120;
            vNew.push_back(n);
            vOld.push_back({static_cast<int16_t>(d), static_cast<int16_t>(r), static_cast<int16_t>(f), 120,
                            static_cast<int16_t>(r + f + 120)});
            T_JP_DATA j;
            j.sDate = static_cast<int16_t>(d);
            j.lForeign = (d % 997) * 1000 - 400000;
            j.lTrust = (d % 89) * 100 - 4000;
            j.lDealer = (d % 53) * 300 - 8000;
            vJp.push_back(j);
        }
        if (!bMakeDirectoryTree("HIS\\MISC\\ADL\\") || !bMakeDirectoryTree("DATA\\") || !bMakeDirectoryTree("JP\\"))
            return false;
        for (const char* pszMarket : {"1000", "4000"}) {
            KIV::ADLHisFile f(false);
            if (!f.bOpen(pszMarket) || f.iWrite(vNew.data(), static_cast<uint32_t>(vNew.size())) != static_cast<int>(vNew.size()))
                return false;
            f.vClose();
        }
        return bWriteLinearFileArr("DATA\\ADL.DAT", vOld.data(), static_cast<int>(vOld.size()), sizeof(T_ADL_DATA)) &&
               bWriteLinearFileArr(sJpFilePath(oNamed("1101")), vJp.data(), static_cast<int>(vJp.size()), sizeof(T_JP_DATA));
    }

    C_BenchDataRoot m_oRoot;
    C_BenchNamedSymbols m_oSymbols;
    C_BenchDaySource m_oDays;
    bool m_bOk = false;
};

// One load of a breadth array: the file read and aligned to every bar.
// Arguments: the array (0 the older, 1 the newer) and the document's kind
// (0 day bars, 5 week bars summing their days' records).
void BM_BreadthAlignment(benchmark::State& s) {
    C_BreadthBench b;
    if (!b.bOk()) {
        s.SkipWithError("the breadth files could not be written");
        return;
    }
    const bool bNew = s.range(0) == 1;
    std::unique_ptr<C_DAY_TEK_DOC> pDoc = b.pIndexDoc(bNew, static_cast<int>(s.range(1)));
    C_DOC_DATA_ARRAY* pArray = bNew ? pDoc->m_pNewAdlArray.get() : pDoc->m_pAdlArray.get();
    auto* pOld = dynamic_cast<C_ADL_AUTO_ARRAY*>(pArray);
    auto* pNewArray = dynamic_cast<C_NEW_ADL_AUTO_ARRAY*>(pArray);
    const int N = pDoc->iGetRecordCount();
    if (N < (s.range(1) == 0 ? kBars : kBars / 6) || (!pOld && !pNewArray)) {
        s.SkipWithError("the index document has not its bars or arrays");
        return;
    }
    int64_t lRising = 0;
    for (auto _ : s) {
        if (pOld) {
            pOld->vLoad();
            lRising += pOld->m_vRecords.back().sRise;
        } else {
            pNewArray->vLoad();
            lRising += pNewArray->m_vRecords.back().m_aValue[0];
        }
        benchmark::DoNotOptimize(lRising);
    }
    if ((pOld ? pOld->iSize() : pNewArray->iSize()) != N || lRising == 0) s.SkipWithError("the array missed its bars");
    s.counters["bars"] = N;
    s.SetItemsProcessed(s.iterations() * N);
}
BENCHMARK(BM_BreadthAlignment)
    ->ArgNames({"new", "kind"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 5})
    ->Args({1, 5})
    ->Unit(benchmark::kMicrosecond);

// Today's counts as the document's update offers them, once per pass while
// the market is open (the newer array also checks its market's history
// file each time). Arguments: the array (0 the older, 1 the newer) and the
// record's day: 0 the last bar's (its counts replaced), 1 the next day's
// (appended as a record of one more bar; taken out again after each
// iteration, which the time includes).
template <class Array, class Record>
int64_t lRunLiveRecords(benchmark::State& s, Array& a, int iDay, bool bNewDay, Record (*fnRecord)(int, int32_t)) {
    int32_t n = 0;
    int64_t lTaken = 0;
    const Record tLastLive = a.m_rLastLive;
    for (auto _ : s) {
        n = n >= 900 ? 0 : n + 1;
        lTaken += a.bAppendLive(fnRecord(bNewDay ? iDay + 1 : iDay, n)) ? 1 : 0;
        if (bNewDay) {
            a.m_vRecords.pop_back();
            --a.m_iBarCount;
            a.m_rLastLive = tLastLive;
        }
        benchmark::DoNotOptimize(lTaken);
    }
    return lTaken;
}

T_NEW_ADL_DATA tNewLive(int iDay, int32_t n) {
    T_NEW_ADL_DATA r;
    r.m_Key = static_cast<int16_t>(iDay);
    r.m_aValue[0] = static_cast<uint32_t>(n);
    r.m_aValue[1] = static_cast<uint32_t>(900 - n);
    r.m_aValue[2] = 40;
    r.m_aValue[3] = 940;
    return r;
}
T_ADL_DATA tOldLive(int iDay, int32_t n) {
    return {static_cast<int16_t>(iDay), static_cast<int16_t>(n), static_cast<int16_t>(900 - n), 40, 940};
}

void BM_BreadthLiveRecord(benchmark::State& s) {
    C_BreadthBench b;
    if (!b.bOk()) {
        s.SkipWithError("the breadth files could not be written");
        return;
    }
    const bool bNew = s.range(0) == 1, bNewDay = s.range(1) == 1;
    std::unique_ptr<C_DAY_TEK_DOC> pDoc = b.pIndexDoc(bNew, 0);
    auto* pOld = dynamic_cast<C_ADL_AUTO_ARRAY*>(pDoc->m_pAdlArray.get());
    auto* pNewArray = dynamic_cast<C_NEW_ADL_AUTO_ARRAY*>(pDoc->m_pNewAdlArray.get());
    if (!pOld || !pNewArray) {
        s.SkipWithError("the document has no breadth arrays");
        return;
    }
    int64_t lTaken;
    if (bNew) {
        pNewArray->vAcquire();
        lTaken = lRunLiveRecords(s, *pNewArray, b.iLastDay(), bNewDay, &tNewLive);
        pNewArray->vLetGo();
    } else {
        pOld->vAcquire();
        lTaken = lRunLiveRecords(s, *pOld, b.iLastDay(), bNewDay, &tOldLive);
        pOld->vLetGo();
    }
    if (lTaken != static_cast<int64_t>(s.iterations())) s.SkipWithError("a live record was not taken");
    s.SetItemsProcessed(s.iterations());
}
BENCHMARK(BM_BreadthLiveRecord)->ArgNames({"new", "day"})->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1});

// The stock's 法人買賣超 (58) and 法人累計 (78) over its "JP" file: the
// chart built (its array loaded and aligned on the first hold, the net
// buying, the running total and the 20-bar average computed).
void BM_StockInstitutionalCharts(benchmark::State& s) {
    C_BreadthBench b;
    if (!b.bOk()) {
        s.SkipWithError("the JP file could not be written");
        return;
    }
    C_IniRef oNoFile(nullptr);
    const T_IniSectionRef tSection(oNoFile, "日  線");
    const bool bLine = s.range(0) == 1;
    int64_t lBars = 0;
    double dSum = 0;
    for (auto _ : s) {
        s.PauseTiming();
        std::unique_ptr<C_DAY_TEK_DOC> pDoc = b.pStockDoc();
        s.ResumeTiming();
        std::unique_ptr<C_TEKCHART_JP> p;
        if (bLine) p = std::make_unique<C_TEKCHART_JP_LINE>(pDoc.get(), tSection, nullptr, 7, false);
        else p = std::make_unique<C_TEKCHART_JP>(pDoc.get(), tSection, nullptr, 7, false);
        p->vCompute(0);
        benchmark::DoNotOptimize(p->pGetSeries());
        s.PauseTiming();
        lBars = pDoc->iGetRecordCount();
        for (float f : p->pGetSeries()[0]) dSum += f < 0 ? -f : f;
        p.reset();
        pDoc.reset();
        s.ResumeTiming();
    }
    if (dSum == 0) s.SkipWithError("the chart read no JP records");
    s.SetItemsProcessed(s.iterations() * lBars);
}
BENCHMARK(BM_StockInstitutionalCharts)->ArgName("total")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
